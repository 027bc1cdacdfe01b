// The retaining Vector: one reference per element.
#include "engine/base/Vector.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "engine/scene/Node.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

class VectorTest : public EngineTest {
 protected:
  /// A node only the pool holds, drained by the next frame.
  static Node* fresh() { return Node::create(); }
};

TEST_F(VectorTest, VectorRetainsOnInsertAndReleasesOnErase) {
  Node* a = fresh();
  Node* b = fresh();
  Vector<Node*> v;
  v.pushBack(a);
  v.pushBack(b);
  v.insert(0, b);  // b twice
  EXPECT_EQ(a->getReferenceCount(), 2u);  // the pool's and the vector's
  EXPECT_EQ(b->getReferenceCount(), 3u);
  EXPECT_EQ(v.size(), 3u);
  EXPECT_EQ(v.getIndex(a), 1);
  v.eraseObject(b);  // the first b only
  EXPECT_EQ(b->getReferenceCount(), 2u);
  EXPECT_EQ(v.at(0), a);
  v.erase(0);
  EXPECT_EQ(a->getReferenceCount(), 1u);
  v.replace(0, a);  // b out, a in
  EXPECT_EQ(b->getReferenceCount(), 1u);
  EXPECT_EQ(a->getReferenceCount(), 2u);
  v.clear();
  EXPECT_EQ(a->getReferenceCount(), 1u);
}

TEST_F(VectorTest, VectorCopiesRetainAndMovesDoNot) {
  Node* a = fresh();
  Vector<Node*> v{a};
  Vector<Node*> copy(v);
  EXPECT_EQ(a->getReferenceCount(), 3u);
  Vector<Node*> moved(std::move(copy));
  EXPECT_EQ(a->getReferenceCount(), 3u);
  EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): the moved-from state is defined
  v = moved;                  // replaces a with a: still one reference per container
  EXPECT_EQ(a->getReferenceCount(), 3u);
}

TEST_F(VectorTest, VectorRefusesNullAndOutOfRangeQuietly) {
  Vector<Node*> v;
  v.pushBack(nullptr);
  v.erase(3);
  v.popBack();
  EXPECT_TRUE(v.empty());
  EXPECT_EQ(v.at(0), nullptr);
  EXPECT_EQ(v.front(), nullptr);
  EXPECT_EQ(v.getIndex(nullptr), -1);
}

TEST_F(VectorTest, DestroyingAVectorReleasesItsElements) {
  Node* a = fresh();
  {
    Vector<Node*> v;
    v.pushBack(a);
    EXPECT_EQ(a->getReferenceCount(), 2u);
  }
  EXPECT_EQ(a->getReferenceCount(), 1u);
}

static_assert(std::is_copy_constructible_v<Vector<Node*>>);
static_assert(std::is_nothrow_move_constructible_v<Vector<Node*>>);
static_assert(!std::is_copy_constructible_v<Node>);

}  // namespace
}  // namespace engine::testing
