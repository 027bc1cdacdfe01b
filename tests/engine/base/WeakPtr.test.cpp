// WeakPtr: no reference held, null from the moment the object goes, copies and base classes.
#include "engine/base/WeakPtr.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/scene/Node.h"
#include "engine/testing/EngineTest.h"
#include "tests/engine/support/SceneProbes.h"

namespace engine::testing {
namespace {

using WeakPtrTest = EngineTest;

TEST_F(WeakPtrTest, ReadsTheObjectWithoutHoldingItAndNullOnceItIsDestroyed) {
  Node* node = Node::create();
  WeakPtr<Node> handle(node);
  WeakPtr<Node> copy = handle;
  WeakPtr<Ref> base = handle;
  EXPECT_EQ(node->getReferenceCount(), 1u);  // only the pool's
  EXPECT_EQ(handle.get(), node);
  EXPECT_EQ(base.get(), node);
  EXPECT_FALSE(handle.expired());
  AutoreleasePool::getInstance().clear();  // destroyed
  EXPECT_EQ(handle.get(), nullptr);
  EXPECT_EQ(copy.get(), nullptr);
  EXPECT_EQ(base.get(), nullptr);
  EXPECT_TRUE(handle.expired());
  EXPECT_EQ(handle.lock().get(), nullptr);
  // A copy made after the object went reads null too.
  WeakPtr<Node> late = copy;
  EXPECT_EQ(late.get(), nullptr);
}

TEST_F(WeakPtrTest, DestructorsNoLongerReachTheObjectThroughItsHandles) {
  // A parent's destructor releases its children; a child's destructor that asks a weak handle
  // for its parent must get null, not a half-destroyed node.
  class Child : public Node {
   public:
    WeakPtr<Node> parent;
    Node** seen = nullptr;
    ~Child() override { *seen = parent.get(); }
  };
  Node* parent = Node::create();
  auto* child = new Child();
  Node* seen = parent;
  child->parent = WeakPtr<Node>(parent);
  child->seen = &seen;
  parent->addChild(child);
  child->release();  // the parent holds it
  AutoreleasePool::getInstance().clear();
  EXPECT_EQ(seen, nullptr);
}

TEST_F(WeakPtrTest, LockKeepsTheObjectForAsLongAsItIsHeld) {
  bool destroyed = false;
  auto* object = DestructionFlag::create(&destroyed);
  WeakPtr<DestructionFlag> weak(object);
  {
    RefPtr<DestructionFlag> strong = weak.lock();
    AutoreleasePool::getInstance().clear();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(weak.get(), object);
  }
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(weak.get(), nullptr);
}

TEST_F(WeakPtrTest, HandlesOutliveTheObjectAndTheObjectOutlivesHandles) {
  // Both orders of letting go free the shared block exactly once (the sanitizer build checks).
  Node* node = Node::create();
  {
    WeakPtr<Node> gone(node);
    WeakPtr<Node> moved(std::move(gone));
    EXPECT_EQ(gone.get(), nullptr);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(moved.get(), node);
  }
  WeakPtr<Node> kept(node);
  AutoreleasePool::getInstance().clear();
  EXPECT_EQ(kept.get(), nullptr);
  kept = WeakPtr<Node>(nullptr);
  EXPECT_EQ(kept.get(), nullptr);
  WeakPtr<Node> empty;
  EXPECT_TRUE(empty.expired());
}

}  // namespace
}  // namespace engine::testing
