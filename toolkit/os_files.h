// The operating system's file calls: the one place where the file routines
// (and a game looking for its data file) reach the platform. Everything here
// is POSIX; failures come back as the DOS error codes the file routines
// report, so nothing above this file sees errno or a system header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tk::os {

// DOS error codes.
inline constexpr std::int16_t kShortTransfer = -1;
inline constexpr std::int16_t kFileNotFound = 2;
inline constexpr std::int16_t kPathNotFound = 3;
inline constexpr std::int16_t kTooManyOpenFiles = 4;
inline constexpr std::int16_t kAccessDenied = 5;
inline constexpr std::int16_t kInvalidHandle = 6;
inline constexpr std::int16_t kInvalidAccess = 12;
inline constexpr std::int16_t kWriteFault = 29;
inline constexpr std::int16_t kReadFault = 30;
inline constexpr std::int16_t kGeneralFailure = 31;

enum class Access { kRead, kWrite, kReadWrite };

// Opens the file at `path` (zero-ended), retrying when a signal interrupts.
// Returns its descriptor with err 0, or 0 with the DOS code in err. A folder
// is refused (access denied), and so is a descriptor too large for a 16-bit
// handle (too many open files).
std::int16_t Open(const char* path, Access access, std::int16_t& err);
// Creates or truncates the file at `path`, open for reading and writing;
// `readOnly` creates it without write permission for anyone. As Open.
std::int16_t Create(const char* path, bool readOnly, std::int16_t& err);

// Reads into all of `memory`, going on after a short read until the end of
// the file or an error. Returns the bytes moved; err is the DOS code of a
// failure that moved nothing (a read fault for a system error with no
// closer code), else 0.
std::size_t Read(int handle, std::span<std::uint8_t> memory, std::int16_t& err);
// Writes all of `memory` the same way (a write fault for a system error
// with no closer code); a full disk is no failure, only a short transfer.
std::size_t Write(int handle, std::span<const std::uint8_t> memory, std::int16_t& err);
// Closes a descriptor; errors are ignored.
void Close(int handle);

// What a path names.
enum class PathKind { kNothing, kFile, kOther };  // kOther: a folder, a device, ...
PathKind KindOf(const std::string& path);
// The path relative to the current folder when that form is shorter, else
// the path as given.
std::string ShorterForm(const std::string& path);

}  // namespace tk::os
