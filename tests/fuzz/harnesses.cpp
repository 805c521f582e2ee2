#include "harnesses.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/launcher/launcher.h"
#include "apps/records/records.h"
#include "drive.h"
#include "frontends/headless/key_script.h"
#include "frontends/terminal/key_decoder.h"
#include "toolkit/daily.h"
#include "toolkit/keys.h"
#include "wordgame/word_file.h"

namespace fuzz {

namespace {

// Kept until the very end (never destroyed), for the handler at exit.
std::vector<std::string>& ScratchFiles() {
  static auto* files = new std::vector<std::string>;
  return *files;
}

void RemoveScratchFiles() {
  for (const std::string& path : ScratchFiles()) std::remove(path.c_str());
}

// A file of this process for the inputs that must be files, removed at exit.
std::string ScratchFile(const char* what) {
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                     "/textmode-fuzz-" + std::to_string(getpid()) + "-" + what;
  ScratchFiles().push_back(path);
  return path;
}

void WriteFile(const std::string& path, std::span<const std::uint8_t> data) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  Check(file != nullptr, "cannot write " + path);
  if (!data.empty()) std::fwrite(data.data(), 1, data.size(), file);
  std::fclose(file);
}

// Reads the input byte by byte; past its end it reads 0.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}
  bool more() const { return at_ < data_.size(); }
  std::uint8_t Byte() { return more() ? data_[at_++] : std::uint8_t{0}; }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
};

// The keys and pauses of a game, from the rest of the input; at most
// `limit` of them.
std::function<std::optional<PlayerInput>()> InputsFrom(Reader& reader, long limit) {
  return [&reader, limit, count = 0L]() mutable -> std::optional<PlayerInput> {
    if (!reader.more() || count++ >= limit) return std::nullopt;
    return InputForBytes(reader.Byte(), [&reader] { return reader.Byte(); });
  };
}

}  // namespace

void PrepareProcess() {
  std::atexit(RemoveScratchFiles);
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) return;
  dup2(null, STDIN_FILENO);
  dup2(null, STDOUT_FILENO);
  close(null);
}

void KeyDecoder(std::span<const std::uint8_t> data) {
  using terminal::RawInput;
  using terminal::Special;
  Reader reader(data);
  std::vector<RawInput> batch;
  const auto decode = [&batch] {
    const terminal::Decoded decoded = terminal::DecodeInput(batch);
    // Every key comes from at least one input.
    Check(decoded.keys.size() <= batch.size(), "more keys than inputs");
    batch.clear();
  };
  while (reader.more()) {
    const std::uint8_t b = reader.Byte();
    if (b == 0xFF) {
      decode();  // the end of one read of the terminal
    } else if (b == 0xFE) {
      constexpr int kSpecials = static_cast<int>(Special::kUnknown) + 1;
      batch.push_back(RawInput::Key(static_cast<Special>(reader.Byte() % kSpecials)));
    } else if (b == 0xFD) {
      batch.push_back(RawInput::Function(reader.Byte() % 70));
    } else if (b == 0xFC) {
      // Any character at all, out of range ones included.
      char32_t c = 0;
      for (int i = 0; i < 4; ++i) c = (c << 8) | reader.Byte();
      batch.push_back(RawInput::Char(c));
    } else {
      batch.push_back(RawInput::Char(b));
    }
  }
  decode();
}

void KeyScript(std::span<const std::uint8_t> data) {
  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  std::vector<headless::ScriptItem> items;
  try {
    items = headless::ParseKeyScript(text);
  } catch (const std::invalid_argument&) {
    return;  // refused, with its reason: fine
  }
  std::int64_t ticks = 0;
  for (const headless::ScriptItem& item : items) {
    Check(item.ticks >= 0, "a negative wait");
    ticks += item.ticks;
  }
  Check(ticks <= headless::kMaxScriptTicks, "waits beyond the bound");
  // Typed into a machine, the keys all arrive and the clock stays sane.
  headless::HeadlessHost host;
  tk::Machine machine(host);
  host.Type(text);
  std::size_t taken = 0;
  try {
    for (;;) {
      machine.TakeKey();
      ++taken;
    }
  } catch (const headless::ScriptEnded&) {
  }
  std::size_t keys = 0;
  for (const headless::ScriptItem& item : items) {
    if (item.kind == headless::ScriptItem::Kind::kKey) ++keys;
  }
  Check(taken == keys, "keys lost between the script and the machine");
  Check(host.elapsed() >= 0, "the clock went backwards");
}

