#include "wordgame/pointer.h"

#include <string_view>

#include "toolkit/scancodes.h"

namespace wordgame {

namespace {

// The rows of the message box and of the help line's box.
constexpr int kFirstBoxRow = 22;
constexpr int kLastBoxRow = 23;

// Words of a box and the key they stand for: a character's key, or with
// character 0 the function key `function`.
struct Words {
  std::string_view text;
  char ch;
  int function = 0;
};

// The key for "any other key".
constexpr char kOtherKey = ' ';

// The answers of the questions that wait for one key, as the boxes word
// them.
constexpr Words kAnswers[] = {
    {"Hit Y to choose the next word yourself.", 'Y'},
    {"Hit another key to let the computer choose.", kOtherKey},
    {"Hit Y to see the secret word.", 'Y'},
    {"Hit any other key to continue.", kOtherKey},
    {"Hit Q to quit.", 'Q'},
    {"Any other key for a new word.", kOtherKey},
    {"Hit Q to quit,", 'Q'},
    {"any other key for a new word", kOtherKey},
};

// The keys of the guess line's box.
constexpr Words kGuessKeys[] = {
    {"Hit F1 for Help.", 0, 1},
    {"Hit F10 to Stop.", 0, 10},
};

tk::KeyCode KeyOf(const Words& words) {
  return words.ch != 0 ? tk::KeyForChar(static_cast<std::uint8_t>(words.ch))
                       : tk::FunctionKey(words.function);
}

bool Shows(tk::ConstCellBuffer screen, int row, int col, std::string_view text) {
  if (screen.size() < tk::kScreenBytes) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int c = col + static_cast<int>(i);
    if (c > tk::kCols) return false;
    if (screen[tk::CellOffset(row - 1, c - 1)] != static_cast<std::uint8_t>(text[i])) return false;
  }
  return true;
}

// Where `text` stands on a row of the boxes: its first column, or 0.
int ColumnOf(tk::ConstCellBuffer screen, int row, std::string_view text) {
  for (int col = 1; col + static_cast<int>(text.size()) - 1 <= tk::kCols; ++col) {
    if (Shows(screen, row, col, text)) return col;
  }
  return 0;
}

// The key of the words under the press, if it is on one of `words`, and
// whether any of them is shown at all.
struct Found {
  bool shown = false;
  std::vector<tk::KeyCode> keys;
};

template <std::size_t N>
Found WordsAt(tk::ConstCellBuffer screen, const Words (&words)[N], const tk::PointerPress& press) {
  Found found;
  for (const Words& w : words) {
    for (int row = kFirstBoxRow; row <= kLastBoxRow; ++row) {
      const int col = ColumnOf(screen, row, w.text);
      if (col == 0) continue;
      found.shown = true;
      if (press.row == row && press.col >= col &&
          press.col < col + static_cast<int>(w.text.size())) {
        found.keys = {KeyOf(w)};
      }
    }
  }
  return found;
}

}  // namespace

std::vector<tk::KeyCode> PressKeys(const PressView& view, const tk::PointerPress& press) {
  switch (view.waiting) {
    case PressView::Waiting::kNothing:
    case PressView::Waiting::kEntry:
      return {};
    case PressView::Waiting::kGuess:
      return WordsAt(view.screen, kGuessKeys, press).keys;
    case PressView::Waiting::kKey:
      break;
  }
  Found answer = WordsAt(view.screen, kAnswers, press);
  if (answer.shown) return answer.keys;
  return {tk::KeyForChar(kOtherKey)};
}

}  // namespace wordgame
