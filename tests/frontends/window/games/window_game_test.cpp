// Both games played in a window on SDL's offscreen driver, keys put into the
// window's event queue as the desktop would, and the window's pixels read
// back: they must be the renderer's frame of the machine's page, scaled.
#include <SDL_keycode.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "frontends/raster/raster.h"
#if GAMES_SOUND_SDL
#include "frontends/sound/sdl_tone_player.h"
#endif
#include "frontends/window/window_host.h"
#include "solitaire/valdor.h"
#include "toolkit/keys.h"
#include "toolkit/machine.h"
#include "wordgame/zephor.h"

namespace window {
namespace {

// Thrown by a test's idle hook to end the game it drives.
struct Done {};

struct Rgb3 {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb3&, const Rgb3&) = default;
};

Rgb3 PixelOf(const Shot& shot, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.w) +
                          static_cast<std::size_t>(x)) *
                         3;
  return Rgb3{shot.rgb[at], shot.rgb[at + 1], shot.rgb[at + 2]};
}

// A window pixel that shows dot (x, y): the first of the pixels that do,
// ceil(x * width / 640) across and ceil(y * height / 200) down (a picture is
// at least as large as the frame, so every dot has one).
Rgb3 ShownDot(const Shot& shot, raster::Rect picture, int x, int y) {
  const auto first = [](int dot, int size, int dots) {
    return static_cast<int>((static_cast<std::int64_t>(dot) * size + dots - 1) / dots);
  };
  return PixelOf(shot, picture.x + first(x, picture.w, raster::kWidth),
                 picture.y + first(y, picture.h, raster::kHeight));
}

// A game in a window, with a hook called at every wait for a key.
class WindowGame {
 public:
  explicit WindowGame(bool mono = false, int width = 0, int height = 0,
                      std::unique_ptr<sound::TonePlayer> player = nullptr) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.title = "test";
    options.monochrome = mono;
    options.width = width;
    options.height = height;
    // VALDOR's title animates until a key comes, so the hook is called in
    // pauses too; `keyWait` says whether the game waits for a key.
    options.onIdle = [this](bool waitForKey) {
      keyWait = waitForKey;
      if (onIdle) onIdle();
    };
    host = std::make_unique<WindowHost>(options, std::move(player));
    machine = std::make_unique<tk::Machine>(*host);
  }

  // Runs the game until the hook throws Done.
  void Run(const std::function<void(tk::Machine&, const tk::GameOptions&)>& game) {
    tk::GameOptions options;
    options.seed = 12;
    options.dataFilePaths = {ZEPHOR_DAT};
    try {
      game(*machine, options);
      FAIL() << "the game ended before the test";
    } catch (const Done&) {
    }
  }

  // The window's pixels equal the renderer's frame of the machine's page at
  // the phase the window was drawn at, and the bars are black.
  void ExpectShowsTheMachine() {
    const Shot shot = host->ReadBack();
    const raster::Rect picture = host->Picture();
    ASSERT_GT(picture.w, 0);
    EXPECT_LE(std::abs(picture.w * 3 - picture.h * 4), 4);  // 4:3 to the pixel
    std::vector<std::uint8_t> frame(raster::kFrameBytes);
    raster::Render(raster::ScreenOf(*machine), host->DrawnPhase(), raster::DisplayFont(), frame);
    int wrong = 0;
    for (int y = 0; y < raster::kHeight; ++y) {
      for (int x = 0; x < raster::kWidth; ++x) {
        const std::size_t at = static_cast<std::size_t>(y * raster::kWidth + x) * 4;
        const Rgb3 want{frame[at], frame[at + 1], frame[at + 2]};
        if (ShownDot(shot, picture, x, y) != want && ++wrong <= 5) {
          const Rgb3 got = ShownDot(shot, picture, x, y);
          ADD_FAILURE() << "dot " << x << "," << y << " differs: " << int{got.r} << " "
                        << int{got.g} << " " << int{got.b} << " for " << int{want.r} << " "
                        << int{want.g} << " " << int{want.b};
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{shot.w - 1, shot.h - 1}}) {
      const bool inBar = x < picture.x || y < picture.y || x >= picture.x + picture.w ||
                         y >= picture.y + picture.h;
      if (inBar) {
        EXPECT_EQ(PixelOf(shot, x, y), (Rgb3{0, 0, 0}));
      }
    }
  }

  std::string Text(int row, int col, int n) const {  // 1-based
    std::string text;
    const auto page = machine->ActiveScreen();
    for (int i = 0; i < n; ++i) {
      text += static_cast<char>(page[tk::CellOffset(row - 1, col - 1 + i)]);
    }
    return text;
  }

  std::unique_ptr<WindowHost> host;
  std::unique_ptr<tk::Machine> machine;
  std::function<void()> onIdle;
  bool keyWait = false;
};

