/*
 * Holds the PC's state (video bytes, cursor, a ring of keys, clock origin, pacing and speaker
 * times) and turns calls into changes of that state or into host calls. Output lands in video
 * memory and shows once the host is told to present, which happens before waits and pacing sleeps.
 * Input runs the other way: the host, asked to poll, wait or sleep, puts keys into the ring, and
 * TakeKey removes them oldest first. Ticks and TickStart both count from the host time read at
 * construction.
 */
#include "toolkit/machine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tk {

Machine::Machine(Host& host, std::string commandTail)
    : host_(host),
      commandTail_(std::move(commandTail)),
      mode_(host.Monochrome() ? kModeMono : kModeColour) {
  startMicros_ = host_.Now();
  // A freshly booted text screen: blanks in light grey on black.
  for (std::size_t i = 0; i < video_.size(); i += 2) {
    video_[i] = ' ';
    video_[i + 1] = 0x07;
  }
}

std::span<std::uint8_t> Machine::video_span() {
  return std::span<std::uint8_t>(video_.data(), IsMono() ? kPageSize : video_.size());
}

std::span<const std::uint8_t> Machine::Video() const {
  return std::span<const std::uint8_t>(video_.data(), IsMono() ? kPageSize : video_.size());
}

std::size_t Machine::PageStart(int page) const {
  if (IsMono()) return 0;
  // The remainder takes the sign of the dividend, so 8 is added before the second one: page -1
  // gives -1, then 7, and page 9 gives 1.
  const int p = ((page % kColourPages) + kColourPages) % kColourPages;
  return static_cast<std::size_t>(p) * kPageSize;
}

std::span<std::uint8_t> Machine::Page(int page) {
  return std::span<std::uint8_t>(video_.data() + PageStart(page), kPageSize);
}

std::span<const std::uint8_t> Machine::Page(int page) const {
  return std::span<const std::uint8_t>(video_.data() + PageStart(page), kPageSize);
}

std::span<const std::uint8_t> Machine::ActiveScreen() const {
  return Page(ActivePage()).first(kScreenBytes);
}

void Machine::SetCursor(int row, int col) {
  cursorRow_ = std::clamp(row, 0, kRows - 1);
  cursorCol_ = std::clamp(col, 0, kCols - 1);
}

std::uint8_t Machine::ReadAttrAtCursor() const {
  const std::size_t at = CellOffset(cursorRow_, cursorCol_) + 1;
  return ActiveScreen()[at];
}

void Machine::WriteCharAttr(std::uint8_t ch, std::uint8_t attr, int count) {
  auto page = Page(ActivePage());
  std::size_t at = CellOffset(cursorRow_, cursorCol_);
  // The run carries on over row ends but stops at the last visible cell, whatever the count; zero
  // or a negative count writes nothing.
  for (int i = 0; i < count && at + 1 < kScreenBytes; ++i, at += 2) {
    page[at] = ch;
    page[at + 1] = attr;
  }
}

void Machine::Teletype(std::uint8_t ch) {
  auto page = Page(ActivePage());
  const std::size_t at = CellOffset(cursorRow_, cursorCol_);
  page[at] = ch;
  int row = cursorRow_;
  int col = cursorCol_ + 1;
  if (col >= kCols) {
    col = 0;
    row = std::min(row + 1, kRows - 1);
  }
  cursorRow_ = row;
  cursorCol_ = col;
}

void Machine::Pace(double micros) {
  pacingDebt_ += micros;
  if (pacingDebt_ >= static_cast<double>(kPacingMicros)) {
    // Only whole microseconds are slept and the fraction stays owed. At about 83.44 us a cell, the
    // 200th cell brings the debt to about 16688.9: 16688 is slept and 0.9 carried over.
    const auto due = static_cast<Micros>(pacingDebt_);
    pacingDebt_ -= static_cast<double>(due);
    host_.Present(*this);
    host_.Sleep(*this, due);
  }
}

void Machine::SyncCell() {
  Pace(kMicrosPerSyncedCell);
}

void Machine::Input(const InputEvent& event) {
  if (const KeyCode* key = std::get_if<KeyCode>(&event)) {
    PushKey(*key);
    return;
  }
  for (const KeyCode& key : KeysForPress(std::get<PointerPress>(event))) PushKey(key);
}

std::vector<KeyCode> Machine::KeysForPress(const PointerPress& press) const {
  // Calling an empty std::function throws, so the handler is tested first.
  if (!OnScreen(press) || !pointerHandler_) return {};
  return pointerHandler_(press);
}

