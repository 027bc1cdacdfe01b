// The layout runtime's pointer-list membership test.
#include "zvk/VectorUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks that list membership compares addresses and not contents, for vectors, const pointers and
// plain arrays; the value field exists so that two distinct items can be equal.
struct Item {
  int value = 0;
};

TEST(VectorUtil, FindsAnEntryByAddressNotByValue) {
  Item a{1}, b{1}, c{2};
  const std::vector<Item*> list = {&a, &c};
  EXPECT_TRUE(VectorUtil::contains(list, &a));
  EXPECT_TRUE(VectorUtil::contains(list, &c));
  EXPECT_FALSE(VectorUtil::contains(list, &b));  // equal value, other object
}

TEST(VectorUtil, EmptyListsAndNullEntries) {
  Item a;
  EXPECT_FALSE(VectorUtil::contains(std::vector<Item*>{}, &a));
  // Null is an ordinary entry to look for: absent here, found in the next check.
  EXPECT_FALSE(VectorUtil::contains(std::vector<Item*>{&a}, static_cast<Item*>(nullptr)));
  EXPECT_TRUE(VectorUtil::contains(std::vector<Item*>{nullptr}, static_cast<Item*>(nullptr)));
}

TEST(VectorUtil, AcceptsListsOfConstPointersAndArrays) {
  Item a, b;
  const std::vector<const Item*> list = {&a};
  EXPECT_TRUE(VectorUtil::contains(list, &a));
  // A built-in array, without member functions, is accepted too.
  Item* array[] = {&b};
  EXPECT_TRUE(VectorUtil::contains(array, &b));
  EXPECT_FALSE(VectorUtil::contains(array, &a));
}

}  // namespace