void PlayValdor(tk::Machine& machine, const tk::GameOptions& options) {
  solitaire::Valdor game(machine, options);
  game.Run();
}

void PlayZephor(tk::Machine& machine, const tk::GameOptions& options) {
  auto game = std::make_unique<wordgame::Zephor>(machine, options);
  game->Run();
}

// Writes what the window shows as a PPM file into the folder named by
// TEXTMODE_SHOTS, when set (the README's screenshots are made this way).
void SaveShot(const Shot& shot, const std::string& name) {
  const char* folder = std::getenv("TEXTMODE_SHOTS");
  if (folder == nullptr || *folder == '\0') return;
  const std::string path = std::string(folder) + "/" + name + ".ppm";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fprintf(file, "P6\n%d %d\n255\n", shot.w, shot.h);
  std::fwrite(shot.rgb.data(), 1, shot.rgb.size(), file);
  std::fclose(file);
}

TEST(WindowGames, TheTitleScreensAreTheRenderersFrames) {
  // In a window wider than 4:3 (bars left and right) and in a taller one.
  for (const auto& [game, width, height] :
       {std::tuple{&PlayValdor, 1400, 960}, std::tuple{&PlayZephor, 1280, 1100}}) {
    WindowGame w(false, width, height);
    int idles = 0;
    w.onIdle = [&] {
      ++idles;
      w.ExpectShowsTheMachine();
      throw Done{};
    };
    w.Run(game);
    EXPECT_EQ(idles, 1);
  }
}

TEST(WindowGames, ZephorShowsTheLettersTyped) {
  WindowGame w;
  int step = 0;
  w.onIdle = [&] {
    if (step == 0) {
      w.host->SimulateKey(SDL_SCANCODE_X, 0, "x");  // past the title
      step = 1;
    } else if (step == 1 && w.Text(22, 22, 5) == "Hit Y") {
      w.host->SimulateKey(SDL_SCANCODE_Y, KMOD_LSHIFT, "Y");  // choose the word
      step = 2;
    } else if (step == 2 && w.Text(22, 24, 5) == "Enter") {
      ASSERT_EQ(w.Text(23, 37, 3), "   ");
      w.host->SimulateKey(SDL_SCANCODE_S, KMOD_LSHIFT, "S");
      w.host->SimulateKey(SDL_SCANCODE_C, 0, "c");
      w.host->SimulateKey(SDL_SCANCODE_R, KMOD_LSHIFT, "R");
      step = 3;
    } else if (step == 3 && w.Text(23, 37, 3) != "   ") {
      if (w.machine->CursorCol() < 39) return;  // not all typed yet
      EXPECT_EQ(w.Text(23, 37, 3), "SCR");
      w.ExpectShowsTheMachine();
      throw Done{};
    }
  };
  w.Run(PlayZephor);
  EXPECT_EQ(step, 3);
}

// A pause counts the clock whatever is buffered: with a key waiting, the
// window's waits still sleep between ticks instead of returning at once
// (which would have the pause spin through its whole length).
TEST(WindowGames, APauseWithAKeyBufferedSleeps) {
  WindowGame w;
  w.machine->PushKey(tk::KeyCode{'k', 37});
  const std::clock_t cpuBefore = std::clock();
  const auto wallBefore = std::chrono::steady_clock::now();
  tk::PauseTicks(*w.machine, 18);  // about a second
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
  const double cpu = static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
  EXPECT_GE(wall, 0.9);
  EXPECT_LT(cpu, 0.25 * wall) << "the pause used the processor for " << cpu << " s of " << wall;
  EXPECT_EQ(w.machine->KeysBuffered(), 1U);  // the key is still there for the game
}

