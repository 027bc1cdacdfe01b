/*
 * Exercises the modal yes/no dialog through real taps at fixed screen points and checks its
 * layout, its callbacks and how it holds its target. Tests put a dialog on scene_ with
 * showDialog(), tap a button, then read events_, where the recording target logs its callbacks and
 * its own destruction. The order of those entries carries most of the meaning: the dialog must
 * leave the scene before the callback runs, and the target must live until the callback has
 * returned. Because yes and no swap sides with the kind, the same tap point means different
 * buttons in different tests.
 */
#include "core/ConfirmLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/label/Label.h"
#include "tests/core/support/RecordingTarget.h"
#include "tests/core/support/ScreenFixture.h"

namespace {

using testing_support::RecordingTarget;

// Centre (512, 384): the buttons sit at (512 - 145, 364) = (367, 364) and (512 + 145, 364) =
// (657, 364); the text at (512, 464).
const engine::Vec2 kLeft{367.f, 364.f};
const engine::Vec2 kRight{657.f, 364.f};
// Lies on neither button, so a tap here can only test what the dialog does with touches elsewhere.
const engine::Vec2 kOutside{100.f, 100.f};

// A pointer to a member of the derived target does not convert to the base class callback type by
// itself, so the casts are required. They are valid only while the target passed along really is a
// RecordingTarget.
const SEL_CallFuncND kOnData = static_cast<SEL_CallFuncND>(&RecordingTarget::onData);
const SEL_CallFunc kOnNoData = static_cast<SEL_CallFunc>(&RecordingTarget::onNoData);
// A modifiable array, because the callback data travels as a plain void* and a string literal
// would not convert to it.
char kData[] = "7";

class ConfirmLayerTest : public testing_support::ScreenTest {
 protected:
  // Sets the message before adding the dialog to the scene, the order the tests in this file
  // share. The returned pointer is good only while the dialog stays in the scene, since the tests
  // hold no reference of their own.
  ConfirmLayer* showDialog(ETypeConfirm kind, engine::Ref* target, SEL_CallFuncND yes, void* data,
                           SEL_CallFunc no) {
    ConfirmLayer* dialog = ConfirmLayer::create(kind);
    dialog->setMessage("确定退出吗？", target, yes, data, no);
    scene_->addChild(dialog);
    return dialog;
  }

