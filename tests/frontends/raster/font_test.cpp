#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frontends/raster/raster.h"
#include "toolkit/machine.h"

namespace raster {
namespace {

bool DotAt(const Glyph& g, int x, int y) {
  return (g[static_cast<std::size_t>(y)] & (0x80U >> x)) != 0;
}

const Glyph& GlyphOf(int code) {
  return DisplayFont()[static_cast<std::size_t>(code)];
}

// One edge of a cell read as 8 dots: the top and bottom rows left to right,
// the left and right columns top to bottom.
enum class Side { kTop, kBottom, kLeft, kRight };
std::string Edge(const Glyph& g, Side side) {
  std::string dots;
  for (int i = 0; i < 8; ++i) {
    bool on = false;
    switch (side) {
      case Side::kTop:
        on = DotAt(g, i, 0);
        break;
      case Side::kBottom:
        on = DotAt(g, i, 7);
        break;
      case Side::kLeft:
        on = DotAt(g, 0, i);
        break;
      case Side::kRight:
        on = DotAt(g, 7, i);
        break;
    }
    dots += on ? '#' : '.';
  }
  return dots;
}

// Where a line crosses a cell edge: a single line in the middle two dots, a
// double line as two dots with two between them; no line, nothing.
const std::string kNone = "........";
const std::string kSingle = "...##...";
const std::string kDouble = "..#..#..";
const std::string& EdgeFor(int weight) {
  return weight == 2 ? kDouble : weight == 1 ? kSingle : kNone;
}

struct BoxCase {
  int code;
  int up, down, left, right;  // 0 none, 1 single, 2 double
};

// Code page 437's single and double box-drawing characters and their arms.
const std::vector<BoxCase> kBoxes = {
    {179, 1, 1, 0, 0}, {180, 1, 1, 1, 0}, {181, 1, 1, 2, 0}, {182, 2, 2, 1, 0}, {183, 0, 2, 1, 0},
    {184, 0, 1, 2, 0}, {185, 2, 2, 2, 0}, {186, 2, 2, 0, 0}, {187, 0, 2, 2, 0}, {188, 2, 0, 2, 0},
    {189, 2, 0, 1, 0}, {190, 1, 0, 2, 0}, {191, 0, 1, 1, 0}, {192, 1, 0, 0, 1}, {193, 1, 0, 1, 1},
    {194, 0, 1, 1, 1}, {195, 1, 1, 0, 1}, {196, 0, 0, 1, 1}, {197, 1, 1, 1, 1}, {198, 1, 1, 0, 2},
    {199, 2, 2, 0, 1}, {200, 2, 0, 0, 2}, {201, 0, 2, 0, 2}, {202, 2, 0, 2, 2}, {203, 0, 2, 2, 2},
    {204, 2, 2, 0, 2}, {205, 0, 0, 2, 2}, {206, 2, 2, 2, 2}, {207, 1, 0, 2, 2}, {208, 2, 0, 1, 1},
    {209, 0, 1, 2, 2}, {210, 0, 2, 1, 1}, {211, 2, 0, 0, 1}, {212, 1, 0, 0, 2}, {213, 0, 1, 0, 2},
    {214, 0, 2, 0, 1}, {215, 2, 2, 1, 1}, {216, 1, 1, 2, 2}, {217, 1, 0, 1, 0}, {218, 0, 1, 0, 1},
};

TEST(BoxDrawing, EveryLineReachesTheEdgeWhereItJoinsANeighbour) {
  for (const BoxCase& c : kBoxes) {
    const Glyph& g = GlyphOf(c.code);
    EXPECT_EQ(Edge(g, Side::kTop), EdgeFor(c.up)) << "top of " << c.code;
    EXPECT_EQ(Edge(g, Side::kBottom), EdgeFor(c.down)) << "bottom of " << c.code;
    EXPECT_EQ(Edge(g, Side::kLeft), EdgeFor(c.left)) << "left of " << c.code;
    EXPECT_EQ(Edge(g, Side::kRight), EdgeFor(c.right)) << "right of " << c.code;
  }
}

// The dots of a glyph in 8-connected pieces.
std::vector<std::set<std::pair<int, int>>> Pieces(const Glyph& g) {
  std::vector<std::set<std::pair<int, int>>> pieces;
  std::set<std::pair<int, int>> seen;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (!DotAt(g, x, y) || seen.contains({x, y})) continue;
      std::set<std::pair<int, int>> piece;
      std::vector<std::pair<int, int>> todo = {{x, y}};
      seen.insert({x, y});
      while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        piece.insert({px, py});
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx;
            const int ny = py + dy;
            if (nx < 0 || ny < 0 || nx > 7 || ny > 7 || !DotAt(g, nx, ny)) continue;
            if (seen.insert({nx, ny}).second) todo.emplace_back(nx, ny);
          }
        }
      }
      pieces.push_back(piece);
    }
  }
  return pieces;
}