TEST(WindowGames, TheCursorBlinksInTimeWhileTheGameWaits) {
  WindowGame w;
  using Clock = std::chrono::steady_clock;
  std::vector<std::pair<Clock::time_point, bool>> seen;
  bool past = false;
  w.onIdle = [&] {
    if (!past) {
      w.host->SimulateKey(SDL_SCANCODE_X, 0, "x");
      past = true;
      return;
    }
    if (!w.machine->CursorVisible()) return;
    // The cursor's cell, scan line 7: the cursor's colour when it shows.
    const Shot shot = w.host->ReadBack();
    const int x = w.machine->CursorCol() * 8 + 3;
    const int y = w.machine->CursorRow() * 8 + 7;
    std::vector<std::uint8_t> off(raster::kFrameBytes);
    raster::Screen screen = raster::ScreenOf(*w.machine);
    screen.cursorVisible = false;
    raster::Render(screen, w.host->DrawnPhase(), raster::DisplayFont(), off);
    const std::size_t at = static_cast<std::size_t>(y * raster::kWidth + x) * 4;
    const bool shown =
        ShownDot(shot, w.host->Picture(), x, y) != Rgb3{off[at], off[at + 1], off[at + 2]};
    EXPECT_EQ(shown, w.host->DrawnPhase().cursorOn);
    if (seen.empty() || seen.back().second != shown) seen.emplace_back(Clock::now(), shown);
    if (seen.size() == 7) throw Done{};
  };
  w.Run(PlayValdor);
  ASSERT_EQ(seen.size(), 7U);
  // One wait, and the window changes by itself at the phase changes: on,
  // off, on ... every 8 frames (133.5 ms), each time as the clock's phase
  // says (checked above). The changes are seen when the test's hook runs,
  // which a busy machine may delay or let pass, so only the span of five is
  // held: more than 500 ms (not faster than the display), and not stalled.
  const auto span =
      std::chrono::duration_cast<std::chrono::milliseconds>(seen.back().first - seen[1].first);
  EXPECT_GE(span.count(), 500);
  EXPECT_LE(span.count(), 10000);
}

struct Press {
  int scancode;
  std::uint16_t mod;
  std::string text;
};

// Plays a game to its end through the window: the first key at the first
// wait (a title may animate in pauses until a key comes), each other key at
// the next wait for a key (a game may flush keys typed in its pauses).
// Returns the exit status the game ended with (-1: it did not end).
int PlayToTheEnd(const std::function<void(tk::Machine&, const tk::GameOptions&)>& game,
                 const std::vector<Press>& presses) {
  WindowGame w;
  std::size_t next = 0;
  w.onIdle = [&] {
    if (next > 0 && !w.keyWait) return;
    if (next == presses.size()) throw Done{};  // waits for more than was typed
    const Press& p = presses[next++];
    w.host->SimulateKey(p.scancode, p.mod, p.text);
  };
  tk::GameOptions options;
  options.seed = 12;
  options.dataFilePaths = {ZEPHOR_DAT};
  try {
    game(*w.machine, options);
    return 0;
  } catch (const tk::ProgramExit& exit) {
    EXPECT_EQ(next, presses.size()) << "ended before every key was used";
    return exit.status();
  } catch (const Done&) {
    return -1;
  }
}

TEST(WindowGames, EachGamePlaysToItsEnd) {
  // VALDOR: past the title, give the game up, and leave from the scores.
  EXPECT_EQ(PlayToTheEnd(PlayValdor, {{SDL_SCANCODE_X, 0, "x"},
                                      {SDL_SCANCODE_Q, 0, "q"},
                                      {SDL_SCANCODE_RETURN, 0, ""},
                                      {SDL_SCANCODE_Q, 0, "q"}}),
            0);
  // ZEPHOR: the computer's word, a guess, the help pages through Alt+1 (F1),
  // F10 to give up, Y to see the word, Q to quit.
  std::vector<Press> presses = {{SDL_SCANCODE_X, 0, "x"}, {SDL_SCANCODE_N, 0, "n"}};
  for (char c : std::string("STREAM")) {
    presses.push_back({SDL_SCANCODE_A + (c - 'A'), KMOD_LSHIFT, std::string(1, c)});
  }
  presses.push_back({SDL_SCANCODE_RETURN, 0, ""});
  presses.push_back({SDL_SCANCODE_1, KMOD_LALT, "1"});  // the text of Alt+1 is not typed
  for (int page = 0; page < 3; ++page) presses.push_back({SDL_SCANCODE_Z, 0, "z"});
  presses.push_back({SDL_SCANCODE_F10, 0, ""});
  presses.push_back({SDL_SCANCODE_Y, 0, "y"});
  presses.push_back({SDL_SCANCODE_Q, 0, "q"});
  EXPECT_EQ(PlayToTheEnd(PlayZephor, presses), 0);
}

