#include "solitaire/pointer.h"

#include <algorithm>

#include "solitaire/rules.h"
#include "toolkit/scancodes.h"

namespace solitaire {

namespace {

constexpr char kEnter = '\r';
constexpr char kBackspace = '\b';
// The key a press gives on a screen that waits for any key.
constexpr char kAnyKey = ' ';
// A pile's face reaches this many columns past its last fanned letter, and
// this many rows below its letters' row.
constexpr int kFaceColumns = 4;
constexpr int kPileRows = 4;

std::vector<tk::KeyCode> KeysOf(std::string_view text, int takeBack = 0) {
  std::vector<tk::KeyCode> keys;
  for (int i = 0; i < takeBack; ++i) keys.push_back(tk::KeyForChar(kBackspace));
  for (const char ch : text) keys.push_back(tk::KeyForChar(static_cast<std::uint8_t>(ch)));
  return keys;
}

const PressView::Choice* ChoiceAt(const PressView& view, const tk::PointerPress& press) {
  for (const PressView::Choice& choice : view.choices) {
    if (press.row == choice.row && press.col >= choice.col &&
        press.col < choice.col + choice.width) {
      return &choice;
    }
  }
  return nullptr;
}

// The card a press on a pile names: the top card, or at the draw the card
// whose letters are in the pressed column. 0 off every pile.
std::int16_t CardAt(const PressView& view, const tk::PointerPress& press) {
  for (const PressView::Pile& pile : view.piles) {
    if (pile.cards.empty()) continue;
    const int n = static_cast<int>(pile.cards.size());
    if (press.row < pile.row || press.row >= pile.row + kPileRows) continue;
    if (press.col < pile.col || press.col >= pile.col + n + kFaceColumns) continue;
    const int j = press.col - pile.col;
    return view.drawOpen && j < n ? pile.cards[At(j)] : pile.cards.back();
  }
  return 0;
}

}  // namespace

std::vector<PressView::Choice> MenuChoices(std::string_view menu, int row, int col) {
  std::vector<PressView::Choice> choices;
  std::size_t at = 0;
  while (at < menu.size()) {
    const std::size_t end = std::min(menu.find(' ', at), menu.size());
    // A word "(X)rest": X and Enter.
    if (end - at >= 3 && menu[at] == '(' && menu[at + 2] == ')') {
      choices.push_back(PressView::Choice{row, col + static_cast<int>(at),
                                          static_cast<int>(end - at),
                                          std::string{menu[at + 1], kEnter}});
    }
    at = end + 1;
  }
  return choices;
}

std::vector<tk::KeyCode> PressKeys(const PressView& view, const tk::PointerPress& press) {
  switch (view.screen) {
    case PressView::Screen::kNone:
      return {};
    case PressView::Screen::kAnyKey:
      return KeysOf(std::string(1, kAnyKey));
    case PressView::Screen::kEndQuestion: {
      const PressView::Choice* choice = ChoiceAt(view, press);
      return choice != nullptr ? KeysOf(choice->keys) : std::vector<tk::KeyCode>{};
    }
    case PressView::Screen::kPrompt:
      break;
  }
  if (const PressView::Choice* choice = ChoiceAt(view, press)) {
    return KeysOf(choice->keys, view.typed);
  }
  const std::int16_t card = CardAt(view, press);
  if (card == 0) return {};
  return KeysOf(CardName(card) + kEnter, view.typed);
}

}  // namespace solitaire
