// The stored text list: items read one after the other, across lines.
#include "toolkit/datalist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/console.h"
#include "toolkit/types.h"

namespace {

// Reads every item, then checks that the list reports its end.
std::vector<std::string> ReadAll(std::string_view text) {
  tk::DataList data(text);
  std::vector<std::string> items;
  std::string item;
  // The end is tested before each read because a read past the last item throws. An empty text
  // therefore gives an empty vector without any read.
  while (!data.AtEnd()) {
    data.ReadData(item);
    items.push_back(item);
    // With 101 items the result differs from each table row, so the comparison fails instead of
    // the test hanging.
    if (items.size() > 100) break;  // a list that never ends is a fault
  }
  return items;
}

TEST(DataListTest, ItemsAreReadInOrder) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> items;
  };
  // A comma promises another item. In "one,\n  two" the next line supplies it, while in "one,\n\n"
  // nothing follows and the item is empty. A blank line without such a comma gives no item, so an
  // empty item on a line of its own has to be written as a pair of quotes.
  const std::vector<Case> cases = {
      {"one item", "HELLO", {"HELLO"}},
      {"commas split a line", "A,B,C", {"A", "B", "C"}},
      {"leading blanks and tabs skipped, trailing blanks removed",
       "  \t left  ,  right   ",
       {"left", "right"}},
      {"inner blanks stay", "Press any key to go on", {"Press any key to go on"}},
      {"quoted commas belong to the item",
       "\"Hits, misses, and more\",next",
       {"Hits, misses, and more", "next"}},
      {"quotes keep blanks at both ends", "\"  padded  \"", {"  padded  "}},
      {"empty lines hold no item", "first\n\n\nthird", {"first", "third"}},
      {"a line \"\" is one empty item", "first\n\"\"\nthird", {"first", "", "third"}},
      {"a line of blanks and tabs holds no item", "first\n  \t \nthird", {"first", "third"}},
      {"two commas give an empty item", "A,,B", {"A", "", "B"}},
      {"lines end items", "one\ntwo, three\nfour", {"one", "two", "three", "four"}},
      {"a final line feed brings no item", "one\ntwo\n", {"one", "two"}},
      {"empty lines at the end hold no item", "one\n\n \n", {"one"}},
      {"a trailing comma carries on to the next line", "one,\n  two", {"one", "two"}},
      {"a trailing comma at the end is an empty item", "one,", {"one", ""}},
      {"so is one before empty last lines", "one,\n\n", {"one", ""}},
      {"text after a closing quote is dropped", "\"quoted\" rest,next", {"quoted", "next"}},
      {"an unclosed quote ends with its line", "\"open, still\nnext", {"open, still", "next"}},
      {"carriage returns before line feeds are dropped", "one\r\n\r\ntwo\r\n", {"one", "two"}},
      {"high codes pass through", "\xC9\xCD\xBB,\x03\x04", {"\xC9\xCD\xBB", "\x03\x04"}},
      {"no text, no items", "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadAll(c.text), c.items) << c.name;
  }
}

TEST(DataListTest, ReadingPastTheLastItemIsAnError) {
  // Only blank lines follow the second item, and AtEnd must see through them without another read.
  tk::DataList data("only,\"last\"\n\n  \n");
  std::string item;
  data.ReadData(item);
  data.ReadData(item);
  EXPECT_EQ(item, "last");
  EXPECT_TRUE(data.AtEnd());
  // The second attempt shows that the first error leaves the list at its end, so that reading on
  // fails in the same way.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      data.ReadData(item);
      // Reached only when ReadData returns normally, which would otherwise let the test pass
      // without any error thrown.
      ADD_FAILURE() << "read past the end";
    } catch (const tk::ProgramError& error) {
      EXPECT_EQ(error.number(), tk::kErrOutOfData);
    }
  }
}

}  // namespace