  // Targets keep a pointer to this list and write to it even while being destroyed, so it has to
  // outlive them.
  std::vector<std::string> events_;
};

TEST_F(ConfirmLayerTest, IsCreatedInFrontWithItsTagAndKind) {
  ConfirmLayer* dialog = ConfirmLayer::create(kConfirmQuit);
  EXPECT_EQ(dialog->getLocalZOrder(), 999);
  EXPECT_EQ(dialog->getTag(), 117);
  EXPECT_EQ(dialog->getKind(), kConfirmQuit);
}

TEST_F(ConfirmLayerTest, ButtonArtAndLayoutFollowTheKind) {
  struct Case {
    int kind;
    const char* yesNormal;
    const char* yesPressed;
    engine::Vec2 yesAt;
    int yesOpacity;
    engine::Vec2 noAt;
    int noOpacity;
  };
  // Leaving kinds (1 logout, 3 quit) put yes on the left at half opacity; pay, ok and every
  // other value put it on the right at full opacity and dim the no button on the left.
  const Case cases[] = {
      {0, "btn_pay.png", "btn_pay_hover.png", kRight, 255, kLeft, 128},
      {1, "btn_blogout.png", "btn_blogout_hover.png", kLeft, 128, kRight, 255},
      {2, "btn_ok.png", "btn_ok_hover.png", kRight, 255, kLeft, 128},
      {3, "btn_bquit.png", "btn_bquit_hover.png", kLeft, 128, kRight, 255},
      {5, "btn_ok.png", "btn_ok_hover.png", kRight, 255, kLeft, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The kind goes through a cast so that 5, which has no art of its own, can be passed; it must
    // fall back to the ok layout.
    ConfirmLayer* dialog =
        showDialog(static_cast<ETypeConfirm>(c.kind), nullptr, nullptr, nullptr, nullptr);
    const auto buttons = buttonsOf(dialog);
    ASSERT_EQ(buttons.size(), 2u);
    // Yes comes first in the list for all the kinds here, even when it stands on the right, so the
    // index identifies the button and the position does not.
    const engine::MenuItemSprite* yes = buttons[0];
    const engine::MenuItemSprite* no = buttons[1];
    EXPECT_TRUE(shows(yes->getNormalImage(), c.yesNormal));
    EXPECT_TRUE(shows(yes->getSelectedImage(), c.yesPressed));
    EXPECT_EQ(yes->getPosition(), c.yesAt);
    EXPECT_EQ(yes->getOpacity(), c.yesOpacity);
    EXPECT_TRUE(shows(no->getNormalImage(), "btn_cancel.png"));
    EXPECT_TRUE(shows(no->getSelectedImage(), "btn_cancel_hover.png"));
    EXPECT_EQ(no->getPosition(), c.noAt);
    EXPECT_EQ(no->getOpacity(), c.noOpacity);
    // Clears the scene for the next case, so that dialogs with the same tag do not stack up.
    dialog->removeFromParentAndCleanup(true);
  }
}

TEST_F(ConfirmLayerTest, ShowsBackgroundAndText) {
  ConfirmLayer* dialog = showDialog(kConfirmOk, nullptr, nullptr, nullptr, nullptr);
  const auto sprites = childrenOf<engine::Sprite>(dialog);
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_TRUE(shows(sprites[0], "message_bk.png"));
  // The background sits 30 above the screen centre (384 + 30 = 414) and the text 80 above it
  // (464).
  EXPECT_EQ(sprites[0]->getPosition(), engine::Vec2(512.f, 414.f));
  const auto labels = childrenOf<engine::Label>(dialog);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->getString(), "确定退出吗？");
  EXPECT_EQ(labels[0]->getPosition(), engine::Vec2(512.f, 464.f));
  EXPECT_EQ(labels[0]->getTTFConfig().fontSize, 32.f);
  const auto menus = childrenOf<engine::Menu>(dialog);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0]->getLocalZOrder(), 3);
}

TEST_F(ConfirmLayerTest, YesRemovesTheDialogThenCallsWithDataAndNoSound) {
  auto* target = new RecordingTarget(&events_);
  // The hook runs from inside the callback and looks for the dialog by its tag. "gone" after "data
  // 7" therefore shows that the dialog had already left the scene when the callback began.
  target->setHook(
      [this] { events_.push_back(scene_->getChildByTag(117) == nullptr ? "gone" : "shown"); });
  showDialog(kConfirmPay, target, kOnData, kData, kOnNoData);

  tap(kRight);  // yes of the pay layout

  EXPECT_EQ(events_, (std::vector<std::string>{"data 7", "gone"}));
  EXPECT_TRUE(effectFiles().empty());
  target->release();
}

TEST_F(ConfirmLayerTest, NoPlaysTheCancelSoundRemovesThenCalls) {
  auto* target = new RecordingTarget(&events_);
  target->setHook(
      [this] { events_.push_back(scene_->getChildByTag(117) == nullptr ? "gone" : "shown"); });
  showDialog(kConfirmLogout, target, kOnData, kData, kOnNoData);

  // The same point is yes in the pay layout; a leaving kind swaps the sides, so here it reaches
  // the no callback and the cancel sound.
  tap(kRight);  // no of the logout layout

  EXPECT_EQ(events_, (std::vector<std::string>{"nodata", "gone"}));
  EXPECT_EQ(effectFiles(), std::vector<std::string>{"SpecCancelOrReturn.mp3"});
  target->release();
}

