// The program's stored text list: lines of comma-separated items, quoted
// items keep their commas, read forward once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tk {

class DataList {
 public:
  // `text`: the list as lines separated by line feeds.
  explicit DataList(std::string_view text);
  // Reads the next item into out; ProgramError past the last item.
  void ReadData(std::string& out);
  bool AtEnd() const;

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

}  // namespace tk