void Machine::PushKey(KeyCode key) {
  if (keyCount_ >= kKeyBufferSize) return;  // a full PC buffer drops the key
  // The free slot lies keyCount_ places past the oldest key, wrapping round: head 14 with 2 keys
  // held writes slot 1.
  keys_[(keyHead_ + keyCount_) % kKeyBufferSize] = key;
  ++keyCount_;
}

std::vector<KeyCode> Machine::BufferedKeys() const {
  std::vector<KeyCode> keys;
  keys.reserve(keyCount_);
  for (std::size_t i = 0; i < keyCount_; ++i)
    keys.push_back(keys_[(keyHead_ + i) % kKeyBufferSize]);
  return keys;
}

bool Machine::KeyWaiting() {
  if (keyCount_ == 0) host_.Poll(*this);
  return keyCount_ > 0;
}

KeyCode Machine::TakeKey() {
  while (keyCount_ == 0) WaitForKeyOrTime(std::nullopt);
  const KeyCode key = keys_[keyHead_];
  keyHead_ = (keyHead_ + 1) % kKeyBufferSize;
  --keyCount_;
  return key;
}

void Machine::WaitForKeyOrTime(std::optional<Micros> deadline) {
  if (keyCount_ > 0) return;
  host_.Present(*this);
  host_.Wait(*this, deadline);
}

void Machine::PauseUntil(Micros deadline) {
  // Unlike WaitForKeyOrTime, this does not look at keyCount_: returning at once for a buffered key
  // would make PauseTicks spin until the tick changed.
  host_.Present(*this);
  host_.Wait(*this, deadline);
}

std::uint64_t Machine::Ticks() {
  // floor(elapsed * kTimerHz / (kTimerCyclesPerTick * 1e6)), split so that the product
  // cannot overflow however long the program runs.
  constexpr std::int64_t kMicrosPerCycleGroup = kTimerCyclesPerTick * 1'000'000;
  const Micros elapsed = std::max<Micros>(0, host_.Now() - startMicros_);
  const std::int64_t whole = elapsed / kMicrosPerCycleGroup;
  const std::int64_t rest = elapsed % kMicrosPerCycleGroup;
  // Each whole group is exactly kTimerHz ticks, so only the rest needs the division, which rounds
  // down.
  return static_cast<std::uint64_t>(whole * kTimerHz + rest * kTimerHz / kMicrosPerCycleGroup);
}

Micros Machine::TickStart(std::uint64_t tick) const {
  // Smallest time t with floor(t * kTimerHz / (kTimerCyclesPerTick * 1e6)) >= tick,
  // that is ceil(tick * kTimerCyclesPerTick * 1e6 / kTimerHz), split so that no
  // product overflows, and held at the largest time for ticks beyond it.
  constexpr std::uint64_t kMicrosPerGroup =
      static_cast<std::uint64_t>(kTimerCyclesPerTick) * 1'000'000;
  constexpr auto kHz = static_cast<std::uint64_t>(kTimerHz);
  constexpr Micros kLatest = std::numeric_limits<Micros>::max();
  const std::uint64_t whole = tick / kHz;
  const std::uint64_t rest = tick % kHz;
  if (whole > static_cast<std::uint64_t>(kLatest) / kMicrosPerGroup) return kLatest;
  // Adding kHz - 1 rounds up. Rounded down, a wait could end just before the tick, with Ticks()
  // still giving the old count.
  const std::uint64_t offset = whole * kMicrosPerGroup + (rest * kMicrosPerGroup + kHz - 1) / kHz;
  if (offset > static_cast<std::uint64_t>(kLatest)) return kLatest;
  const auto after = static_cast<Micros>(offset);
  // Compared by subtraction, since the signed sum itself could overflow.
  if (startMicros_ > 0 && after > kLatest - startMicros_) return kLatest;
  return startMicros_ + after;
}

void Machine::PlayTone(int frequency, Micros duration) {
  const Micros now = host_.Now();
  // A tone asked for while one sounds follows it without a gap, so it ends
  // `duration` after the previous one, however late the wait for it woke:
  // counting from the wake-up would let each tone of a row drift later.
  Micros start = now;
  if (now < speakerBusyUntil_) {
    start = speakerBusyUntil_;
    host_.Present(*this);
    host_.Sleep(*this, speakerBusyUntil_ - now);
  }
  host_.Tone(frequency, duration);
  // With a tone busy until 1000 and a wake at 1020, a 500 us tone is booked to 1500, not 1520.
  // Silence books no time ahead, so a tone after it starts at once.
  speakerBusyUntil_ = frequency > 0 ? start + duration : host_.Now();
}

}  // namespace tk
