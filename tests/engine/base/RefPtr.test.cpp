// RefPtr: one reference per handle, released when the handle lets go, and safe reassignment.
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/scene/Node.h"
#include "engine/testing/EngineTest.h"
#include "tests/engine/support/SceneProbes.h"

namespace engine::testing {
namespace {

using RefPtrTest = EngineTest;

// A node whose only reference is the caller's (the pool has let go).
Node* ownedNode() {
  Node* node = Node::create();
  node->retain();
  AutoreleasePool::getInstance().clear();
  return node;
}

TEST_F(RefPtrTest, EachHandleHoldsOneReferenceUntilItLetsGo) {
  Node* node = ownedNode();
  {
    RefPtr<Node> first(node);
    EXPECT_EQ(node->getReferenceCount(), 2u);
    RefPtr<Node> copy = first;
    EXPECT_EQ(node->getReferenceCount(), 3u);
    RefPtr<Node> moved = std::move(copy);
    EXPECT_EQ(node->getReferenceCount(), 3u);  // a move takes the reference over
    EXPECT_EQ(copy.get(), nullptr);            // NOLINT(bugprone-use-after-move)
    RefPtr<Ref> base = moved;                  // to a base class
    EXPECT_EQ(node->getReferenceCount(), 4u);
    EXPECT_EQ(base.get(), node);
  }
  EXPECT_EQ(node->getReferenceCount(), 1u);
  node->release();
}

TEST_F(RefPtrTest, TheLastHandleToLetGoDestroysTheObject) {
  bool destroyed = false;
  DestructionFlag* object = DestructionFlag::create(&destroyed);
  RefPtr<DestructionFlag> handle(object);
  AutoreleasePool::getInstance().clear();
  EXPECT_FALSE(destroyed);
  handle = nullptr;
  EXPECT_TRUE(destroyed);
}

TEST_F(RefPtrTest, ReassignmentRetainsTheNewBeforeReleasingTheOld) {
  Node* parent = ownedNode();
  Node* child = Node::create();
  parent->addChild(child);
  AutoreleasePool::getInstance().clear();
  RefPtr<Node> handle = RefPtr<Node>::adopt(parent);  // takes over the test's reference
  EXPECT_EQ(parent->getReferenceCount(), 1u);
  handle = handle.get();  // the object it holds: nothing changes
  EXPECT_EQ(parent->getReferenceCount(), 1u);
  // The child lives only through the parent; moving the handle to it must not lose it.
  handle = child;
  ASSERT_EQ(child->getReferenceCount(), 1u);  // the parent is gone, the handle holds the child
  EXPECT_EQ(child->getParent(), nullptr);
  Node* detached = handle.detach();
  EXPECT_EQ(handle.get(), nullptr);
  EXPECT_EQ(detached->getReferenceCount(), 1u);  // now the caller's
  detached->release();
}

TEST_F(RefPtrTest, KeepsAnObjectAliveThroughCodeThatDropsIt) {
  bool destroyed = false;
  auto* object = DestructionFlag::create(&destroyed);
  object->retain();
  AutoreleasePool::getInstance().clear();
  {
    RefPtr<DestructionFlag> keepAlive(object);
    object->release();  // what a callback that removes it does
    EXPECT_FALSE(destroyed);
  }
  EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace engine::testing
