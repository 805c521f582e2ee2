#include "toolkit/files.h"

#include <algorithm>
#include <cstring>

#include "toolkit/os_files.h"

namespace tk {

namespace {

using os::kFileNotFound;
using os::kInvalidAccess;
using os::kInvalidHandle;
using os::kShortTransfer;

// The highest sharing mode DOS knows (4, deny none).
constexpr int kLastSharingMode = 4;

// The create attribute bit for a read-only file.
constexpr std::int16_t kAttrReadOnly = 1;

// Sets done and err after `moved` of `count` bytes went through with the
// system's verdict `failure`: a failure moved nothing and is reported;
// otherwise fewer bytes than asked are a short transfer.
void Finish(std::size_t moved, std::uint16_t count, std::int16_t failure, std::uint16_t& done,
            std::int16_t& err) {
  if (failure != 0) {
    done = 0;
    err = failure;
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
  os::Access how = os::Access::kRead;
  switch (mode & 3) {
    case 0:
      how = os::Access::kRead;
      break;
    case 1:
      how = os::Access::kWrite;
      break;
    case 2:
      how = os::Access::kReadWrite;
      break;
    default:
      handle = 0;
      err = kInvalidAccess;
      return;
  }
  // The sharing modes have no counterpart here: other processes are not
  // locked out.
  handle = os::Open(nameBuffer_.data(), how, err);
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
  handle = os::Create(nameBuffer_.data(), (attributes & kAttrReadOnly) != 0, err);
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
  std::int16_t failure = 0;
  const std::size_t moved = os::Read(handle, memory.first(want), failure);
  Finish(moved, count, failure, done, err);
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
  std::int16_t failure = 0;
  const std::size_t moved = os::Write(handle, memory.first(want), failure);
  Finish(moved, count, failure, done, err);
}

void Files::FileClose(std::int16_t handle) {
  // Only a handle of the table is closed: any other number may be the
  // terminal's or another part of the program's.
  const auto entry = std::find(open_.begin(), open_.end(), handle);
  if (entry == open_.end()) return;
  open_.erase(entry);
  os::Close(handle);
}

}  // namespace tk