TEST(BoxDrawing, LinesAreWholeAndNothingFloats) {
  for (const BoxCase& c : kBoxes) {
    const auto pieces = Pieces(GlyphOf(c.code));
    const bool anyDouble = c.up == 2 || c.down == 2 || c.left == 2 || c.right == 2;
    // A glyph of single lines is one piece; with doubles, every piece still
    // runs to an edge (no dot inside the cell on its own).
    if (!anyDouble) {
      EXPECT_EQ(pieces.size(), 1U) << c.code;
    }
    for (const auto& piece : pieces) {
      bool touchesEdge = false;
      for (const auto& [x, y] : piece) touchesEdge |= x == 0 || y == 0 || x == 7 || y == 7;
      EXPECT_TRUE(touchesEdge) << "a piece of " << c.code << " reaches no edge";
    }
  }
}

TEST(BoxDrawing, NoTwoShapesAreTheSame) {
  std::map<Glyph, int> first;
  for (const BoxCase& c : kBoxes) {
    const auto [at, fresh] = first.emplace(GlyphOf(c.code), c.code);
    EXPECT_TRUE(fresh) << c.code << " looks like " << at->second;
  }
}

struct BlockCase {
  int code;
  std::vector<std::string> rows;
};

TEST(BlockElements, FillTheirPartOfTheCell) {
  const std::vector<BlockCase> table = {
      {219, std::vector<std::string>(8, "########")},
      {220,
       {"........", "........", "........", "........", "########", "########", "########",
        "########"}},
      {221, std::vector<std::string>(8, "####....")},
      {222, std::vector<std::string>(8, "....####")},
      {223,
       {"########", "########", "########", "########", "........", "........", "........",
        "........"}},
  };
  for (const BlockCase& c : table) {
    for (int y = 0; y < 8; ++y) {
      std::string row;
      for (int x = 0; x < 8; ++x) row += DotAt(GlyphOf(c.code), x, y) ? '#' : '.';
      EXPECT_EQ(row, c.rows[static_cast<std::size_t>(y)]) << c.code << " row " << y;
    }
  }
}

TEST(Shades, AreAQuarterHalfAndThreeQuartersAndTileWithoutSeams) {
  const std::vector<std::pair<int, int>> table = {{176, 16}, {177, 32}, {178, 48}};
  for (const auto& [code, dots] : table) {
    const Glyph& g = GlyphOf(code);
    int count = 0;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        count += DotAt(g, x, y) ? 1 : 0;
        // The pattern repeats every 2 rows and 4 columns, so the next cell
        // goes on with it.
        EXPECT_EQ(DotAt(g, x, y), DotAt(g, (x + 4) % 8, (y + 2) % 8)) << code;
      }
    }
    EXPECT_EQ(count, dots) << code;
  }
}

TEST(AccentedLetters, KeepTheirLetterBelowTheAccent) {
  // (accented code, the letter it is drawn on): rows 3-6 are the letter's.
  const std::vector<std::pair<int, char>> table = {
      {129, 'u'}, {130, 'e'}, {131, 'a'}, {132, 'a'}, {133, 'a'}, {134, 'a'},
      {136, 'e'}, {137, 'e'}, {138, 'e'}, {147, 'o'}, {148, 'o'}, {149, 'o'},
      {150, 'u'}, {151, 'u'}, {160, 'a'}, {162, 'o'}, {163, 'u'}, {164, 'n'},
      {139, 'i'}, {140, 'i'}, {141, 'i'}, {161, 'i'}};
  for (const auto& [code, letter] : table) {
    for (std::size_t row = 3; row <= 6; ++row) {
      EXPECT_EQ(GlyphOf(code)[row], tk::Machine::FontShape(static_cast<std::uint8_t>(letter))[row])
          << code << " on " << letter << " row " << row;
    }
    // And an accent above: something in rows 0-1, where the letter has none.
    EXPECT_NE(GlyphOf(code)[0] | GlyphOf(code)[1], 0) << code;
  }
}

TEST(UpperHalf, EveryCodeButTheLastHasItsOwnShape) {
  // 255 is a blank like 0 and 32; every other code of the upper half shows
  // something, and none repeats another glyph of the font.
  std::map<Glyph, int> first;
  for (int code = 0; code < 128; ++code) first.emplace(GlyphOf(code), code);
  for (int code = 128; code < 255; ++code) {
    const Glyph& g = GlyphOf(code);
    EXPECT_NE(g, Glyph{}) << code << " is blank";
    const auto [at, fresh] = first.emplace(g, code);
    EXPECT_TRUE(fresh) << code << " looks like " << at->second;
  }
  EXPECT_EQ(GlyphOf(255), Glyph{});
}

}  // namespace
}  // namespace raster
