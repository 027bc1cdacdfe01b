// WeakPtr: no reference held, null from the moment the object goes, copies and base classes.
#include "engine/base/WeakPtr.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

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

TEST_F(WeakPtrTest, AHandleOfAGoneObjectStaysNullWhenAnotherObjectIsWatched) {
  // Objects that come and go share the bookkeeping their handles use; a later object must never
  // show through the handle of an earlier one.
  std::vector<WeakPtr<Node>> gone;
  for (int i = 0; i < 8; ++i) gone.emplace_back(Node::create());
  AutoreleasePool::getInstance().clear();
  std::vector<Node*> live;
  std::vector<WeakPtr<Node>> watching;
  for (int i = 0; i < 8; ++i) {
    live.push_back(Node::create());
    watching.emplace_back(live.back());
  }
  for (const WeakPtr<Node>& handle : gone) EXPECT_EQ(handle.get(), nullptr);
  for (std::size_t i = 0; i < live.size(); ++i) EXPECT_EQ(watching[i].get(), live[i]);
}

}  // namespace
}  // namespace engine::testing