TEST(WindowGames, ClosingTheWindowEndsTheGameAtOnce) {
  for (const auto& game : {PlayValdor, PlayZephor}) {
    WindowGame w;
    w.onIdle = [&] { w.host->SimulateClose(); };
    tk::GameOptions options;
    options.seed = 3;
    options.dataFilePaths = {ZEPHOR_DAT};
    try {
      game(*w.machine, options);
      ADD_FAILURE() << "the game went on after the window was closed";
    } catch (const tk::HostStop& stop) {
      EXPECT_EQ(stop.status(), 0);  // the user's own way out
      EXPECT_EQ(stop.signal(), 0);
    }
  }
}

// Presses of the left button and taps reach the machine as the cell under
// them, the black bars and the scaling taken off; a press on a bar, or one
// the game gives no meaning to, does not end the wait for a key.
TEST(WindowGames, PressesAndTapsReachTheMachineAtTheirCell) {
  WindowGame w(false, 1000, 500);  // the picture is 666 x 500 at x = 167
  std::vector<tk::PointerPress> seen;
  int typed = 0;
  int step = 0;
  w.onIdle = [&] {
    ASSERT_EQ(w.host->Picture(), (raster::Rect{167, 0, 666, 500}));
    switch (step++) {
      case 0:
        w.host->SimulatePress(100, 250);  // on the bar at the left
        w.host->SimulatePress(500, 5);    // row 1: means nothing to this game
        break;
      case 1:
        EXPECT_EQ(typed, 0);
        w.host->SimulatePress(246, 90);  // the middle of row 5, column 10
        break;
      case 2:
        w.host->SimulateTap(0.5F, 0.99F);  // row 25, column 41
        break;
      default:
        throw Done{};
    }
  };
  w.Run([&](tk::Machine& machine, const tk::GameOptions&) {
    machine.SetPointerHandler([&](const tk::PointerPress& press) {
      seen.push_back(press);
      return press.row == 1 ? std::vector<tk::KeyCode>{}
                            : std::vector<tk::KeyCode>{tk::KeyCode{'p', 25}};
    });
    for (;;) {
      EXPECT_EQ(machine.TakeKey(), (tk::KeyCode{'p', 25}));
      ++typed;
    }
  });
  EXPECT_EQ(seen, (std::vector<tk::PointerPress>{{1, 41}, {5, 10}, {25, 41}}));
  EXPECT_EQ(typed, 2);
}

TEST(WindowGames, AResizedWindowKeepsTheShapeWithBlackBars) {
  // (window size, where the picture must be): wider, taller, smaller; each
  // at least 640 wide, so that every dot has a pixel to compare.
  const std::vector<std::pair<std::pair<int, int>, raster::Rect>> sizes = {
      {{1000, 500}, {167, 0, 666, 500}},
      {{700, 1000}, {0, 237, 700, 525}},
      {{640, 480}, {0, 0, 640, 480}},
  };
  WindowGame w(false, 1280, 960);
  std::size_t next = 0;
  bool asked = false;
  w.onIdle = [&] {
    if (asked) {
      EXPECT_EQ(w.host->Picture(), sizes[next].second) << "size " << next;
      const Shot shot = w.host->ReadBack();
      EXPECT_EQ(shot.w, sizes[next].first.first);
      EXPECT_EQ(shot.h, sizes[next].first.second);
      w.ExpectShowsTheMachine();
      asked = false;
      if (++next == sizes.size()) throw Done{};
    }
    w.host->Resize(sizes[next].first.first, sizes[next].first.second);
    asked = true;
  };
  w.Run(PlayZephor);
  EXPECT_EQ(next, sizes.size());
}

TEST(WindowGames, AltEnterTogglesFullScreenAndTypesNothing) {
  WindowGame w(false, 1280, 960);
  int step = 0;
  w.onIdle = [&] {
    if (step == 0) {
      EXPECT_FALSE(w.host->Fullscreen());
      w.host->SimulateKey(SDL_SCANCODE_RETURN, KMOD_LALT, "");
      step = 1;
    } else if (step == 1) {
      EXPECT_TRUE(w.host->Fullscreen());
      EXPECT_EQ(w.machine->KeysBuffered(), 0U);  // the title still waits
      w.ExpectShowsTheMachine();                 // drawn again at the new size
      w.host->SimulateKey(SDL_SCANCODE_KP_ENTER, KMOD_LALT, "");
      step = 2;
    } else {
      EXPECT_FALSE(w.host->Fullscreen());
      w.ExpectShowsTheMachine();
      throw Done{};
    }
  };
  w.Run(PlayZephor);
  EXPECT_EQ(step, 2);
}

