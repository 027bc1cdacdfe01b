/*
 * Checks a message box with one OK button: how it looks, what a press does, and how long it keeps
 * its callback target alive. The tests put a box into the fixture's scene, tap at fixed points,
 * and read back a shared event list that the recording targets write to, including a line when
 * they are destroyed. The order of those lines carries the proof: the box leaves the scene, then
 * the target is called, then it is let go. Reference counts matter throughout, so each test that
 * creates a target with new releases its own reference.
 */
#include "core/MessageLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/Touch.h"
#include "engine/label/Label.h"
#include "tests/core/support/RecordingTarget.h"
#include "tests/core/support/ScreenFixture.h"

namespace {

using testing_support::RecordingTarget;

// With the fixture's 1024 x 768 visible area the centre is (512, 384):
// background (512, 414), text (512, 464), OK button (512, 364).
const engine::Vec2 kOkButton{512.f, 364.f};
const engine::Vec2 kText{512.f, 464.f};

class MessageLayerTest : public testing_support::ScreenTest {
 protected:
  MessageLayer* showBox(engine::Ref* target, SEL_CallFuncND ok, void* data) {
    MessageLayer* box = MessageLayer::create();
    box->setMessage("对不起，游戏版本过低，请升级！", target, ok, data);
    scene_->addChild(box);
    return box;
  }

  std::vector<std::string> events_;
};

// The member function of the derived class is cast to the callback type, so it is valid only
// together with a RecordingTarget as target.
const SEL_CallFuncND kOnData = static_cast<SEL_CallFuncND>(&RecordingTarget::onData);
// A writable array, since the callback data is passed as void* and a string literal would not
// convert to it.
char kData[] = "k";

TEST_F(MessageLayerTest, IsCreatedInFrontWithItsTag) {
  MessageLayer* box = MessageLayer::create();
  EXPECT_EQ(box->getLocalZOrder(), 999);
  EXPECT_EQ(box->getTag(), 116);
}

TEST_F(MessageLayerTest, ShowsBackgroundTextAndOkButton) {
  MessageLayer* box = showBox(nullptr, nullptr, nullptr);

  const auto sprites = childrenOf<engine::Sprite>(box);
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_TRUE(shows(sprites[0], "message_bk.png"));
  EXPECT_EQ(sprites[0]->getPosition(), engine::Vec2(512.f, 414.f));
  EXPECT_EQ(sprites[0]->getLocalZOrder(), 1);

  const auto labels = childrenOf<engine::Label>(box);
  ASSERT_EQ(labels.size(), 1u);
  const engine::Label* text = labels[0];
  EXPECT_EQ(text->getString(), "对不起，游戏版本过低，请升级！");
  EXPECT_EQ(text->getLabelType(), engine::Label::LabelType::TTF);
  EXPECT_EQ(text->getTTFConfig().fontFilePath, "Microsoft Yahei");
  EXPECT_EQ(text->getTTFConfig().fontSize, 32.f);
  EXPECT_EQ(text->getDimensions(), engine::Size(580.f, 140.f));
  EXPECT_EQ(text->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
  EXPECT_EQ(text->getVerticalAlignment(), engine::TextVAlignment::CENTER);
  EXPECT_EQ(text->getColor(), (engine::Color3B{84, 41, 13}));
  EXPECT_EQ(text->getPosition(), kText);
  EXPECT_EQ(text->getLocalZOrder(), 2);

  const auto menus = childrenOf<engine::Menu>(box);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0]->getPosition(), engine::Vec2::ZERO);
  EXPECT_EQ(menus[0]->getLocalZOrder(), 3);
  const auto buttons = buttonsOf(box);
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_TRUE(shows(buttons[0]->getNormalImage(), "btn_ok.png"));
  EXPECT_TRUE(shows(buttons[0]->getSelectedImage(), "btn_ok_hover.png"));
  EXPECT_EQ(buttons[0]->getPosition(), kOkButton);
}

