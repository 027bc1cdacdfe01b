// Instant actions: callbacks, removal, visibility, placement, flips.
#include "engine/actions/InstantActions.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/Director.h"
#include "tests/engine/actions/ActionFixture.h"

namespace engine::testing {
namespace {

using InstantActionsTest = ActionFixture;

// A node that stores both flip flags, so a test can read back what FlipX and FlipY set. The
// fixture's plain node_ does not implement Flippable and serves as the opposite case.
class FlippableNode : public Node, public Flippable {
 public:
  static FlippableNode* create() {
    auto* node = new FlippableNode();
    return autoreleaseIfInitialised(node, node->init());
  }
  void setFlippedX(bool f) override { x_ = f; }
  void setFlippedY(bool f) override { y_ = f; }
  [[nodiscard]] bool isFlippedX() const override { return x_; }
  [[nodiscard]] bool isFlippedY() const override { return y_; }

 private:
  bool x_ = false, y_ = false;
};

TEST_F(InstantActionsTest, CallFuncAndCallFuncNRunOnce) {
  int calls = 0;
  Node* seen = nullptr;
  node_->runAction(CallFunc::create([&calls] { ++calls; }));
  node_->runAction(CallFuncN::create([&seen](Node* n) { seen = n; }));
  // 0.1 s spans several frames, so a count of exactly 1 also shows that the callback is not
  // repeated on later frames, and 0 running actions shows that both actions finished.
  advance(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, node_);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(InstantActionsTest, EmptyFunctionsAreRefused) {
  // nullptr becomes an empty std::function. Each create call returns null instead of an action and
  // logs one line, hence 2 lines in all.
  EXPECT_EQ(CallFunc::create(nullptr), nullptr);
  EXPECT_EQ(CallFuncN::create(nullptr), nullptr);
  EXPECT_EQ(logLines().size(), 2u);
}

TEST_F(InstantActionsTest, VisibilityAndPlacement) {
  struct Case {
    const char* what;
    std::function<ActionInstant*()> make;
    bool visibleBefore, visibleAfter;
  };
  const Case cases[] = {
      {"Show", [] { return Show::create(); }, false, true},
      {"Hide", [] { return Hide::create(); }, true, false},
      {"Toggle from shown", [] { return ToggleVisibility::create(); }, true, false},
      {"Toggle from hidden", [] { return ToggleVisibility::create(); }, false, true},
      {"Show reversed", [] { return Show::create()->reverse(); }, true, false},
  };
  // The cases share node_, so each sets its starting visibility first, and the single step has to
  // finish the action before the next case begins.
  for (const Case& c : cases) {
    node_->setVisible(c.visibleBefore);
    node_->runAction(c.make());
    step();
    EXPECT_EQ(node_->isVisible(), c.visibleAfter) << c.what;
  }
  node_->runAction(Place::create(Vec2(3, 4)));
  step();
  EXPECT_EQ(node_->getPosition(), Vec2(3, 4));
}

TEST_F(InstantActionsTest, RemoveSelfRemovesTheTarget) {
  // The scene is fetched before the step and checked afterwards instead of node_, which may no
  // longer exist once it is removed. A count of 0 relies on node_ being the scene's only child.
  Node* scene = Director::getInstance()->getRunningScene();
  node_->runAction(RemoveSelf::create());
  step();
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(InstantActionsTest, FlipsActOnFlippableNodesAndLogOnOthers) {
  FlippableNode* sprite = FlippableNode::create();
  Director::getInstance()->getRunningScene()->addChild(sprite);
  sprite->runAction(FlipX::create(true));
  sprite->runAction(FlipY::create(true));
  node_->runAction(FlipX::create(true));
  step();
  EXPECT_TRUE(sprite->isFlippedX());
  EXPECT_TRUE(sprite->isFlippedY());
  // Exactly one line: it comes from FlipX on node_, while the two flips on the sprite log nothing.
  EXPECT_EQ(logCount("cannot be flipped"), 1u);
}

}  // namespace
}  // namespace engine::testing
