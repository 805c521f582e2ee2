// The program's stored text list: lines of comma-separated items, quoted
// items keep their commas, read forward once.
//
// Each line of the text holds one or more items. Blanks, tabs and line
// feeds before an item are skipped, so an empty line (or one of blanks only)
// holds no item; an empty help line is written as `""`. A comma at the end
// of a line carries the list on to the next line. After a comma there is
// always one more item, empty when nothing but the end of the text follows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tk {

class DataList {
 public:
  // `text`: the list as lines separated by line feeds (a carriage return
  // before a line feed is dropped).
  explicit DataList(std::string_view text);
  // Reads the next item into out; ProgramError past the last item.
  void ReadData(std::string& out);
  bool AtEnd() const;

 private:
  std::string text_;
  std::size_t pos_ = 0;
  // The last item ended with a comma: an item follows, possibly on a later
  // line, or an empty one at the end of the text.
  bool afterComma_ = false;
};

}  // namespace tk
