// Command text splitting: the ad provider lists are cut with it.
#include "core/Function.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

static_assert(std::has_virtual_destructor_v<fn::Function>, "commands are deleted through the base");
static_assert(!std::is_copy_constructible_v<fn::Function>);

struct SplitCase {
  const char* text;
  const char* separator;
  std::vector<std::string> pieces;
};

TEST(FunctionSplitString, CutsAtEverySeparatorAndDropsAnEmptyRest) {
  const SplitCase cases[] = {
      {"admob gdtad", " ", {"admob", "gdtad"}},
      {"admob  gdtad", " ", {"admob", "", "gdtad"}},  // two blanks: the empty middle piece stays
      {"admob gdtad ", " ", {"admob", "gdtad"}},      // a trailing blank adds no piece
      {" admob", " ", {"", "admob"}},                 // a leading blank gives an empty first piece
      {"  ", " ", {"", ""}},                          // two pieces before the two blanks, no rest
      {"admob", " ", {"admob"}},
      {"", " ", {}},
      {"a||b||", "||", {"a", "b"}},  // separators of several characters
      {"a|b", "", {"a|b"}},          // no separator can occur: the whole text
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(fn::Function::splitString(c.text, c.separator), c.pieces) << '"' << c.text << '"';
  }
}

TEST(Function, BaseAnswersEmptyText) {
  fn::Function base;
  EXPECT_EQ(base.invoke("anything"), "");
}

}  // namespace
