/*
 * Wraps the POSIX loader calls and points stderr at /dev/null and back, with saved_ holding the
 * real stderr, or -1 when nothing is redirected.
 */
#include "frontends/sdl/sdl_library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace sdl {

void* OpenLibrary(const char* path) {
  return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

void* Symbol(void* library, const char* name) {
  return library == nullptr ? nullptr : dlsym(library, name);
}

void QuietStderr::Begin(When when) {
  if (saved_ >= 0) return;
  if (when == When::kOnlyOnATerminal && isatty(STDERR_FILENO) == 0) return;
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  // If the switch fails, the copy is dropped so that End has nothing to undo.
  if (saved_ >= 0 && dup2(null, STDERR_FILENO) < 0) {
    close(saved_);
    saved_ = -1;
  }
  close(null);
}

void QuietStderr::End() {
  if (saved_ < 0) return;
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
}

}  // namespace sdl
