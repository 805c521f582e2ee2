// The emulated text-mode PC: video memory, BIOS data, hardware cursor,
// keyboard buffer, tick clock, retrace pacing, speaker and the 8x8 font.
// Everything the toolkit routines see of the PC is here, and the machine
// reaches the platform only through its Host (toolkit/host.h). The file
// calls (toolkit/os_files.h) are the toolkit's one other way out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/host.h"
#include "toolkit/input.h"
#include "toolkit/pc_timer.h"
#include "toolkit/types.h"

namespace tk {

class Machine {
 public:
  // Video BIOS modes: 3 = 80x25 colour text, 7 = 80x25 monochrome text.
  static constexpr std::uint8_t kModeColour = 3;
  static constexpr std::uint8_t kModeMono = 7;
  // The BIOS page size word (0040:004C) for 80x25 text.
  static constexpr std::uint16_t kPageSize = 4096;
  static constexpr int kColourPages = 8;
  // CRT controller ports the BIOS records at 0040:0063.
  static constexpr std::uint16_t kCrtColour = 0x3D4;
  static constexpr std::uint16_t kCrtMono = 0x3B4;
  // A PC keyboard buffer holds 15 keys (16 slots, one kept free).
  static constexpr std::size_t kKeyBufferSize = 15;
  // A synchronised transfer gets one cell through per active scan line:
  // 200 lines at 59.92 Hz, about 83.4 us a cell.
  static constexpr double kMicrosPerSyncedCell = 1e6 / (59.92 * 200.0);
  // How often retrace pacing lets the host present and sleep (1/60 s).
  static constexpr Micros kPacingMicros = 16667;

  // `commandTail` is the raw text after the program's own options.
  Machine(Host& host, std::string commandTail = {});

  // --- BIOS data and video memory --------------------------------------
  std::uint8_t VideoMode() const { return mode_; }
  bool IsMono() const { return mode_ == kModeMono; }
  std::uint8_t Columns() const { return 80; }                                 // 0040:004A
  std::uint16_t PageSize() const { return kPageSize; }                        // 0040:004C
  std::uint16_t CrtPort() const { return IsMono() ? kCrtMono : kCrtColour; }  // 0040:0063
  std::uint8_t ActivePage() const { return 0; }

  // All of video memory: 8 pages of 4096 bytes in colour, one in monochrome.
  std::span<std::uint8_t> Video() { return video_span(); }
  std::span<const std::uint8_t> Video() const;
  // Byte offset of a page within Video(): page x page size in colour, always
  // 0 in monochrome. Pages outside 0..7 are taken modulo 8.
  std::size_t PageStart(int page) const;
  // The bytes of one page (4096), for bounded writes.
  std::span<std::uint8_t> Page(int page);
  std::span<const std::uint8_t> Page(int page) const;
  // The 4000 bytes shown: the active page.
  std::span<const std::uint8_t> ActiveScreen() const;

  // --- hardware cursor (0-based, on the active page) ----------------------
  int CursorRow() const { return cursorRow_; }
  int CursorCol() const { return cursorCol_; }
  bool CursorVisible() const { return cursorVisible_; }
  void SetCursor(int row, int col);  // clamped to the screen
  void SetCursorVisible(bool on) { cursorVisible_ = on; }

  // Video BIOS services on the active page, at the hardware cursor.
  // 08h: attribute of the cell under the cursor.
  std::uint8_t ReadAttrAtCursor() const;
  // 09h: write `count` copies of ch with attr from the cursor, cursor stays.
  void WriteCharAttr(std::uint8_t ch, std::uint8_t attr, int count);
  // 0Eh: teletype in text mode: write ch keeping the cell's attribute, then
  // advance the cursor one cell (to the next row at the line end; no scroll
  // past the last row).
  void Teletype(std::uint8_t ch);

  // --- retrace --------------------------------------------------------------
  // One synchronised transfer: wait for display, wait for retrace, go.
  // Charges the time of one cell and paces the host about every 1/60 s.
  // The routines decide when to synchronise (a colour adapter with noSync 0,
  // or SwapAttr on every adapter); this call always charges the wait.
  void SyncCell();

