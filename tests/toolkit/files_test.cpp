/*
 * Runs DOS-style file calls against the real file system and checks the handle, the number of
 * bytes moved and the error code they hand back through their arguments. Each test works in its
 * own temporary folder with its own Files object. Tables of cases drive the tests of opening,
 * creating and bad handles, while POSIX calls set up the failures: permissions, a lowered
 * descriptor limit, descriptors opened elsewhere. The limit and the standard streams belong to the
 * whole process, so they are changed just around the calls under test and put back before the
 * results are checked.
 */
#include "toolkit/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tk::Files;

// A fresh folder under the system's temporary directory, removed afterwards.
class FilesTest : public ::testing::Test {
 protected:
  // The process id keeps test programs running side by side apart, and the counter separates the
  // fixtures within one process, as GoogleTest builds a new one for each test.
  FilesTest() {
    static std::atomic<int> serial{0};
    dir = fs::temp_directory_path() /
          ("tk_files_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    fs::create_directories(dir);
  }
  ~FilesTest() override {
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // An empty name gives the folder with a separator at its end, which the name buffer test uses as
  // a prefix.
  std::string Path(const std::string& name) const { return (dir / name).string(); }

  // Writes `size` bytes of a known pattern to a file of the folder.
  std::string MakeFile(const std::string& name, std::size_t size) const {
    // The stream closes when the function returns, so the file is complete on disk before a test
    // opens it.
    std::ofstream out(Path(name), std::ios::binary);
    for (std::size_t i = 0; i < size; ++i) out.put(static_cast<char>(Pattern(i)));
    return Path(name);
  }
  // The values repeat after 256 bytes and neighbours differ, so data read from a wrong position
  // shows. Byte 0 is 7, and byte 100 is 3107 modulo 256, which is 35.
  static std::uint8_t Pattern(std::size_t i) { return static_cast<std::uint8_t>(i * 31 + 7); }

  // The effective user decides what the permission checks allow, so that is the one asked for.
  static bool IsRoot() { return ::geteuid() == 0; }

  fs::path dir;
  Files files;
};

// Lowers the process's limit of open descriptors to the lowest free one, so
// that the next open fails with "too many open files"; the old limit comes
// back when the object goes.
class NoDescriptorLeft {
 public:
  NoDescriptorLeft() {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    // The system gives out the lowest free number.
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // EXPECT is used because the ASSERT macros return from the function, which GoogleTest does not
    // support in a constructor.
    EXPECT_GE(lowestFree, 0);
    ::close(lowestFree);
    // Only the soft limit changes. The hard limit stays as saved, so the destructor may raise the
    // soft one again without privileges.
    rlimit lowered = saved_;
    // The limit is one more than the highest number allowed. If 5 is the lowest free number, a
    // limit of 5 permits 0 to 4, which are all taken; descriptors already open above it go on
    // working.
    lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
    ::setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~NoDescriptorLeft() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
  // A copy would put the old limit back as soon as it was destroyed, while the first object was
  // still meant to hold it down.
  NoDescriptorLeft(const NoDescriptorLeft&) = delete;
  NoDescriptorLeft& operator=(const NoDescriptorLeft&) = delete;

 private:
  rlimit saved_{};
};

// --- opening ----------------------------------------------------------------

enum class Setup { kNone, kFile, kDirectory, kUnreadable, kReadOnly, kFileButNoDescriptor };

struct OpenErrorCase {
  const char* label;
  Setup setup;
  const char* name;  // relative to the folder ("" is the empty name)
  std::int16_t access;
  std::int16_t err;
  bool needsNonRoot;  // root may open anything
  // Comes last with a default so that rows about other errors can leave it out.
  std::int16_t sharing = 0;
};

class OpenErrorTest : public FilesTest, public ::testing::WithParamInterface<OpenErrorCase> {};

TEST_P(OpenErrorTest, ReportsTheDosCode) {
  const OpenErrorCase& c = GetParam();
  if (c.needsNonRoot && IsRoot()) GTEST_SKIP() << "root opens files regardless of permissions";
  switch (c.setup) {
    case Setup::kNone:
      break;
    case Setup::kFile:
      MakeFile("plain.dat", 10);
      break;
    case Setup::kDirectory:
      fs::create_directory(Path("sub"));
      break;
    case Setup::kUnreadable:
      ::chmod(MakeFile("plain.dat", 10).c_str(), 0);
      break;
    case Setup::kReadOnly:
      ::chmod(MakeFile("plain.dat", 10).c_str(), 0444);
      break;
    // The file is made before the limit is lowered, since creating it needs a descriptor as well.
    case Setup::kFileButNoDescriptor:
      MakeFile("plain.dat", 10);
      break;
  }
  // Path("") would name the folder itself, so the empty name has to be passed on as it is.
  const std::string name = std::string(c.name).empty() ? std::string() : Path(c.name);
  // 77 is a marker: a failed open must replace it with 0, except for the empty name, which leaves
  // it alone.
  std::int16_t handle = 77;
  std::int16_t err = 0;
  {
    // The guard exists just for the row that needs it, and the end of the block restores the limit
    // before anything is checked.
    std::optional<NoDescriptorLeft> limit;
    if (c.setup == Setup::kFileButNoDescriptor) limit.emplace();
    files.FileOpen(name, c.access, c.sharing, handle, err);
  }
  EXPECT_EQ(err, c.err);
  // The empty name is refused before anything is touched, handle included.
  EXPECT_EQ(handle, name.empty() ? 77 : 0);
}

// The codes are those of DOS: 2 file not found, 3 path not found, 4 too many open files, 5 access
// denied, 12 invalid access. A missing folder, or a file used as one, gives 3 rather than 2.
// Sharing mode 15 is refused because its low three bits are 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenErrorTest,
    ::testing::Values(
        OpenErrorCase{"EmptyName", Setup::kNone, "", 0, 2, false},
        OpenErrorCase{"MissingFile", Setup::kNone, "missing.dat", 0, 2, false},
        OpenErrorCase{"MissingDirectory", Setup::kNone, "nodir/file.dat", 0, 3, false},
        OpenErrorCase{"FileAsDirectory", Setup::kFile, "plain.dat/file.dat", 0, 3, false},
        OpenErrorCase{"DirectoryForReading", Setup::kDirectory, "sub", 0, 5, false},
        OpenErrorCase{"DirectoryForWriting", Setup::kDirectory, "sub", 2, 5, false},
        OpenErrorCase{"InvalidAccess", Setup::kFile, "plain.dat", 3, 12, false},
        OpenErrorCase{"Unreadable", Setup::kUnreadable, "plain.dat", 0, 5, true},
        OpenErrorCase{"ReadOnlyForWriting", Setup::kReadOnly, "plain.dat", 1, 5, true},
        OpenErrorCase{"TooManyOpenFiles", Setup::kFileButNoDescriptor, "plain.dat", 0, 4, false},
        // DOS knows sharing modes 0 to 4 and refuses the others.
        OpenErrorCase{"SharingMode5", Setup::kFile, "plain.dat", 0, 12, false, 5},
        OpenErrorCase{"SharingMode6", Setup::kFile, "plain.dat", 1, 12, false, 6},
        OpenErrorCase{"SharingMode7", Setup::kFile, "plain.dat", 2, 12, false, 7},
        OpenErrorCase{"SharingModeLowBits7", Setup::kFile, "plain.dat", 0, 12, false, 15}),
    [](const ::testing::TestParamInfo<OpenErrorCase>& p) { return p.param.label; });

// A name without a folder part has no path that could be missing, so the code must be 2 and not 3.
TEST_F(FilesTest, MissingFileInTheCurrentDirectoryIsFileNotFound) {
  std::int16_t handle = 77;
  std::int16_t err = 0;
  files.FileOpen("tk_files_no_such_name.dat", 0, 0, handle, err);
  EXPECT_EQ(err, 2);
  EXPECT_EQ(handle, 0);
}

// The expected mode is the low two bits of access plus 16 times the low three bits of sharing:
// access 1 with sharing 2 gives 1 + 32 = 33, and access 6 with sharing 12 gives 2 + 64 = 66. For
// DOS version 2 the sharing part is left out, so access 6 with sharing 15 gives 2 and is not
// refused.
struct ModeCase {
  int dos;
  std::int16_t access, sharing;
  int mode;
};

class OpenModeTest : public FilesTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(OpenModeTest, BuildsTheModeByteAndOpens) {
  const ModeCase& c = GetParam();
  const std::string path = MakeFile("plain.dat", 10);
  files.SetDosVersion(c.dos);
  std::int16_t handle = 0;
  // Starts at a value other than 0, so the success code must have been written by the call.
  std::int16_t err = -9;
  files.FileOpen(path, c.access, c.sharing, handle, err);
  EXPECT_EQ(files.LastOpenMode(), c.mode);
  EXPECT_EQ(err, 0);
  EXPECT_GT(handle, 0);
  files.FileClose(handle);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenModeTest,
                         ::testing::Values(ModeCase{5, 0, 0, 0}, ModeCase{3, 0, 0, 0},
                                           ModeCase{5, 1, 2, 33}, ModeCase{3, 1, 2, 33},
                                           ModeCase{2, 1, 2, 1}, ModeCase{5, 2, 4, 66},
                                           // Only the low bits of each field count.
                                           ModeCase{5, 6, 12, 66}, ModeCase{2, 6, 15, 2}));

TEST_F(FilesTest, NameBufferKeepsAtMost79CharactersAndStopsAtAZero) {
  // A file whose full path is exactly 79 characters long.
  const std::string prefix = Path("");
  // Keeps the unsigned subtraction below from wrapping round and leaves at least ten characters
  // for the file name.
  ASSERT_LT(prefix.size(), 70U);
  const std::string path = prefix + std::string(79 - prefix.size(), 'n');
  ASSERT_EQ(path.size(), 79U);
  { std::ofstream(path) << "x"; }

  struct Case {
    std::string name;
  };
  // All three names must end up as the same 79 characters. The zero byte is built as a string of
  // its own because a literal joined on would end at it.
  const Case cases[] = {
      {path + std::string(100 - path.size(), 'z')},  // 100 characters, cut to 79
      {path + std::string(1, '\0') + "ignored"},     // stops at the zero byte
      {path},
  };
  for (const Case& c : cases) {
    // The lengths 100, 87 and 79 tell the cases apart in a failure message.
    SCOPED_TRACE(c.name.size());
    std::int16_t handle = 0;
    std::int16_t err = -9;
    files.FileOpen(c.name, 0, 0, handle, err);
    EXPECT_EQ(files.NameBuffer(), path);
    EXPECT_EQ(err, 0);
    files.FileClose(handle);
  }
}

// --- reading and writing ------------------------------------------------------

TEST_F(FilesTest, ShortReadAtTheEndOfTheFile) {
  const std::string path = MakeFile("words.dat", 5000);
  std::int16_t handle = 0;
  std::int16_t err = 0;
  files.FileOpen(path, 0, 0, handle, err);
  ASSERT_EQ(err, 0);

  // The filler shows which bytes a read has left alone.
  std::vector<std::uint8_t> memory(9000, 0xEE);
  std::uint16_t done = 1;
  // Asking for 9000 bytes of a 5000-byte file moves what is there and reports -1 for the short
  // read; it does not count as a failure with nothing moved.
  files.FileRead(handle, memory, 9000, done, err);
  EXPECT_EQ(done, 5000);
  EXPECT_EQ(err, -1);
  // Differences are added up so that a bad read gives one message rather than thousands.
  int mismatches = 0;
  for (std::size_t i = 0; i < 5000; ++i) mismatches += memory[i] != Pattern(i) ? 1 : 0;
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(memory[5000], 0xEE);

  // At the end of the file a read must set done to 0 and err to -1, so both start from other
  // values.
  done = 1;
  err = 0;
  files.FileRead(handle, memory, 9000, done, err);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(err, -1);
  files.FileClose(handle);
}

TEST_F(FilesTest, SuccessiveReadsContinueAndAFullReadReportsZero) {
  const std::string path = MakeFile("words.dat", 300);
  std::int16_t handle = 0;
  std::int16_t err = 0;
  files.FileOpen(path, 0, 0, handle, err);
  std::vector<std::uint8_t> memory(100);
  std::uint16_t done = 0;
  // Three reads of 100 use up the 300 bytes exactly. The last one still reports 0, because -1
  // means that bytes were lacking, not that the end was reached.
  for (std::size_t part = 0; part < 3; ++part) {
    err = 9;
    files.FileRead(handle, memory, 100, done, err);
    EXPECT_EQ(done, 100);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(memory[0], Pattern(part * 100));
    EXPECT_EQ(memory[99], Pattern(part * 100 + 99));
  }
  files.FileClose(handle);
}

TEST_F(FilesTest, ReadNeverStoresPastTheMemoryArea) {
  const std::string path = MakeFile("words.dat", 5000);
  std::int16_t handle = 0;
  std::int16_t err = 0;
  files.FileOpen(path, 0, 0, handle, err);
  std::vector<std::uint8_t> memory(200, 0xEE);
  std::uint16_t done = 0;
  // The span covers half of the vector, so an overrun would land in the other half and change the
  // filler. The file could supply more, yet a transfer cut by the memory area reports -1 like any
  // short read.
  files.FileRead(handle, std::span(memory).first(100), 9000, done, err);
  EXPECT_EQ(done, 100);
  EXPECT_EQ(err, -1);
  EXPECT_EQ(memory[99], Pattern(99));
  EXPECT_EQ(memory[100], 0xEE);
  EXPECT_EQ(memory[199], 0xEE);
  files.FileClose(handle);
}

TEST_F(FilesTest, CountZeroLeavesDoneAndErrAndThePosition) {
  const std::string path = MakeFile("words.dat", 50);
  std::int16_t handle = 0;
  std::int16_t err = 0;
  // Access 2 opens for both directions, so neither the read nor the write below could be refused
  // for its direction.
  files.FileOpen(path, 2, 0, handle, err);
  std::vector<std::uint8_t> memory(50);
  // The second pass uses a handle that was not given out: a count of 0 must return before the
  // handle is even looked at.
  for (std::int16_t h : {handle, std::int16_t{-1}}) {
    std::uint16_t done = 1234;
    err = 77;
    files.FileRead(h, memory, 0, done, err);
    EXPECT_EQ(done, 1234);
    EXPECT_EQ(err, 77);
    files.FileWrite(h, memory, 0, done, err);
    EXPECT_EQ(done, 1234);
    EXPECT_EQ(err, 77);
  }
  std::uint16_t done = 0;
  // Reading the first byte, 7, shows that the calls with count 0 did not move the position; the
  // vector held zeros until now.
  files.FileRead(handle, memory, 1, done, err);
  EXPECT_EQ(memory[0], Pattern(0));
  files.FileClose(handle);
}

enum class Handle {
  kClosed,         // given out, then closed
  kNeverIssued,    // -1
  kOtherWay,       // open, but for the other direction only
  kStandardInput,  // 0 to 2 are the terminal's
  kStandardOutput,
  kStandardError,
  kForeign,       // a descriptor the program opened some other way
  kClosedReused,  // closed, and its number given to another open since
};

struct BadHandleCase {
  const char* label;
  bool write;
  Handle how;
  std::int16_t err;
};

class BadHandleTest : public FilesTest, public ::testing::WithParamInterface<BadHandleCase> {};

TEST_P(BadHandleTest, FailsWithNothingMoved) {
  const BadHandleCase& c = GetParam();
  const std::string path = MakeFile("words.dat", 100);
  const std::string other = MakeFile("other.dat", 100);
  // Stays at -1 for the case in which no handle was issued.
  std::int16_t handle = -1;
  std::int16_t err = 0;
  int foreign = -1;  // a descriptor opened behind the file routines' back
  switch (c.how) {
    case Handle::kClosed:
    case Handle::kClosedReused:
      files.FileOpen(path, 0, 0, handle, err);
      ASSERT_EQ(err, 0);
      files.FileClose(handle);
      if (c.how == Handle::kClosedReused) {
        // The system gives out the lowest free number, so this open takes the one just closed. The
        // number is valid for the system again, but the file routines must still refuse it.
        foreign = ::open(other.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_EQ(foreign, handle) << "the system did not reuse the number";
      }
      break;
    case Handle::kNeverIssued:
      break;
    case Handle::kOtherWay:
      // Opens for reading when the test writes and for writing when it reads.
      files.FileOpen(path, c.write ? 0 : 1, 0, handle, err);
      ASSERT_EQ(err, 0);
      break;
    case Handle::kStandardInput:
    case Handle::kStandardOutput:
    case Handle::kStandardError:
      // Relies on the three standard entries standing next to each other in the enum, in the order
      // of their numbers 0, 1 and 2.
      handle = static_cast<std::int16_t>(static_cast<int>(c.how) -
                                         static_cast<int>(Handle::kStandardInput));
      break;
    case Handle::kForeign:
      foreign = ::open(other.c_str(), O_RDWR | O_CLOEXEC);
      ASSERT_GE(foreign, 0);
      handle = static_cast<std::int16_t>(foreign);
      break;
  }
  std::vector<std::uint8_t> memory(100, 0xEE);
  std::uint16_t done = 55;
  err = 0;
  if (c.write) {
    files.FileWrite(handle, memory, 100, done, err);
  } else {
    files.FileRead(handle, memory, 100, done, err);
  }
  EXPECT_EQ(done, 0);
  EXPECT_EQ(err, c.err);
  if (!c.write) {
    EXPECT_EQ(memory, std::vector<std::uint8_t>(100, 0xEE)) << "something was read";
  }
  // This is the one case whose handle is still open in the file routines.
  if (c.how == Handle::kOtherWay) files.FileClose(handle);
  if (foreign >= 0) {
    // Closing the number through the file routines leaves the other open be.
    files.FileClose(static_cast<std::int16_t>(foreign));
    // F_GETFD fails with -1 on a closed descriptor and changes nothing on an open one.
    EXPECT_NE(::fcntl(foreign, F_GETFD), -1) << "the foreign descriptor was closed";
    EXPECT_EQ(fs::file_size(other), 100U) << "the foreign file was written";
    ::close(foreign);
  }
}

// Code 6, invalid handle, stands for numbers that the file routines do not hold open, whatever the
// system thinks of them. Code 5, access denied, stands for a handle they do hold, but for the
// other direction.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadHandleTest,
    ::testing::Values(BadHandleCase{"ReadClosed", false, Handle::kClosed, 6},
                      BadHandleCase{"WriteClosed", true, Handle::kClosed, 6},
                      BadHandleCase{"ReadNegative", false, Handle::kNeverIssued, 6},
                      BadHandleCase{"ReadWriteOnly", false, Handle::kOtherWay, 5},
                      BadHandleCase{"WriteReadOnly", true, Handle::kOtherWay, 5},
                      BadHandleCase{"ReadStandardInput", false, Handle::kStandardInput, 6},
                      BadHandleCase{"WriteStandardOutput", true, Handle::kStandardOutput, 6},
                      BadHandleCase{"WriteStandardError", true, Handle::kStandardError, 6},
                      BadHandleCase{"ReadForeign", false, Handle::kForeign, 6},
                      BadHandleCase{"WriteForeign", true, Handle::kForeign, 6},
                      BadHandleCase{"ReadClosedAndReused", false, Handle::kClosedReused, 6},
                      BadHandleCase{"WriteClosedAndReused", true, Handle::kClosedReused, 6}),
    [](const ::testing::TestParamInfo<BadHandleCase>& p) { return p.param.label; });

// Handles 0 to 2 are the terminal's: a program started with one of them
// closed still gets a number above them for its files.
TEST_F(FilesTest, NeverGivesOutTheTerminalsNumbers) {
  const std::string path = MakeFile("words.dat", 10);
  for (int standard = 0; standard <= 2; ++standard) {
    // The copy is placed at 10 or above so that it cannot fill one of the numbers 0 to 2 itself.
    const int saved = ::fcntl(standard, F_DUPFD_CLOEXEC, 10);
    ASSERT_GE(saved, 0);
    ::close(standard);
    std::int16_t opened = 0, created = 0, err = -9, createErr = -9;
    // The standard number just closed is now the lowest free one, so a plain open would return it.
    // Both ways of getting a handle have to step over it.
    files.FileOpen(path, 0, 0, opened, err);
    files.FileCreate(Path("new.dat"), 0, created, createErr);
    ::dup2(saved, standard);
    ::close(saved);
    // The checks wait until the stream is back, so that a failure message has somewhere to go.
    EXPECT_EQ(err, 0);
    EXPECT_EQ(createErr, 0);
    EXPECT_GT(opened, 2) << "closed " << standard;
    EXPECT_GT(created, 2) << "closed " << standard;
    files.FileClose(opened);
    files.FileClose(created);
  }
}

// --- creating -------------------------------------------------------------------

TEST_F(FilesTest, CreateWriteAndReadBack) {
  const std::string path = MakeFile("out.dat", 5000);  // truncated by the create
  std::int16_t handle = 0;
  std::int16_t err = -9;
  files.FileCreate(path, 0, handle, err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(files.NameBuffer(), path);
  // The old 5000 bytes are gone as soon as the create returns, before any write.
  EXPECT_EQ(fs::file_size(path), 0U);

  std::vector<std::uint8_t> data(3000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i ^ 0x5A);
  std::uint16_t done = 0;
  files.FileWrite(handle, data, 3000, done, err);
  EXPECT_EQ(done, 3000);
  EXPECT_EQ(err, 0);
  // Open for reading too: at the end now, so a read moves nothing.
  std::vector<std::uint8_t> back(4000, 0);
  files.FileRead(handle, back, 10, done, err);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(err, -1);
  files.FileClose(handle);
  EXPECT_EQ(fs::file_size(path), 3000U);

  files.FileOpen(path, 0, 0, handle, err);
  ASSERT_EQ(err, 0);
  // The file was closed and opened again, so reading starts at its beginning. Asking for 4000
  // bytes when 3000 exist gives -1 along with the data.
  files.FileRead(handle, back, 4000, done, err);
  EXPECT_EQ(done, 3000);
  EXPECT_EQ(err, -1);
  back.resize(3000);
  EXPECT_EQ(back, data);
  files.FileClose(handle);
}

TEST_F(FilesTest, ReadOnlyAttributeCreatesAFileWithoutWritePermission) {
  const std::string path = Path("locked.dat");
  std::int16_t handle = 0;
  std::int16_t err = -9;
  // Attribute 1 is the DOS read-only bit. The system checks permissions when a file is opened, so
  // the handle from the create can still write to it.
  files.FileCreate(path, 1, handle, err);
  ASSERT_EQ(err, 0);
  const std::uint8_t byte[] = {42};
  std::uint16_t done = 0;
  files.FileWrite(handle, byte, 1, done, err);  // the new handle still writes
  EXPECT_EQ(done, 1);
  EXPECT_EQ(err, 0);
  files.FileClose(handle);
  // Looking at the permission bits works for root too, who could open the file for writing in
  // spite of them.
  const auto perms = fs::status(path).permissions();
  EXPECT_EQ(perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write),
            fs::perms::none);
}

struct CreateErrorCase {
  const char* label;
  const char* name;
  std::int16_t err;
  bool noDescriptorLeft = false;
};

class CreateErrorTest : public FilesTest, public ::testing::WithParamInterface<CreateErrorCase> {};

TEST_P(CreateErrorTest, ReportsTheDosCode) {
  fs::create_directory(Path("sub"));
  const CreateErrorCase& c = GetParam();
  // As with opening, an empty name must not be turned into the path of the folder.
  const std::string name = std::string(c.name).empty() ? std::string() : Path(c.name);
  std::int16_t handle = 77;
  std::int16_t err = 0;
  {
    std::optional<NoDescriptorLeft> limit;
    // Lowered after the folder has been made, and lifted at the end of the block.
    if (c.noDescriptorLeft) limit.emplace();
    files.FileCreate(name, 0, handle, err);
  }
  EXPECT_EQ(err, c.err);
  // Unlike an open, a create sets the handle to 0 for the empty name as well.
  EXPECT_EQ(handle, 0);
}

// An existing folder cannot be replaced by a file and gives 5, while a missing parent folder gives
// 3.
INSTANTIATE_TEST_SUITE_P(Cases, CreateErrorTest,
                         ::testing::Values(CreateErrorCase{"EmptyName", "", 2},
                                           CreateErrorCase{"MissingDirectory", "nodir/new.dat", 3},
                                           CreateErrorCase{"Directory", "sub", 5},
                                           CreateErrorCase{"TooManyOpenFiles", "new.dat", 4, true}),
                         [](const ::testing::TestParamInfo<CreateErrorCase>& p) {
                           return p.param.label;
                         });

}  // namespace
