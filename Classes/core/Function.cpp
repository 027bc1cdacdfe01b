// The command base and the text splitting its subclasses use.
#include "core/Function.h"

#include "zvk/StringUtil.h"

namespace fn {

std::string Function::invoke(std::string) {
  return std::string();
}

std::vector<std::string> Function::splitString(const std::string& text, std::string separator) {
  return zvk::StringUtil::splitString(text, separator);
}

}  // namespace fn