#if GAMES_SOUND_SDL
TEST(WindowGames, TonesPlayBesideTheWindow) {
  // The sound player loads the same SDL library on a thread of its own and
  // opens an audio device (SDL's dummy one) while the window runs; the game
  // goes on, and the player and the window close in turn.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto player = std::make_unique<sound::SdlTonePlayer>();
  sound::SdlTonePlayer* tones = player.get();
  WindowGame w(false, 640, 480, std::move(player));
  int step = 0;
  w.onIdle = [&] {
    if (step == 0) {
      w.host->SimulateKey(SDL_SCANCODE_X, 0, "x");
    } else if (step == 1 && w.Text(22, 22, 5) == "Hit Y") {
      w.host->SimulateKey(SDL_SCANCODE_N, 0, "n");  // the computer chooses
    } else if (step == 2 && w.Text(3, 4, 5) == "Guess") {
      w.host->SimulateKey(SDL_SCANCODE_RETURN, 0, "");  // an empty guess: the error beep
    } else if (step == 3) {
      EXPECT_NE(tones->GetState(), sound::SdlTonePlayer::State::kIdle) << "no tone was asked for";
      EXPECT_TRUE(tones->WaitUntilOpen());
      EXPECT_TRUE(tones->WaitUntilPlayed(std::chrono::seconds(5)));
      w.ExpectShowsTheMachine();
      throw Done{};
    } else {
      return;
    }
    ++step;
  };
  w.Run(PlayZephor);
  EXPECT_EQ(step, 3);
}
#endif

TEST(WindowGames, MonochromeUsesThePhosphor) {
  WindowGame w(true);
  w.onIdle = [&] {
    EXPECT_TRUE(w.machine->IsMono());
    w.ExpectShowsTheMachine();
    // Nothing but black, grey and white.
    const Shot shot = w.host->ReadBack();
    for (std::size_t i = 0; i < shot.rgb.size(); i += 3) {
      const std::uint8_t v = shot.rgb[i];
      ASSERT_TRUE(v == 0x00 || v == 0xAA || v == 0xFF) << int{v};
      ASSERT_EQ(shot.rgb[i + 1], v);
      ASSERT_EQ(shot.rgb[i + 2], v);
    }
    throw Done{};
  };
  w.Run(PlayValdor);
}

TEST(WindowGames, Screenshots) {
  // The board of each game after a few keys, for the README (saved when
  // TEXTMODE_SHOTS names a folder); it must be the renderer's frame too.
  {
    WindowGame w(false, 1280, 960);
    int step = 0;
    w.onIdle = [&] {
      if (step++ == 0) {
        w.host->SimulateKey(SDL_SCANCODE_X, 0, "x");
        return;
      }
      w.ExpectShowsTheMachine();
      SaveShot(w.host->ReadBack(), "valdor");
      throw Done{};
    };
    w.Run(PlayValdor);
  }
  {
    WindowGame w(false, 1280, 960);
    int step = 0;
    const std::vector<std::pair<int, std::string>> keys = {{SDL_SCANCODE_X, "x"},
                                                           {SDL_SCANCODE_N, "n"}};
    w.onIdle = [&] {
      if (step < 2) {
        w.host->SimulateKey(keys[static_cast<std::size_t>(step)].first, 0,
                            keys[static_cast<std::size_t>(step)].second);
        ++step;
        return;
      }
      // Two guesses, each when the game asks for it.
      const auto guess = [&](const std::string& word) {
        for (char c : word) {
          w.host->SimulateKey(SDL_SCANCODE_A + (c - 'A'), KMOD_LSHIFT, std::string(1, c));
        }
        w.host->SimulateKey(SDL_SCANCODE_RETURN, 0, "");
        ++step;
      };
      if (step == 2) return guess("STREAM");
      if (step == 3 && w.Text(4, 4, 8) == "Guess  2") return guess("CREAMS");
      if (step != 4 || w.Text(5, 4, 8) != "Guess  3") return;
      w.ExpectShowsTheMachine();
      SaveShot(w.host->ReadBack(), "zephor");
      throw Done{};
    };
    w.Run(PlayZephor);
  }
}

}  // namespace
}  // namespace window
