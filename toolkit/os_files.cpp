#include "toolkit/os_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <limits>
#include <system_error>

namespace tk::os {

namespace {

// True when the directory part of `path` names an existing directory, so a
// missing entry is a missing file rather than a missing path.
bool ParentIsDirectory(const char* path) {
  const std::string name(path);
  const std::size_t slash = name.find_last_of('/');
  if (slash == std::string::npos) return true;  // the current directory
  const std::string parent = slash == 0 ? std::string("/") : name.substr(0, slash);
  struct stat info {};
  return ::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The DOS code for a failed open or create.
std::int16_t OpenError(int error, const char* path) {
  switch (error) {
    case ENOENT:
      return ParentIsDirectory(path) ? kFileNotFound : kPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return kAccessDenied;
    default:
      return kGeneralFailure;
  }
}

std::int16_t OpenHandle(const char* path, int flags, mode_t mode, std::int16_t& err) {
  int fd = -1;
  do {
    fd = ::open(path, flags | O_CLOEXEC | O_NOCTTY, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    err = OpenError(errno, path);
    return 0;
  }
  if (fd <= STDERR_FILENO) {
    // 0 to 2 are the terminal's even where the program was started with one
    // of them closed: a file gets a number above them.
    const int above = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int error = errno;
    ::close(fd);
    if (above < 0) {
      err = OpenError(error, path);
      return 0;
    }
    fd = above;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    err = kAccessDenied;
    return 0;
  }
  if (fd > std::numeric_limits<std::int16_t>::max()) {
    ::close(fd);
    err = kTooManyOpenFiles;
    return 0;
  }
  err = 0;
  return static_cast<std::int16_t>(fd);
}

std::int16_t TransferError(int error, int handle, std::int16_t fault) {
  switch (error) {
    case EBADF:
      // An open handle used the wrong way (a read through a handle opened
      // for writing only) is access denied; anything else is no handle.
      return ::fcntl(handle, F_GETFL) != -1 ? kAccessDenied : kInvalidHandle;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kAccessDenied;
    default:
      return fault;
  }
}

// The DOS code after `moved` bytes went through and the call ended with
// `error` (0 for none): a failure with nothing moved is reported, a disk
// that filled up only cuts the transfer short, as DOS does.
std::int16_t TransferResult(int handle, std::size_t moved, int error, std::int16_t fault) {
  if (moved == 0 && error != 0 && error != ENOSPC && error != EDQUOT) {
    return TransferError(error, handle, fault);
  }
  return 0;
}

}  // namespace

std::int16_t Open(const char* path, Access access, std::int16_t& err) {
  int flags = O_RDONLY;
  if (access == Access::kWrite) flags = O_WRONLY;
  if (access == Access::kReadWrite) flags = O_RDWR;
  return OpenHandle(path, flags, 0, err);
}

std::int16_t Create(const char* path, bool readOnly, std::int16_t& err) {
  const mode_t permissions = readOnly ? 0444 : 0666;
  return OpenHandle(path, O_RDWR | O_CREAT | O_TRUNC, permissions, err);
}

std::size_t Read(int handle, std::span<std::uint8_t> memory, std::int16_t& err) {
  std::size_t moved = 0;
  int error = 0;
  // One read may return less than asked (a pipe, a signal); keep going until
  // the end of the file or an error.
  do {
    const ssize_t got = ::read(handle, memory.data() + moved, memory.size() - moved);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (got == 0) break;
    moved += static_cast<std::size_t>(got);
  } while (moved < memory.size());
  err = TransferResult(handle, moved, error, kReadFault);
  return moved;
}

std::size_t Write(int handle, std::span<const std::uint8_t> memory, std::int16_t& err) {
  std::size_t moved = 0;
  int error = 0;
  do {
    const ssize_t put = ::write(handle, memory.data() + moved, memory.size() - moved);
    if (put < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (put == 0) break;
    moved += static_cast<std::size_t>(put);
  } while (moved < memory.size());
  err = TransferResult(handle, moved, error, kWriteFault);
  return moved;
}

void Close(int handle) {
  // Not retried on EINTR: the descriptor is released either way.
  ::close(handle);
}

PathKind KindOf(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) return PathKind::kNothing;
  return std::filesystem::is_regular_file(status) ? PathKind::kFile : PathKind::kOther;
}

std::string ShorterForm(const std::string& path) {
  std::error_code error;
  const std::string relative = std::filesystem::relative(path, error).string();
  if (!error && !relative.empty() && relative.size() < path.size()) return relative;
  return path;
}

}  // namespace tk::os
