// The retaining Map: one reference per value.
#include "engine/base/Map.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Node.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

using MapTest = EngineTest;

// Takes one map through insert, replace, null, erase and copy, checking reference counts after
// each step; each count includes the pool's own reference, because nothing drains the pool in
// between.
TEST_F(MapTest, MapRetainsValuesAndReleasesReplacedOnes) {
  Node* a = Node::create();
  Node* b = Node::create();
  Map<std::string, Node*> m;
  m.insert("x", a);
  EXPECT_EQ(a->getReferenceCount(), 2u);
  m.insert("x", b);
  EXPECT_EQ(a->getReferenceCount(), 1u);
  EXPECT_EQ(b->getReferenceCount(), 2u);
  EXPECT_EQ(m.at("x"), b);
  EXPECT_EQ(m.at("missing"), nullptr);
  // A null value adds no entry, so the size stays at 1 for "x" alone.
  m.insert("y", nullptr);
  EXPECT_EQ(m.size(), 1u);
  EXPECT_TRUE(m.erase("x"));
  EXPECT_FALSE(m.erase("x"));
  EXPECT_EQ(b->getReferenceCount(), 1u);
  m.insert("z", a);
  // Copying retains again: a is now held by the pool, m and copy, which makes 3.
  Map<std::string, Node*> copy(m);
  EXPECT_EQ(a->getReferenceCount(), 3u);
  copy.clear();
  EXPECT_EQ(a->getReferenceCount(), 2u);
}

}  // namespace
}  // namespace engine::testing