TEST_F(ConfirmLayerTest, ACallbackThatOpensANewDialogFindsNoOldOne) {
  auto* target = new RecordingTarget(&events_);
  // Opens a second dialog with the same tag from within the callback. If the first were still in
  // the scene, the two would coexist and a lookup by tag could return the wrong one.
  target->setHook([this] {
    ConfirmLayer* next = ConfirmLayer::create(kConfirmOk);
    next->setMessage("again", nullptr, nullptr, nullptr, nullptr);
    scene_->addChild(next);
  });
  showDialog(kConfirmOk, target, kOnData, kData, nullptr);

  tap(kRight);

  // Counts the children by hand because getChildByTag gives a single match and could not reveal a
  // second dialog.
  std::size_t withTag = 0;
  for (engine::Node* child : scene_->getChildren()) withTag += child->getTag() == 117 ? 1u : 0u;
  EXPECT_EQ(withTag, 1u);
  const auto labels = childrenOf<engine::Label>(scene_->getChildByTag(117));
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->getString(), "again");
  target->release();
}

TEST_F(ConfirmLayerTest, ButtonsWithoutCallbacksOnlyClose) {
  showDialog(kConfirmOk, nullptr, nullptr, nullptr, nullptr);
  tap(kRight);
  EXPECT_EQ(scene_->getChildByTag(117), nullptr);
  showDialog(kConfirmOk, nullptr, nullptr, nullptr, nullptr);
  tap(kLeft);
  EXPECT_EQ(scene_->getChildByTag(117), nullptr);
  // Two dialogs were closed but only one sound was played, the one for no.
  EXPECT_EQ(effectFiles(), std::vector<std::string>{"SpecCancelOrReturn.mp3"});
}

TEST_F(ConfirmLayerTest, KeepsItsTargetAliveUntilTheCallbackHasRun) {
  struct Case {
    const char* name;
    engine::Vec2 button;
    const char* event;
  };
  const Case cases[] = {{"yes", kRight, "data 7"}, {"no", kLeft, "nodata"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events_.clear();
    auto* target = new RecordingTarget(&events_);
    showDialog(kConfirmPay, target, kOnData, kData, kOnNoData);
    // The target starts with one reference and the dialog adds another, so this release leaves the
    // dialog as sole owner. Were the dialog to drop it on leaving the scene, before the call,
    // "destroyed" would precede the callback's entry or the call would hit a dead object.
    target->release();  // only the dialog holds it now
    EXPECT_TRUE(events_.empty());

    tap(c.button);

    EXPECT_EQ(events_, (std::vector<std::string>{c.event, "destroyed"}));
  }
}

// A scene layer that hangs its own confirmation and is its target: when the layer goes with
// cleanup, the dialog lets it go, so neither keeps the other alive.
TEST_F(ConfirmLayerTest, ATargetThatHoldsTheDialogIsFreedWithIt) {
  testing_support::RecordingNode* holder = testing_support::RecordingNode::create(&events_);
  scene_->addChild(holder);
  ConfirmLayer* dialog = ConfirmLayer::create(kConfirmLogout);
  dialog->setMessage("是否注销当前账号？", holder,
                     static_cast<SEL_CallFuncND>(&testing_support::RecordingNode::onData), nullptr,
                     nullptr);
  // Closes a ring: the holder owns the dialog as its child, and the dialog holds the holder as its
  // target.
  holder->addChild(dialog);
  // Lets the autorelease pool drop the references left from creation, so that only the scene and
  // the ring keep the objects alive.
  step();

  // The cleanup flag matters: it is the cleanup that makes the dialog let its target go and so
  // breaks the ring.
  holder->removeFromParentAndCleanup(true);
  step();  // drains the autorelease pool

  EXPECT_EQ(events_, std::vector<std::string>{"destroyed"});
}

TEST_F(ConfirmLayerTest, SwallowsTapsMeantForTheScreenBelowUntilItCloses) {
  addButtonBelow(kOutside);
  showDialog(kConfirmOk, nullptr, nullptr, nullptr, nullptr);

  tap(kOutside);
  EXPECT_EQ(belowTaps_, 0);
  EXPECT_NE(scene_->getChildByTag(117), nullptr);  // an outside tap does not close it
  advance(0.5f);
  EXPECT_NE(scene_->getChildByTag(117), nullptr);

  tap(kLeft);  // no
  tap(kOutside);
  // The count is 1 and not 2: the earlier tap was swallowed for good, and the button below gets
  // touches again once the dialog is gone.
  EXPECT_EQ(belowTaps_, 1);
}

}  // namespace
