// The clean-up node: it holds the reader once, lets go exactly once, and runs the layout's
// enter and exit handlers when it is the layout's handler node.
#include "zvk/detail/CleanUpNode.h"

#include <gtest/gtest.h>

#include "ZvkTestSupport.h"
#include "engine/scene/Scene.h"

namespace {

using zvk::CleanUpNode;
using zvk::testing::RecordingHandler;
using zvk::testing::ZvkTest;

class CleanUpNodeTest : public ZvkTest {
 protected:
  void SetUp() override {
    ZvkTest::SetUp();
    scene_ = engine::Scene::create();
    runScene(scene_);
    enter_ = RecordingHandler::create("onEnter");
    exit_ = RecordingHandler::create("onExit");
    m_pReader->addEventHandler(enter_);
    m_pReader->addEventHandler(exit_);
  }
  engine::Scene* scene_ = nullptr;
  RecordingHandler* enter_ = nullptr;
  RecordingHandler* exit_ = nullptr;
};

TEST_F(CleanUpNodeTest, TheHandlerNodeRunsEnterAndExitHandlers) {
  CleanUpNode* node = CleanUpNode::create(m_pReader, true);
  node->retain();
  scene_->addChild(node);
  EXPECT_EQ(enter_->runs(), 1);
  EXPECT_EQ(exit_->runs(), 0);
  node->removeFromParentAndCleanup(false);
  EXPECT_EQ(enter_->runs(), 1);
  EXPECT_EQ(exit_->runs(), 1);
  node->release();
}

TEST_F(CleanUpNodeTest, OtherCleanUpNodesRunNoHandlers) {
  CleanUpNode* node = CleanUpNode::create(m_pReader, false);
  scene_->addChild(node);
  node->removeFromParent();
  EXPECT_EQ(enter_->runs(), 0);
  EXPECT_EQ(exit_->runs(), 0);
}

TEST_F(CleanUpNodeTest, TheReaderIsReleasedOnceOnCleanup) {
  CleanUpNode* node = CleanUpNode::create(m_pReader, true);
  node->retain();
  EXPECT_EQ(m_pReader->getReferenceCount(), 2u);
  scene_->addChild(node);
  node->removeFromParent();  // with cleanup
  EXPECT_EQ(m_pReader->getReferenceCount(), 1u);
  EXPECT_EQ(node->getReader(), nullptr);
  node->cleanup();  // a second cleanup releases nothing more
  EXPECT_EQ(m_pReader->getReferenceCount(), 1u);
  scene_->addChild(node);  // entering again runs nothing: it holds no reader
  EXPECT_EQ(enter_->runs(), 1);
  node->release();
  step();
  EXPECT_EQ(m_pReader->getReferenceCount(), 1u);  // destruction released nothing more either
}

TEST_F(CleanUpNodeTest, ANodeThatIsNeverCleanedUpReleasesTheReaderWhenDestroyed) {
  CleanUpNode::create(m_pReader, true);
  EXPECT_EQ(m_pReader->getReferenceCount(), 2u);
  step();  // the pool destroys the node
  EXPECT_EQ(m_pReader->getReferenceCount(), 1u);
}

TEST_F(CleanUpNodeTest, WithoutAReaderItHoldsNothing) {
  CleanUpNode* node = CleanUpNode::create(nullptr, true);
  scene_->addChild(node);
  node->removeFromParent();
  EXPECT_EQ(enter_->runs(), 0);
}

}  // namespace
