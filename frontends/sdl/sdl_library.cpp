#include "frontends/sdl/sdl_library.h"

#include <dlfcn.h>

namespace sdl {

void* OpenLibrary(const char* path) {
  return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

void* Symbol(void* library, const char* name) {
  return library == nullptr ? nullptr : dlsym(library, name);
}

}  // namespace sdl
