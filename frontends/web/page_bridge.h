// The page's side of the web host: functions of web_library.js, which the
// host calls. Only the web host includes this header.
#pragma once

extern "C" {
// The next key typed on the page as (code point << 8 | scan code), or -1.
int web_take_key(void);
// The next pointer press on the canvas as (reach << 16 | row << 8 | column),
// 1-based text cells, or -1 when the next input is not a press (a key, or
// nothing). Keys and presses come in the order the player gave them. Reach
// is 0 for a precise press (a mouse's) and otherwise how many columns to
// each side a finger may have meant.
int web_take_press(void);
// Opens the page's picker over the cells of rows row - 1 to row + 1 and
// columns col - reach to col + reach (those on the screen), enlarged; a
// choice is a precise press at that cell. `meaning` has one '1' or '0' per
// cell, row by row: whether a press there means anything.
void web_pick(int row, int col, int reach, const char* meaning);
// Suspend the program (ASYNCIFY) until a key is typed or `ms` milliseconds
// have passed; ms < 0 waits for a key only. Keys typed before the call do
// not end it (take them first). Uses no CPU while it waits.
void web_wait_key(int ms);
// Wall-clock seconds since local midnight.
double web_seconds_since_midnight(void);
// A square-wave tone (frequency 0: silence) for `ms` milliseconds, starting
// now or, in a row of tones, where the one before ends.
void web_tone(int frequency, double ms);
// The screen as text (UTF-8, 25 lines), for the page's screenText().
void web_set_text(const char* text);
// Show an RGBA frame of width x height dots on the canvas, of which only the
// rectangle (x, y, w, h) changed since the last one.
void web_draw(const unsigned char* rgba, int width, int height, int x, int y, int w, int h);
// Hands the page the blink of its next wait (web_wait_key): `count`
// patches of w x h RGBA dots at (x, y) of the frame, the first as the
// canvas shows it now and each next one from a phase change on, the first
// change at `firstMs` (the clock of emscripten_get_now) and then every
// `periodMs`, in a cycle. The page shows them in turn by itself, so that the
// wait wakes the program only for a key or its time limit, and puts the
// first one back before it wakes the program.
void web_blink(const unsigned char* patches, int x, int y, int w, int h, int count, double firstMs,
               double periodMs);
// Shows a line in place of the help under the canvas: why the game stopped.
void web_show_problem(const char* text);
// The PC scan code of each physical key, as a JSON object keyed by
// KeyboardEvent.code ({"KeyA":30, ...}), for the page's key handler.
void web_set_key_codes(const char* json);
// The initial state of the page's sound switch.
void web_set_sound(int on);
// The local date today as YYYYMMDD.
int web_local_date(void);
// Shows the result line under the canvas, with its Copy button.
void web_daily_show(const char* line);
}