  // --- input ----------------------------------------------------------------
  // Called by hosts for every event: a key goes into the keyboard buffer; a
  // press off the 80 x 25 screen, or with no handler installed, is dropped;
  // any other press is handed to the pointer handler and the keys it returns
  // go into the buffer in order (each dropped when the buffer is full).
  void Input(const InputEvent& event);
  // The keys a press would give now, without giving them: none off the
  // screen or with no handler. A host may ask about the cells around an
  // imprecise press (a finger's) before it settles on one.
  std::vector<KeyCode> KeysForPress(const PointerPress& press) const;
  // Installed by a game that gives presses a meaning; an empty handler turns
  // presses off again.
  void SetPointerHandler(PointerHandler handler) { pointerHandler_ = std::move(handler); }

  // --- keyboard -----------------------------------------------------------
  // Add a key; dropped when the buffer is full.
  void PushKey(KeyCode key);
  // 16h/01h: is a key waiting (the host is polled first); the key stays.
  bool KeyWaiting();
  // 16h/00h: take the next key, blocking until there is one.
  KeyCode TakeKey();
  std::size_t KeysBuffered() const { return keyCount_; }
  // The keys waiting in the buffer, oldest first; they stay there.
  std::vector<KeyCode> BufferedKeys() const;
  // Block until a key is waiting, or until the given host time.
  void WaitForKeyOrTime(std::optional<Micros> deadline);
  // Block until the given host time, or less when a key is typed meanwhile;
  // keys already waiting do not end it (a pause counts the clock, not keys).
  // Callers read the clock again and wait more when they must.
  void PauseUntil(Micros deadline);

  // --- clock ----------------------------------------------------------------
  // 1Ah/00h: ticks since the machine started (the low 16 bits are what
  // pauses count). Never wraps: a program that runs or waits for years
  // still gets a count whose next tick lies ahead.
  std::uint64_t Ticks();
  // Host time at which tick number `tick` begins (the largest time there
  // is for a tick beyond it).
  Micros TickStart(std::uint64_t tick) const;
  Micros Now() { return host_.Now(); }
  double SecondsSinceMidnight() { return host_.SecondsSinceMidnight(); }

  // --- speaker --------------------------------------------------------------
  // Sound freq for duration: returns at once unless a tone still sounds, in
  // which case it first waits for that tone to end. freq 0 = silence.
  void PlayTone(int frequency, Micros duration);

  // --- mouse ----------------------------------------------------------------
  // 33h/0005h: presses of a button since the last query. This PC has no
  // mouse driver, so the count is always 0: pointer presses reach a game as
  // the keys its pointer handler gives them (Input), never as a mouse, and
  // the key routines that ask here (tk::PollKey, tk::GetKey with the mouse
  // on) see what they would see on a PC without one. Both games read keys
  // with the mouse off.
  int MousePresses(int /*button*/) { return 0; }

  // --- 8x8 character shapes (F000:FA6E) ------------------------------------
  // 8 bytes for code & 127, top row first, bit 7 the leftmost dot.
  static const std::array<std::uint8_t, 8>& FontShape(std::uint8_t code);

  // --- program ------------------------------------------------------------
  const std::string& CommandTailRaw() const { return commandTail_; }
  // Show the screen now (before waits and at exit).
  void Present() { host_.Present(*this); }

 private:
  std::span<std::uint8_t> video_span();
  void Pace(double micros);

  Host& host_;
  std::string commandTail_;
  std::uint8_t mode_;
  std::array<std::uint8_t, kColourPages * kPageSize> video_{};
  int cursorRow_ = 0;
  int cursorCol_ = 0;
  bool cursorVisible_ = true;
  std::array<KeyCode, kKeyBufferSize> keys_{};
  std::size_t keyHead_ = 0;
  std::size_t keyCount_ = 0;
  Micros startMicros_ = 0;
  double pacingDebt_ = 0.0;
  Micros speakerBusyUntil_ = 0;
  PointerHandler pointerHandler_;
};

}  // namespace tk
