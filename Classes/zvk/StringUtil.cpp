// Text helpers of the layout runtime.
#include "zvk/StringUtil.h"

#include <cfloat>
#include <charconv>  // from_chars: locale-independent number reading
#include <climits>
#include <cmath>

namespace zvk {
namespace {

bool isSpace(char c) {
  // Plain comparisons do not depend on the locale and accept negative chars, for which
  // std::isspace is undefined.
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Index of the first character after leading white space.
std::size_t skipSpace(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  return i;
}

// Length of the decimal number starting at `begin` (sign, digits, fraction, exponent), or 0 when
// none starts there. Hexadecimal forms, "inf" and "nan" are not decimal numbers.
std::size_t decimalLength(const std::string& text, std::size_t begin) {
  std::size_t i = begin;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Digits on both sides of the point are counted together, so "5." and ".5" are numbers while "."
  // and "-" are not.
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    // The exponent counts only when a digit follows it. "2em" therefore has length 1, and "1e+5"
    // has length 4.
    if (j < text.size() && isDigit(text[j])) {
      while (j < text.size() && isDigit(text[j])) ++j;
      i = j;
    }
  }
  return i - begin;
}

}  // namespace

std::vector<std::string> StringUtil::splitString(const std::string& text,
                                                 const std::string& separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  // An empty separator would be found at start each time without moving it forward, and the loop
  // below would not end.
  if (separator.empty()) {
    pieces.push_back(text);
    return pieces;
  }
  std::size_t start = 0;
  for (std::size_t hit = text.find(separator); hit != std::string::npos;
       hit = text.find(separator, start)) {
    pieces.push_back(text.substr(start, hit - start));
    start = hit + separator.size();
  }
  // Unlike the pieces before a separator, an empty rest is dropped: "a," split at "," gives one
  // entry and ",a" gives two.
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

float StringUtil::stringToFloat(const std::string& text) {
  std::size_t begin = skipSpace(text);
  std::size_t length = decimalLength(text, begin);
  if (length == 0) return 0.0f;
  const char* first = text.data() + begin;
  const char* last = first + length;
  // decimalLength has made sure that a digit or a point follows the sign, so skipping it leaves a
  // valid number.
  if (*first == '+') ++first;  // from_chars takes a minus sign only
  double value = 0.0;
  // Stopping at last limits parsing to the measured part, so trailing text such as a unit is not
  // looked at.
  auto [end, error] = std::from_chars(first, last, value);
  (void)end;
  // "1e40" fits a double but not a float and is caught by the FLT_MAX test, while "1e999" already
  // fails in from_chars. Both give 0.
  if (error != std::errc() || !std::isfinite(value) || std::fabs(value) > FLT_MAX) return 0.0f;
  return static_cast<float>(value);
}

int StringUtil::stringToInt(const std::string& text) {
  std::size_t i = skipSpace(text);
  bool negative = false;
  // The index moves past the sign whichever one it is, and only '-' sets the flag.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !isDigit(text[i])) return 0;
  // Accumulate the magnitude; INT_MIN's magnitude is one more than INT_MAX's.
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long magnitude = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    // Testing after each digit keeps the magnitude at or below 2147483648 before the next
    // multiplication, so long long cannot overflow however long the text is.
    if (magnitude > limit) return 0;
  }
  // The sign is applied while the value is still a long long, because the magnitude of
  // "-2147483648" does not fit an int.
  return static_cast<int>(negative ? -magnitude : magnitude);
}

bool StringUtil::startWidth(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool StringUtil::contains(const std::vector<std::string>& list, const std::string& text) {
  for (const std::string& entry : list) {
    if (entry == text) return true;
  }
  return false;
}

}  // namespace zvk
