#include "toolkit/datalist.h"

#include "toolkit/console.h"
#include "toolkit/types.h"

namespace tk {

DataList::DataList(std::string_view text) {
  text_.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    text_ += text[i];
  }
}

bool DataList::AtEnd() const {
  // Only blanks, tabs and line feeds left: they hold no item.
  return !afterComma_ && text_.find_first_not_of(" \t\n", pos_) == std::string::npos;
}

void DataList::ReadData(std::string& out) {
  if (AtEnd()) {
    throw ProgramError(kErrOutOfData, "ReadData: no item left in the stored text list");
  }
  const std::size_t n = text_.size();
  // Before the item: blanks, tabs and line feeds, so empty lines are passed.
  while (pos_ < n && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n')) {
    ++pos_;
  }
  afterComma_ = false;
  out.clear();
  if (pos_ < n && text_[pos_] == '"') {
    // A quoted item runs to the next quote; an unclosed quote ends with
    // its line.
    ++pos_;
    while (pos_ < n && text_[pos_] != '"' && text_[pos_] != '\n') out += text_[pos_++];
    if (pos_ < n && text_[pos_] == '"') ++pos_;
    // Anything between the closing quote and the comma is not part of it.
    while (pos_ < n && text_[pos_] != ',' && text_[pos_] != '\n') ++pos_;
  } else {
    while (pos_ < n && text_[pos_] != ',' && text_[pos_] != '\n') out += text_[pos_++];
    const std::size_t last = out.find_last_not_of(' ');
    out.erase(last == std::string::npos ? 0 : last + 1);
  }
  if (pos_ < n) {
    afterComma_ = text_[pos_] == ',';
    ++pos_;  // past the comma, or to the start of the next line
  }
}

}  // namespace tk