void Records(std::span<const std::uint8_t> data) {
  if (data.empty()) return;
  const records::Game game = (data[0] & 1) != 0 ? records::Game::kZephor : records::Game::kValdor;
  const std::string_view text(reinterpret_cast<const char*>(data.data()) + 1, data.size() - 1);
  const records::ReadResult read = records::Parse(text, game);
  if (read.kind != records::ReadResult::Kind::kRead) {
    Check(!read.why.empty(), "a file refused without a reason");
    Check(read.book.deals.empty() && read.book.words.empty(), "a refused file gave games");
    return;
  }
  // Written back, it reads the same.
  const std::string written = records::Serialize(read.book);
  const records::ReadResult again = records::Parse(written, game);
  Check(again.kind == records::ReadResult::Kind::kRead, "a book written is not read: " + again.why);
  Check(again.book == read.book, "a book written reads back otherwise");
  // Folding any number of games changes no figure.
  const records::Figures figures = records::FiguresOf(read.book);
  for (std::size_t keep : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
    records::Book folded = read.book;
    records::Fold(folded, keep);
    Check(records::FiguresOf(folded) == figures, "folding changed a figure");
    const records::ReadResult foldedRead = records::Parse(records::Serialize(folded), game);
    Check(foldedRead.kind == records::ReadResult::Kind::kRead && foldedRead.book == folded,
          "a folded book does not read back");
  }
  const std::string tables = records::Tables(read.book);
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const auto c = static_cast<unsigned char>(tables[i]);
    Check(c == '\n' || (c >= 0x20 && c < 0x7F), "a table holds a control character");
    if (c == '\n') {
      Check(i - lineStart <= 80, "a table line wider than 80 columns");
      lineStart = i + 1;
    }
  }
  records::FiguresJson(read.book);
}

void WordFile(std::span<const std::uint8_t> data) {
  static const std::string path = ScratchFile("ZEPHOR.DAT");
  WriteFile(path, data);
  // What the reader takes from the file is what the rule says of its bytes.
  const std::vector<std::string> places = {path};
  const wordgame::WordFileRead read = wordgame::ReadWordFile(places);
  Check(read.dictionary.has_value() == wordgame::IsWordFile(data),
        "the word file reader and the rule disagree");
  // Past the title, the computer's secret, then guesses: a word of the
  // file, a word that is not, a short entry and Backspace.
  const std::string keys = "xnABACUS{Enter}QQQQQQ{Enter}AB{Bksp}{Bksp}ZYGOTE{Enter}{F10}n";
  std::vector<headless::ScriptItem> items = headless::ParseKeyScript(keys);
  std::size_t next = 0;
  DrivenHost host;
  host.next = [&]() -> std::optional<PlayerInput> {
    if (next >= items.size()) return std::nullopt;
    return PlayerInput{items[next++].key, 0, std::nullopt};
  };
  RunZephor(host, 1, path);
}

void CommandLine(std::span<const std::uint8_t> data) {
  // Arguments apart by NUL bytes; the value after --keys becomes a file of
  // that text, so no input reads a real file (or waits on a terminal).
  std::vector<std::string> args = {"fuzzed"};
  std::string current;
  for (const std::uint8_t b : data) {
    if (b == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(b));
    }
  }
  if (!current.empty()) args.push_back(current);
  static const std::string scriptPath = ScratchFile("keys");
  for (std::size_t i = 1; i + 1 < args.size(); ++i) {
    if (args[i] != "--keys") continue;
    WriteFile(scriptPath, std::span(reinterpret_cast<const std::uint8_t*>(args[i + 1].data()),
                                    args[i + 1].size()));
    args[i + 1] = scriptPath;
    ++i;
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  launcher::ProgramInfo info;
  info.name = "fuzzed";
  info.title = "a program under the fuzzer";
  // --daily and --date taken as a program with a daily game takes them.
  info.dailyLine = tk::ZephorDailyLine;
  // A small game: a few keys read, the screen written.
  const int status = launcher::Run(static_cast<int>(args.size()), argv.data(), info,
                                   [](tk::Machine& machine, const tk::GameOptions&) {
                                     for (int i = 0; i < 50; ++i) {
                                       const tk::KeyCode key = machine.TakeKey();
                                       machine.Teletype(key.ascii);
                                       if (key.ascii == 'q') throw tk::ProgramExit(3);
                                     }
                                   });
  Check(status >= 0 && status < 256, "an exit status out of range");
}

void Valdor(std::span<const std::uint8_t> data) {
  Reader reader(data);
  const std::uint64_t seed = reader.Byte();
  // A B in the command tail turns colour off.
  const std::string tail = (seed & 1) != 0 ? "/b" : "";
  DrivenHost host;
  host.next = InputsFrom(reader, 20'000);
  RunValdor(host, seed, tail);
}

void Zephor(std::span<const std::uint8_t> data) {
  Reader reader(data);
  const std::uint64_t seed = reader.Byte();
  DrivenHost host;
  host.next = InputsFrom(reader, 20'000);
  RunZephor(host, seed, SourceWordFile());
}

}  // namespace fuzz
