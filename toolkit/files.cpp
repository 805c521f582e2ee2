#include "toolkit/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

namespace tk {

namespace {

// DOS error codes as the file calls report them.
constexpr std::int16_t kShortTransfer = -1;
constexpr std::int16_t kFileNotFound = 2;
constexpr std::int16_t kPathNotFound = 3;
constexpr std::int16_t kTooManyOpenFiles = 4;
constexpr std::int16_t kAccessDenied = 5;
constexpr std::int16_t kInvalidHandle = 6;
constexpr std::int16_t kInvalidAccess = 12;
constexpr std::int16_t kWriteFault = 29;
constexpr std::int16_t kReadFault = 30;
constexpr std::int16_t kGeneralFailure = 31;

// The highest sharing mode DOS knows (4, deny none).
constexpr int kLastSharingMode = 4;

// The create attribute bit for a read-only file.
constexpr std::int16_t kAttrReadOnly = 1;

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

// Opens with EINTR retried. Returns the handle, or sets `err` and returns 0.
// A directory is refused (DOS opens only files), and so is a descriptor too
// large for a 16-bit handle.
std::int16_t OpenHandle(const char* path, int flags, mode_t mode, std::int16_t& err) {
  int fd = -1;
  do {
    fd = ::open(path, flags | O_CLOEXEC | O_NOCTTY, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    err = OpenError(errno, path);
    return 0;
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

// Sets done and err after `moved` of `count` bytes went through; a failure
// with nothing moved reports the error, a disk that filled up reports a
// short transfer, as DOS does.
void Finish(int handle, std::size_t moved, std::uint16_t count, int error, std::int16_t fault,
            std::uint16_t& done, std::int16_t& err) {
  if (moved == 0 && error != 0 && error != ENOSPC && error != EDQUOT) {
    done = 0;
    err = TransferError(error, handle, fault);
    return;
  }
  done = static_cast<std::uint16_t>(moved);
  err = moved == count ? std::int16_t{0} : kShortTransfer;
}

}  // namespace

std::string_view Files::NameBuffer() const {
  return std::string_view(nameBuffer_.data(), ::strnlen(nameBuffer_.data(), nameBuffer_.size()));
}

void Files::CopyName(std::string_view name) {
  // At most 79 characters, stopping at a 0 byte, and always a 0 after them.
  std::size_t n = 0;
  while (n < name.size() && n + 1 < nameBuffer_.size() && name[n] != '\0') {
    nameBuffer_[n] = name[n];
    ++n;
  }
  nameBuffer_[n] = '\0';
}

void Files::FileOpen(std::string_view name, std::int16_t access, std::int16_t sharing,
                     std::int16_t& handle, std::int16_t& err) {
  if (name.empty()) {
    err = kFileNotFound;
    return;
  }
  CopyName(name);
  // DOS 3 added the sharing modes in bits 4 to 6 of the open mode; it knows
  // modes 0 to 4 and refuses the others as it refuses access 3.
  int mode = access & 3;
  if (dosMajor_ >= 3) mode |= (sharing & 7) * 16;
  lastOpenMode_ = mode;
  if ((mode >> 4) > kLastSharingMode) {
    handle = 0;
    err = kInvalidAccess;
    return;
  }
  int flags = 0;
  switch (mode & 3) {
    case 0:
      flags = O_RDONLY;
      break;
    case 1:
      flags = O_WRONLY;
      break;
    case 2:
      flags = O_RDWR;
      break;
    default:
      handle = 0;
      err = kInvalidAccess;
      return;
  }
  // The sharing modes have no counterpart here: other processes are not
  // locked out.
  handle = OpenHandle(nameBuffer_.data(), flags, 0, err);
  if (err == 0) Issue(handle);
}

void Files::FileCreate(std::string_view name, std::int16_t attributes, std::int16_t& handle,
                       std::int16_t& err) {
  if (name.empty()) {
    handle = 0;
    err = kFileNotFound;
    return;
  }
  CopyName(name);
  // A read-only file is created without write permission for anyone; the
  // handle is still open for reading and writing. Other attributes (hidden,
  // system, archive) have no counterpart and are ignored.
  const mode_t permissions = (attributes & kAttrReadOnly) != 0 ? 0444 : 0666;
  handle = OpenHandle(nameBuffer_.data(), O_RDWR | O_CREAT | O_TRUNC, permissions, err);
  if (err == 0) Issue(handle);
}

void Files::Issue(std::int16_t handle) {
  // The system never gives out a descriptor that is still open, so a number
  // already in the table was closed behind this object's back; keep it once.
  if (!IsOpen(handle)) open_.push_back(handle);
}

bool Files::IsOpen(std::int16_t handle) const {
  return std::find(open_.begin(), open_.end(), handle) != open_.end();
}

void Files::FileRead(std::int16_t handle, std::span<std::uint8_t> memory, std::uint16_t count,
                     std::uint16_t& done, std::int16_t& err) {
  if (count == 0) return;
  if (!IsOpen(handle)) {
    done = 0;
    err = kInvalidHandle;
    return;
  }
  const std::size_t want = std::min<std::size_t>(count, memory.size());
  std::size_t moved = 0;
  int error = 0;
  // One read may return less than asked (a pipe, a signal); keep going until
  // the end of the file or an error.
  do {
    const ssize_t got = ::read(handle, memory.data() + moved, want - moved);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (got == 0) break;
    moved += static_cast<std::size_t>(got);
  } while (moved < want);
  Finish(handle, moved, count, error, kReadFault, done, err);
}

void Files::FileWrite(std::int16_t handle, std::span<const std::uint8_t> memory,
                      std::uint16_t count, std::uint16_t& done, std::int16_t& err) {
  if (count == 0) return;
  if (!IsOpen(handle)) {
    done = 0;
    err = kInvalidHandle;
    return;
  }
  const std::size_t want = std::min<std::size_t>(count, memory.size());
  std::size_t moved = 0;
  int error = 0;
  do {
    const ssize_t put = ::write(handle, memory.data() + moved, want - moved);
    if (put < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (put == 0) break;
    moved += static_cast<std::size_t>(put);
  } while (moved < want);
  Finish(handle, moved, count, error, kWriteFault, done, err);
}

void Files::FileClose(std::int16_t handle) {
  // Only a handle of the table is closed: any other number may be the
  // terminal's or another part of the program's. Errors are ignored; close
  // is not retried on EINTR, since the descriptor is released either way.
  const auto entry = std::find(open_.begin(), open_.end(), handle);
  if (entry == open_.end()) return;
  open_.erase(entry);
  ::close(handle);
}

}  // namespace tk
