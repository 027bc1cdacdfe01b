// Handles of the reader's tables: weak on nodes (cleared by cleanup or destruction), retaining
// on everything else.
#include "zvk/RefHandle.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/testing/EngineTest.h"

namespace {

using zvk::RefHandle;

class RefHandleTest : public engine::testing::EngineTest {};

TEST_F(RefHandleTest, ANodeReadsAsGoneOnceDestroyed) {
  engine::Node* node = engine::Node::create();
  node->retain();
  step();  // only this test's reference is left
  RefHandle handle(node);
  EXPECT_EQ(handle.get(), node);
  EXPECT_EQ(handle.getNode(), node);
  EXPECT_EQ(node->getReferenceCount(), 1u);  // not retained
  node->release();  // destroyed
  EXPECT_EQ(handle.get(), nullptr);
  EXPECT_EQ(handle.getNode(), nullptr);
}

TEST_F(RefHandleTest, ANodeReadsAsGoneOnceCleanedUp) {
  engine::Node* parent = engine::Node::create();
  engine::Node* child = engine::Node::create();
  parent->addChild(child);
  RefHandle handle(child);
  parent->removeChild(child, false);
  EXPECT_EQ(handle.get(), child);  // removed without cleanup: still there
  parent->addChild(child);
  parent->removeChild(child, true);
  EXPECT_EQ(handle.get(), nullptr);
}

TEST_F(RefHandleTest, OtherObjectsAreRetainedUntilTheHandleGoes) {
  engine::Component* component = engine::Component::create();
  component->retain();
  step();
  {
    RefHandle handle(component);
    EXPECT_EQ(component->getReferenceCount(), 2u);
    EXPECT_EQ(handle.get(), component);
    EXPECT_EQ(handle.getNode(), nullptr);
  }
  EXPECT_EQ(component->getReferenceCount(), 1u);
  component->release();
}

TEST_F(RefHandleTest, AHandleCostsTheNodeNoListenerAndCopiesStandAlone) {
  engine::Node* node = engine::Node::create();
  auto* copy = new RefHandle();
  {
    RefHandle original(node);
    *copy = original;
    RefHandle moved(std::move(original));
    EXPECT_EQ(moved.get(), node);
    EXPECT_EQ(node->getSceneGraphListenerCount(), 0);  // nothing registered for the handle
    EXPECT_EQ(node->getReferenceCount(), 1u);
  }
  EXPECT_EQ(copy->get(), node);  // the others going changes nothing for the copy
  delete copy;
  RefHandle empty(nullptr);
  EXPECT_EQ(empty.get(), nullptr);
  EXPECT_EQ(empty.getNode(), nullptr);
  // A copy of a handle whose node is gone reads as gone too.
  engine::Node* parent = engine::Node::create();
  engine::Node* child = engine::Node::create();
  parent->addChild(child);
  RefHandle weak(child);
  parent->removeChild(child, true);
  RefHandle later(weak);
  EXPECT_EQ(later.get(), nullptr);
}

TEST_F(RefHandleTest, ANodeEnteredAfterItsCleanupReadsAsThere) {
  // Only a cleanup after the handle was made counts: a node that was cleaned up once and put
  // back on stage can be entered again.
  engine::Node* parent = engine::Node::create();
  engine::Node* child = engine::Node::create();
  child->retain();
  parent->addChild(child);
  parent->removeChild(child, true);
  parent->addChild(child);
  child->release();
  RefHandle handle(child);
  EXPECT_EQ(handle.get(), child);
  parent->removeChild(child, true);
  EXPECT_EQ(handle.get(), nullptr);
}

}  // namespace