TEST_F(MessageLayerTest, OkRemovesTheBoxThenCallsTheTargetWithItsData) {
  auto* target = new RecordingTarget(&events_);
  // The hook runs inside the callback, so it sees whether the box has already left the scene at
  // that moment.
  target->setHook([this] {
    events_.push_back(scene_->getChildByTag(116) == nullptr ? "box gone" : "box shown");
  });
  showBox(target, kOnData, kData);

  tap(kOkButton);

  EXPECT_EQ(events_, (std::vector<std::string>{"data k", "box gone"}));
  EXPECT_EQ(effectFiles(), std::vector<std::string>{"SpecOk.mp3"});
  EXPECT_EQ(scene_->getChildByTag(116), nullptr);
  target->release();
}

TEST_F(MessageLayerTest, OkWithoutTargetOrCallbackOnlyCloses) {
  auto* target = new RecordingTarget(&events_);
  showBox(nullptr, nullptr, nullptr);
  MessageLayer* withoutCallback = MessageLayer::create();
  withoutCallback->setMessage("b", target, nullptr, kData);
  // Both OK buttons lie at the same point. The front box at z 999 takes the first tap, the one at
  // z 1 the second; the separate tag tells them apart.
  withoutCallback->setTag(5);
  scene_->addChild(withoutCallback, 1);  // behind the first box's button

  tap(kOkButton);
  EXPECT_EQ(scene_->getChildByTag(116), nullptr);
  tap(kOkButton);
  EXPECT_EQ(scene_->getChildByTag(5), nullptr);

  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(effectFiles(), (std::vector<std::string>{"SpecOk.mp3", "SpecOk.mp3"}));
  target->release();
  // The test's reference was the last one, so the box without a callback has also let go of its
  // target.
  EXPECT_EQ(events_, std::vector<std::string>{"destroyed"});
}

TEST_F(MessageLayerTest, KeepsItsTargetAliveUntilTheCallbackHasRun) {
  auto* target = new RecordingTarget(&events_);
  showBox(target, kOnData, kData);
  target->release();  // the screen that opened the box goes away; the box still holds it
  EXPECT_TRUE(events_.empty());

  tap(kOkButton);

  EXPECT_EQ(events_, (std::vector<std::string>{"data k", "destroyed"}));
}

TEST_F(MessageLayerTest, ReleasesItsTargetWhenItsParentGoesWithoutAPress) {
  auto* target = new RecordingTarget(&events_);
  engine::Node* holder = engine::Node::create();
  scene_->addChild(holder);
  MessageLayer* box = MessageLayer::create();
  box->setMessage("x", target, kOnData, kData);
  holder->addChild(box);
  // From here the box holds the only reference, and no press will come to drop it.
  target->release();

  holder->removeFromParentAndCleanup(true);
  step();  // drains the autorelease pool

  EXPECT_EQ(events_, std::vector<std::string>{"destroyed"});
}

// The target is the box's parent here, so each holds the other. If the box let go only in its own
// destruction, neither would be freed; leaving the scene has to break the cycle.
TEST_F(MessageLayerTest, ATargetThatHoldsTheBoxIsFreedWithIt) {
  testing_support::RecordingNode* holder = testing_support::RecordingNode::create(&events_);
  scene_->addChild(holder);
  MessageLayer* box = MessageLayer::create();
  box->setMessage("x", holder, static_cast<SEL_CallFuncND>(&testing_support::RecordingNode::onData),
                  nullptr);
  holder->addChild(box);
  step();

  holder->removeFromParentAndCleanup(true);
  step();

  EXPECT_EQ(events_, std::vector<std::string>{"destroyed"});
}

TEST_F(MessageLayerTest, LeavesTheScreenBelowTouchable) {
  // The button lies under the box's text: the tap must go through there, and the box stays open.
  addButtonBelow(kText);
  showBox(nullptr, nullptr, nullptr);

  tap(kText);

  EXPECT_EQ(belowTaps_, 1);
  EXPECT_NE(scene_->getChildByTag(116), nullptr);
}

TEST_F(MessageLayerTest, TouchOperationsClaimAndDoNothing) {
  MessageLayer* box = showBox(nullptr, nullptr, nullptr);
  engine::Touch* touch = engine::Touch::create(0, kText);
  EXPECT_TRUE(box->ccTouchBegan0(touch, nullptr));
  box->ccTouchMoved0(touch, nullptr);
  box->ccTouchEnded0(touch, nullptr);
  box->ccTouchCancelled0(touch, nullptr);
  EXPECT_EQ(box->getParent(), scene_);
  EXPECT_TRUE(effectFiles().empty());
}

}  // namespace
