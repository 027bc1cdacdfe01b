// The command base and the text splitting its subclasses use.
#include "core/Function.h"

namespace fn {

std::string Function::invoke(std::string) { return std::string(); }

std::vector<std::string> Function::splitString(const std::string& text, std::string separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) {  // no separator can occur; scanning for "" would never advance
    pieces.push_back(text);
    return pieces;
  }
  std::string::size_type start = 0;
  for (std::string::size_type at = text.find(separator); at != std::string::npos;
       at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace fn
