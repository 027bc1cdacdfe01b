// Text helpers of the layout runtime: splitting, number reading and prefix tests used to read
// event-action parameters and table-server addresses. Stateless; safe on any thread.
#pragma once

#include <string>
#include <vector>

namespace zvk {

class StringUtil {
 public:
  StringUtil() = delete;

  /// Cuts `text` at every occurrence of `separator`. Each piece before an occurrence is an entry,
  /// empty pieces included; the rest after the last occurrence is an entry only when not empty.
  /// So "a  b" split at " " gives {"a", "", "b"}, "a " gives {"a"} and "" gives {}.
  /// An empty separator gives the whole (non-empty) text as the one entry.
  [[nodiscard]] static std::vector<std::string> splitString(const std::string& text,
                                                            const std::string& separator);

  /// The decimal number at the start of `text` (leading white space skipped, optional sign,
  /// digits with an optional fraction and exponent), read as a double and narrowed to float.
  /// 0 when the text does not start with such a number, or when it lies beyond the float range.
  /// Independent of the C locale: the decimal point is always '.'.
  [[nodiscard]] static float stringToFloat(const std::string& text);

  /// The decimal integer at the start of `text` (leading white space skipped, optional sign,
  /// digits). 0 when the text does not start with one, or when the value lies outside the int range.
  [[nodiscard]] static int stringToInt(const std::string& text);

  /// True when `text` begins with `prefix` (spelled as the layout runtime has always spelled it).
  /// An empty prefix is always true.
  [[nodiscard]] static bool startWidth(const std::string& text, const std::string& prefix);

  /// True when some entry of `list` has exactly the bytes of `text` (whole entries only).
  [[nodiscard]] static bool contains(const std::vector<std::string>& list, const std::string& text);
};

}  // namespace zvk
