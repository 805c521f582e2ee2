// Handle-based file routines over the operating system's calls (made in
// toolkit/os_files.h, their one way to the platform), reporting
// DOS error codes: 0 success, -1 a short transfer, 2 file not found, 3 path
// not found, 4 too many open files, 5 access denied, 6 invalid handle,
// 12 invalid access code (and 29 write fault, 30 read fault, 31 general
// failure for system errors that have no closer DOS code).
//
// The handle is the operating system's file descriptor (never 0 to 2), but only a handle
// that FileOpen or FileCreate of the same object gave out and that is not
// closed yet is the program's: any other number (0 to 2, which belong to the
// terminal, a closed handle whose number the system has since given to
// another open, a number never given out) is an invalid handle (6) and is
// never read, written or closed. The sharing modes 0 to 4 are recorded in
// the open mode but lock nothing out; 5 to 7 are refused (12), as access 3
// is. A directory cannot be opened as a file (5).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tk {

class Files {
 public:
  // access: 0 read, 1 write, 2 read/write; sharing 0..4 (DOS 3 and later;
  // DOS 2 drops the sharing bits).
  void FileOpen(std::string_view name, std::int16_t access, std::int16_t sharing,
                std::int16_t& handle, std::int16_t& err);
  // Creates or truncates the file, open for reading and writing. Attribute
  // bit 0 (read-only) creates it without write permission for anyone (the
  // new handle still writes); the other attribute bits are ignored. On an
  // empty name, handle is set to 0 with err 2.
  void FileCreate(std::string_view name, std::int16_t attributes, std::int16_t& handle,
                  std::int16_t& err);
  // count is unsigned, 1..65535; 0 returns at once leaving done and err.
  // No more than memory.size() bytes are stored.
  void FileRead(std::int16_t handle, std::span<std::uint8_t> memory, std::uint16_t count,
                std::uint16_t& done, std::int16_t& err);
  void FileWrite(std::int16_t handle, std::span<const std::uint8_t> memory, std::uint16_t count,
                 std::uint16_t& done, std::int16_t& err);
  // Closes a handle this object gave out; any other number is left alone.
  void FileClose(std::int16_t handle);

  // The emulated DOS major version (5 by default; 2 drops the sharing bits).
  void SetDosVersion(int major) { dosMajor_ = major; }
  // The open-mode byte of the last FileOpen, and the name buffer's text.
  int LastOpenMode() const { return lastOpenMode_; }
  std::string_view NameBuffer() const;

 private:
  // Copies a name into the name buffer the way DOS wants it: zero-ended.
  void CopyName(std::string_view name);
  // Enters a handle just opened into the table of open handles.
  void Issue(std::int16_t handle);
  bool IsOpen(std::int16_t handle) const;

  std::vector<std::int16_t> open_;  // the handles given out and not closed

  std::array<char, 80> nameBuffer_{};
  int dosMajor_ = 5;
  int lastOpenMode_ = 0;
};

}  // namespace tk
