// ClippingNode: the stencil follows the clipping node's lifecycle; settings normalise.
#include "engine/nodes/ClippingNode.h"

#include "engine/scene/Scene.h"
#include "tests/engine/support/RunningScene.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// Records the lifecycle hooks it receives.
class Probe : public Node {
 public:
  // The list belongs to the caller and must outlive the probe, because the hooks write through
  // this raw pointer. It is set before init so that it is never null when a hook runs.
  static Probe* create(std::vector<std::string>* calls) {
    auto* probe = new Probe();
    probe->calls_ = calls;
    return autoreleaseIfInitialised(probe, probe->init());
  }
  void onEnter() override {
    // Recorded before the base call, so the entry comes ahead of anything Node::onEnter sets off;
    // the other two hooks do the same.
    calls_->push_back("enter");
    Node::onEnter();
  }
  void onExit() override {
    calls_->push_back("exit");
    Node::onExit();
  }
  void cleanup() override {
    calls_->push_back("cleanup");
    Node::cleanup();
  }

 private:
  std::vector<std::string>* calls_ = nullptr;
};

class ClippingNodeTest : public RunningSceneTest {
 protected:
  std::vector<std::string> calls;
};

TEST_F(ClippingNodeTest, TheStencilEntersExitsAndIsCleanedUpWithTheNode) {
  ClippingNode* clip = ClippingNode::create(Probe::create(&calls));
  EXPECT_EQ(clip->getAnchorPoint(), Vec2::ZERO);
  EXPECT_EQ(clip->getStencil()->getParent(), nullptr);  // not a child
  scene->addChild(clip);
  // The stencil has no parent to pass the stage on to it, so the clipping node itself must forward
  // its own enter.
  EXPECT_TRUE(clip->getStencil()->isRunning());
  clip->removeFromParentAndCleanup(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"enter", "exit", "cleanup"}));
}

TEST_F(ClippingNodeTest, ReplacingTheStencilOfARunningNodeSwapsTheirStages) {
  std::vector<std::string> second;
  ClippingNode* clip = ClippingNode::create(Probe::create(&calls));
  scene->addChild(clip);
  Node* old = clip->getStencil();
  // Keeps the old stencil alive past the swap, so that its state and count can still be read.
  old->retain();
  // Other holders may be included in this count, so the test compares the difference of one rather
  // than a fixed number.
  const unsigned int held = old->getReferenceCount();
  clip->setStencil(Probe::create(&second));
  EXPECT_FALSE(old->isRunning());
  EXPECT_EQ(old->getReferenceCount(), held - 1);  // released by the clipping node
  // A replaced stencil leaves the stage but is not cleaned up, unlike the removal with cleanup in
  // the test above.
  EXPECT_EQ(calls, (std::vector<std::string>{"enter", "exit"}));
  EXPECT_EQ(second, std::vector<std::string>{"enter"});
  old->release();
  // Null is accepted and leaves the node without a stencil. It also detaches the second probe
  // while the local list it writes to still exists.
  clip->setStencil(nullptr);
  EXPECT_EQ(clip->getStencil(), nullptr);
}

TEST_F(ClippingNodeTest, ThresholdAndInversion) {
  ClippingNode* clip = ClippingNode::create();
  EXPECT_EQ(clip->getAlphaThreshold(), 1.f);
  EXPECT_FALSE(clip->isInverted());
  clip->setAlphaThreshold(0.05f);
  EXPECT_EQ(clip->getAlphaThreshold(), 0.05f);
  // Values outside 0 to 1 are clamped to the nearer end: 3 becomes 1 and -1 becomes 0, while 0.05
  // above is kept as given.
  clip->setAlphaThreshold(3.f);
  EXPECT_EQ(clip->getAlphaThreshold(), 1.f);
  clip->setAlphaThreshold(-1.f);
  EXPECT_EQ(clip->getAlphaThreshold(), 0.f);
}

}  // namespace
}  // namespace engine::testing
