// The user-info frame: its pieces placed from the visible area, the tab buttons swapping the tab
// at once (same caller, one tab on the stage, results reaching the new one), the back button,
// the spinner, and the charge-record tab's text.
#include "lobby/BaseInfoLayer.h"

#include <gtest/gtest.h>

#include "core/AnimateLoading.h"
#include "engine/menu/Menu.h"
#include "lobby/UserChargeListLayer.h"
#include "lobby/UserInfoSettingLayer.h"
#include "lobby/UserLoginSettingLayer.h"
#include "lobby/UserScoreListLayer.h"
#include "tests/lobby/support/AccountScreenFixture.h"

namespace lobby_test {
namespace {

// After a swap, tests ask lobby_ for its current layer again, because the earlier pointer stands
// for a tab that has left the stage.
class BaseInfoTest : public AccountScreenTest {
 protected:
  // The frame's menu: the one holding the back button.
  static engine::Menu* frameMenu(engine::Node* tab) {
    // The tab must already hold a node named back, since its parent is read directly. The cast
    // gives null when that parent is not a Menu.
    return dynamic_cast<engine::Menu*>(findNamed(tab, "back")->getParent());
  }
};

TEST_F(BaseInfoTest, TheFramePlacesItsPiecesFromTheVisibleArea) {
  for (const engine::Size frameSize : {engine::Size(1024.f, 768.f), engine::Size(1280.f, 720.f)}) {
    SCOPED_TRACE(frameSize.width);
    setFrameSize(frameSize.width, frameSize.height);
    // The visible area is cached, so the reset has to come after the new frame size and before the
    // tab is created. Otherwise the second pass would be placed and measured with the first size.
    VisibleRect::resetCache();
    auto* tab = UserChargeListLayer::create(104);
    scene_->addChild(tab);
    const engine::Rect visible = VisibleRect::getVisibleRect();
    // On a visible width of 1024 this is 31 points. A 1280 x 720 frame at the fixed height of 768
    // is 1365.33 wide, which gives about 41.33.
    const float margin = visible.size.width * 31.f / 1024.f;  // the lobby margin

    // The background and the strip are told apart by child index, so this test depends on their
    // order among the tab's children as well as on their pictures.
    auto* background = dynamic_cast<engine::Sprite*>(tab->getChildren().at(0));
    ASSERT_TRUE(shows(background, "table_bk.png"));
    EXPECT_FLOAT_EQ(background->getScaleX(), visible.size.width / kBackgroundWidth);
    EXPECT_FLOAT_EQ(background->getScaleY(), visible.size.height / kBackgroundHeight);
    EXPECT_EQ(background->getPosition(), VisibleRect::center());
    EXPECT_EQ(background->getLocalZOrder(), 1);

    auto* strip = dynamic_cast<engine::Sprite*>(tab->getChildren().at(1));
    ASSERT_TRUE(shows(strip, "tab_bk.png"));
    // The strip keeps one margin free on each side, so at a width of 1024 it spans 1024 - 62 = 962
    // points. Only its width stretches.
    EXPECT_FLOAT_EQ(strip->getScaleX(), (visible.size.width - 2.f * margin) / kTabStripWidth);
    EXPECT_FLOAT_EQ(strip->getScaleY(), 1.f);
    EXPECT_FLOAT_EQ(strip->getPosition().y, VisibleRect::center().y - 40.5f);
    EXPECT_EQ(strip->getLocalZOrder(), 2);

    engine::Menu* menu = frameMenu(tab);
    EXPECT_EQ(menu->getLocalZOrder(), 3);
    const engine::Vec2 back = findNamed(tab, "back")->getPosition();
    EXPECT_FLOAT_EQ(back.x, visible.getMinX() + margin + kBackWidth / 2.f);
    EXPECT_FLOAT_EQ(back.y, visible.getMaxY() - 66.f);
    // Distances from the right edge, 215 apart, so tab 0 is leftmost. With the edge at x 1024 the
    // buttons stand at 209, 424 and 639.
    const float lefts[] = {815.f, 600.f, 385.f};
    for (int i = 0; i < 3; ++i) {
      auto* button = dynamic_cast<engine::MenuItem*>(findNamed(tab, "tab" + std::to_string(i)));
      ASSERT_NE(button, nullptr);
      EXPECT_FLOAT_EQ(button->getPosition().x, visible.getMaxX() - lefts[i]);
      EXPECT_FLOAT_EQ(button->getPosition().y, visible.getMaxY() - 78.f);
      EXPECT_TRUE(button->isEnabled()) << "tab 3 has no button, so every one is enabled";
    }
    EXPECT_EQ(findNamed(tab, "tab3"), nullptr);
    EXPECT_NE(findText(tab, "暂无充值记录"), nullptr);
    tab->removeFromParent();
  }
}

TEST_F(BaseInfoTest, TheCurrentTabsButtonIsDisabled) {
  auto* tab = open<UserInfoSettingLayer>(MainScene::kScreenUserInfo);
  ASSERT_NE(tab, nullptr);
  // The user info screen is tab 1, so the middle button is the one switched off and cannot swap
  // the tab for itself.
  const bool expected[] = {true, false, true};
  for (int i = 0; i < 3; ++i) {
    auto* button = dynamic_cast<engine::MenuItem*>(findNamed(tab, "tab" + std::to_string(i)));
    EXPECT_EQ(button->isEnabled(), expected[i]) << i;
  }
}

TEST_F(BaseInfoTest, ATabButtonSwapsTheTabAtOnceKeepingTheCaller) {
  auto* profile = open<UserInfoSettingLayer>(MainScene::kScreenUserInfo);
  ASSERT_NE(profile, nullptr);
  ASSERT_EQ(profile->getCallerId(), MainScene::kScreenHall);
  struct Case {
    int tab;
    const char* className;
  };
  // The order matters: starting on tab 1, the taps go 2, 0, 1, so no case taps the disabled button
  // of the tab already shown. className only labels a failure.
  for (const Case c : {Case{2, "UserScoreListLayer"}, Case{0, "UserLoginSettingLayer"},
                       Case{1, "UserInfoSettingLayer"}}) {
    SCOPED_TRACE(c.className);
    tapNamed(lobby_->getCurrentLayer(), "tab" + std::to_string(c.tab));
    auto* now = dynamic_cast<BaseInfoLayer*>(lobby_->getCurrentLayer());
    ASSERT_NE(now, nullptr);
    // No endSlides() comes before this check, so a swap done by sliding would still be under way
    // and show up here.
    EXPECT_FALSE(lobby_->isSliding()) << "no slide between tabs";
    EXPECT_EQ(now->getTabIndex(), c.tab);
    EXPECT_EQ(now->getCallerId(), MainScene::kScreenHall);
    // The three tabs share tag 115, so the tag cannot tell them apart. The tab index above does
    // that, and the tag count below shows that just one is left.
    EXPECT_EQ(now->getTag(), 115);
    EXPECT_EQ(now->getLocalZOrder(), 2);
    step();
    EXPECT_EQ(screenTags(), std::vector<int>{115}) << "the old tab is gone";
  }
  EXPECT_EQ(effectFiles().back(), "SpecOk.mp3");
}

TEST_F(BaseInfoTest, ATabTappedWhileItSlidesInWaitsForTheSlideToEnd) {
  // Entering and running a single step leaves the slide unfinished, which the rest of the test
  // needs. The assertion on isSliding() guards that condition.
  lobby_->enterLayer(MainScene::kScreenUserInfo);
  step();
  ASSERT_TRUE(lobby_->isSliding());
  auto* sliding = dynamic_cast<BaseInfoLayer*>(lobby_->getCurrentLayer());
  ASSERT_NE(sliding, nullptr);
  sliding->switchToTab(BaseInfoLayer::kTabGameRecord);
  EXPECT_EQ(lobby_->getCurrentLayer(), sliding) << "nothing swapped mid-slide";
  endSlides();
  EXPECT_FALSE(lobby_->isSliding()) << "the slide ended as ever";
  // The swap is made by a fresh tap once the slide is over, so the test does not rely on the
  // earlier request being remembered.
  tapNamed(sliding, "tab2");
  EXPECT_NE(current<UserScoreListLayer>(), nullptr);
}

TEST_F(BaseInfoTest, BackReturnsToTheScreenThatOpenedTheFrame) {
  // Starting from the classic rooms rather than the hall makes the check sharper: a back button
  // that fell back to the hall, or to the login settings tab, would fail.
  lobby_->enterLayer(MainScene::kScreenClassicRooms);
  endSlides();
  auto* tab = open<UserLoginSettingLayer>(MainScene::kScreenLoginSettings);
  ASSERT_NE(tab, nullptr);
  tapNamed(tab, "tab2");
  tapNamed(lobby_->getCurrentLayer(), "back");
  endSlides();
  EXPECT_EQ(currentTag(), MainScene::kScreenClassicRooms);
  EXPECT_EQ(effectFiles().back(), "SpecCancelOrReturn.mp3");
}

TEST_F(BaseInfoTest, TheSpinnerComesAndGoesByItsTagOnly) {
  auto* tab = open<UserInfoSettingLayer>(MainScene::kScreenUserInfo);
  tab->doLoading();
  auto* spinner = dynamic_cast<AnimateLoading*>(tab->getChildByTag(BaseInfoLayer::kLoadingTag));
  ASSERT_NE(spinner, nullptr);
  EXPECT_FLOAT_EQ(spinner->getScaleX(), 0.5f);
  EXPECT_EQ(spinner->getPosition(), VisibleRect::center() - engine::Vec2(0.f, 30.f));
  EXPECT_EQ(spinner->getLocalZOrder(), 3);
  tab->removeLoading();
  // The tag must be free before the plain node goes in, or the last lookup could find a leftover
  // spinner instead.
  EXPECT_EQ(tab->getChildByTag(BaseInfoLayer::kLoadingTag), nullptr);

  // Another node under that tag is not the spinner and stays.
  tab->addChild(engine::Node::create(), 0, BaseInfoLayer::kLoadingTag);
  tab->removeLoading();
  EXPECT_NE(tab->getChildByTag(BaseInfoLayer::kLoadingTag), nullptr);
}

}  // namespace
}  // namespace lobby_test
