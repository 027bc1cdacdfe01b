// The layout runtime's text helpers: splitting, number reading, prefix and membership tests.
#include "zvk/StringUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using zvk::StringUtil;
using Pieces = std::vector<std::string>;

TEST(StringUtilSplit, CutsAtEverySeparatorKeepingInnerEmptyPieces) {
  struct Case {
    std::string text, separator;
    Pieces expected;
  };
  const std::vector<Case> cases = {
      {"ab  cd", " ", {"ab", "", "cd"}},  // two blanks: an empty piece between the words
      {"ab cd", " ", {"ab", "cd"}},
      {"ab ", " ", {"ab"}},      // a trailing separator adds no piece
      {" ab", " ", {"", "ab"}},  // a leading one gives an empty first piece
      {"", " ", {}},
      {"   ", " ", {"", "", ""}},    // three cuts, nothing after the last
      {"a--b--", "--", {"a", "b"}},  // a separator of several bytes
      {"a-b", "--", {"a-b"}},        // no occurrence: the whole text
      {"abc", "", {"abc"}},          // an empty separator: the whole text as one piece
      {"", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\" at \"" + c.separator + "\"");
    EXPECT_EQ(StringUtil::splitString(c.text, c.separator), c.expected);
  }
}

TEST(StringUtilNumbers, StringToIntReadsTheLeadingInteger) {
  struct Case {
    std::string text;
    int expected;
  };
  const std::vector<Case> cases = {
      {"81a", 81},
      {"a81", 0},
      {"  42", 42},  // leading blanks skipped
      {"\t-7x", -7},
      {"+9", 9},
      {"-", 0},
      {"", 0},
      {"- 5", 0},  // the sign must touch the digits
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", 0},  // one past the int range
      {"-2147483649", 0},
      {"99999999999999999999999", 0},
      {"3000/path", 3000},
      {"0012", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(StringUtil::stringToInt(c.text), c.expected);
  }
}

TEST(StringUtilNumbers, StringToFloatReadsTheLeadingDecimalNumber) {
  struct Case {
    std::string text;
    float expected;
  };
  const std::vector<Case> cases = {
      {"0.5", 0.5f},     {"  -2.25s", -2.25f}, {"+3", 3.0f}, {".5", 0.5f},
      {"5.", 5.0f},      {"1e2", 100.0f},      {"1e", 1.0f},  // an exponent without digits is not part of the number
      {"2.5E-1", 0.25f}, {"abc", 0.0f},        {"", 0.0f},   {".", 0.0f},
      {"inf", 0.0f},                      // not a decimal number
      {"nan", 0.0f},     {"0x10", 0.0f},  // reads the decimal 0, stops at the x
      {"1e39", 0.0f},                     // beyond the float range
      {"-1e39", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(StringUtil::stringToFloat(c.text), c.expected);
  }
}

TEST(StringUtilPrefix, StartWidthIsTrueOnlyForALeadingPrefix) {
  struct Case {
    std::string text, prefix;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"socket://10.0.0.1:3000", "socket", true},
      {"http://x/socket", "socket", false},  // the prefix occurs only further in
      {"socket", "socket", true},
      {"sock", "socket", false},  // a text shorter than the prefix
      {"anything", "", true},
      {"", "", true},
      {"Socket://h", "socket", false},  // bytes compared exactly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\" / \"" + c.prefix + "\"");
    EXPECT_EQ(StringUtil::startWidth(c.text, c.prefix), c.expected);
  }
}

TEST(StringUtilContains, ComparesWholeEntries) {
  EXPECT_FALSE(StringUtil::contains({"abcd"}, "abc"));  // a longer entry that begins with the text
  EXPECT_FALSE(StringUtil::contains({"ab"}, "abc"));
  EXPECT_TRUE(StringUtil::contains({"x", "abc"}, "abc"));
  EXPECT_FALSE(StringUtil::contains({}, ""));
  EXPECT_TRUE(StringUtil::contains({""}, ""));
  EXPECT_TRUE(StringUtil::contains({std::string("a\0b", 3)}, std::string("a\0b", 3)));
  EXPECT_FALSE(StringUtil::contains({std::string("a\0b", 3)}, "a"));
}

}  // namespace
