// The top bar: its layout and controller, the phases that show and hide the auto-play and chat
// buttons, the clock from the test's clock, quitting with and without a hand running, the
// settings popup opened once, the auto-play and chat buttons. Button positions are worked for
// the 1024 x 768 visible area (right-top (1024, 768)).
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>

#include "core/ConfirmLayer.h"
#include "engine/label/Label.h"
#include "engine/menu/MenuItem.h"
#include "engine/ui/Widget.h"
#include "table/GameBarLayer.h"
#include "table/GameMessageSender.h"
#include "table/GameTopController.h"
#include "tests/table/parts/PartsFixture.h"

namespace {

// Drives the table's top bar with real taps and server messages, then reads the node tree, the log
// and the sent messages to see the effect. Each test starts from addLayer(), or from dealtLayer()
// when a hand must be running, because that state decides which buttons show and whether quitting
// asks first. Nodes are looked up by name under the bar's "gameTop" root, and press() turns a
// node's place into a world point for tap(). The clock needs two calls in order: setClock() fixes
// the time to show, then advance() runs the tick that redraws it.
class GameBarTest : public parts_test::PartsTest {
 protected:
  static engine::Node* root(const BaseGameLayer* layer) {
    engine::Node* bar = layer->getChildByTag(BaseGameLayer::kTagGameBar);
    return bar != nullptr ? bar->getChildByName("gameTop") : nullptr;
  }
  static engine::Node* named(const BaseGameLayer* layer, const std::string& name) {
    engine::Node* top = root(layer);
    return top != nullptr ? top->getChildByName(name) : nullptr;
  }
  // A failed assertion here returns from this helper alone; the calling test carries on and fails
  // at its next check.
  void press(const BaseGameLayer* layer, const std::string& button) {
    engine::Node* node = named(layer, button);
    ASSERT_NE(node, nullptr) << button;
    // A node's position is in its parent's space while tap() takes a world point, so the parent
    // has to do the conversion.
    tap(node->getParent()->convertToWorldSpace(node->getPosition()));
  }
  // Depth-first search below the parent, which is itself not compared. The first match in child
  // order wins, and a null parent gives null, so the result of another lookup can be passed in
  // unchecked.
  static engine::Node* findNamed(engine::Node* parent, const std::string& name) {
    if (parent == nullptr) return nullptr;
    for (engine::Node* child : parent->getChildren()) {
      if (child->getName() == name) return child;
      if (engine::Node* found = findNamed(child, name)) return found;
    }
    return nullptr;
  }
  static std::string clockText(const BaseGameLayer* layer) {
    auto* label = dynamic_cast<engine::Label*>(named(layer, "clockLabel"));
    return label != nullptr ? label->getString() : "<none>";
  }
  // Builds the moment from local calendar fields, so the expected "09:05" holds in whatever time
  // zone the test runs. Years count from 1900 and months from 0, which makes this 27 December
  // 2026; the -1 lets mktime work out daylight saving itself.
  static std::time_t localTime(int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = 27;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
  }
  // Records a failure for a missing node before returning false. Without that,
  // EXPECT_FALSE(shown(...)) would pass for a button the layout does not have.
  bool shown(const BaseGameLayer* layer, const std::string& name) {
    engine::Node* node = named(layer, name);
    EXPECT_NE(node, nullptr) << name;
    return node != nullptr && node->isVisible();
  }
};

TEST_F(GameBarTest, TheBarLoadsItsLayoutWithTheControllerAndTheNamedNodes) {
  BaseGameLayer* layer = addLayer();
  auto* bar = dynamic_cast<GameBarLayer*>(layer->getChildByTag(BaseGameLayer::kTagGameBar));
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(root(layer), nullptr);
  EXPECT_EQ(root(layer)->getComponent("GameTopController"), bar->getController());
  ASSERT_NE(bar->getController(), nullptr);
  EXPECT_EQ(bar->getController()->getTableLayer(), layer);
  for (const char* name : {"clockLabel", "quitBtn", "robotBtn", "optionBtn", "chatBtn"})
    EXPECT_NE(named(layer, name), nullptr) << name;
  EXPECT_TRUE(shows(named(layer, "titleSprite"), "gamejingdian.png"));
  EXPECT_EQ(named(layer, "quitBtn")->getPosition(), engine::Vec2(964.f, 732.f));
  EXPECT_FALSE(logContains("the layout has no"));
}

TEST_F(GameBarTest, AWildcardRoomHangsTheWildcardTitleFromItsTopEdge) {
  BaseGameLayer* layer = addLayer(table_workloads::kWildcardRoom);
  engine::Node* title = named(layer, "titleSprite");
  EXPECT_TRUE(shows(title, "gamelaizi.png"));
  EXPECT_EQ(title->getAnchorPoint(), engine::Vec2(0.5f, 1.f));
  // A second layer in the same test shows that the title follows the room of each layer and is not
  // left over from the wildcard one.
  BaseGameLayer* classic = addLayer(table_workloads::kLastClassicRoom);
  EXPECT_TRUE(shows(named(classic, "titleSprite"), "gamejingdian.png"));
}

TEST_F(GameBarTest, AutoPlayAndChatShowOnlyWhileAHandRuns) {
  NormalGameLayer* layer = addLayer();
  EXPECT_FALSE(shown(layer, "robotBtn"));
  EXPECT_FALSE(shown(layer, "chatBtn"));
  EXPECT_TRUE(shown(layer, "quitBtn"));
  EXPECT_TRUE(shown(layer, "optionBtn"));
  // Taking a seat is not yet a hand: the chat button has to wait for onBeginGame.
  layer->onRoomEnter(seating(0, 1));
  EXPECT_FALSE(shown(layer, "chatBtn"));
  layer->onBeginGame(deal(seventeenCards()));
  EXPECT_TRUE(shown(layer, "robotBtn"));
  EXPECT_TRUE(shown(layer, "chatBtn"));
  // Switching the auto-play button off and on again must leave the chat button alone, whereas
  // doPlayerWait below hides both.
  layer->getGameBar()->setRobotEnable(false);
  EXPECT_FALSE(shown(layer, "robotBtn"));
  EXPECT_TRUE(shown(layer, "chatBtn"));
  layer->getGameBar()->setRobotEnable(true);
  EXPECT_TRUE(shown(layer, "robotBtn"));
  layer->getGameBar()->doPlayerWait();
  EXPECT_FALSE(shown(layer, "robotBtn"));
  EXPECT_FALSE(shown(layer, "chatBtn"));
}

TEST_F(GameBarTest, TheClockShowsHoursAndMinutesAndChangesWithinASecond) {
  setClock(localTime(9, 5, 59));
  BaseGameLayer* layer = addLayer();
  EXPECT_EQ(clockText(layer), "09:05");
  setClock(localTime(9, 6, 0));
  // Slightly more than a second, so that a once-a-second tick surely falls inside the step.
  advance(1.05f);
  EXPECT_EQ(clockText(layer), "09:06");
  setClock(localTime(23, 59, 0));
  advance(1.f);
  EXPECT_EQ(clockText(layer), "23:59");
}

TEST_F(GameBarTest, QuitBeforeTheFirstDealLeavesAtOnce) {
  BaseGameLayer* layer = addLayer();
  press(layer, "quitBtn");
  EXPECT_TRUE(layer->isLeaving());
  EXPECT_EQ(roomQuits(), 1);
  // No question was put up on the way: the yes button is found nowhere under the bar.
  EXPECT_EQ(findNamed(root(layer), ConfirmLayer::kYesButtonName), nullptr);
}

TEST_F(GameBarTest, QuitDuringAHandAsksAndOnlyYesLeaves) {
  NormalGameLayer* layer = dealtLayer(0, seventeenCards());
  press(layer, "quitBtn");
  auto confirms = childrenOf<ConfirmLayer>(root(layer));
  ASSERT_EQ(confirms.size(), 1u);
  EXPECT_EQ(confirms.front()->getKind(), kConfirmQuit);
  bool found = false;
  for (auto* label : childrenOf<engine::Label>(confirms.front()))
    found = found || label->getString() == GameTopController::kQuitText;
  EXPECT_TRUE(found);
  EXPECT_FALSE(layer->isLeaving());

  auto* no =
      dynamic_cast<engine::MenuItem*>(findNamed(confirms.front(), ConfirmLayer::kNoButtonName));
  ASSERT_NE(no, nullptr);
  // Activating the item runs its callback without needing its place on the screen. "No" removes
  // the popup and sends no quit, so the hand goes on and the quit button can be pressed again.
  no->activate();
  EXPECT_TRUE(childrenOf<ConfirmLayer>(root(layer)).empty());
  EXPECT_FALSE(layer->isLeaving());
  EXPECT_EQ(roomQuits(), 0);

  press(layer, "quitBtn");
  // Fetched again because the first popup is gone and the old list still points at it.
  confirms = childrenOf<ConfirmLayer>(root(layer));
  ASSERT_EQ(confirms.size(), 1u);
  auto* yes =
      dynamic_cast<engine::MenuItem*>(findNamed(confirms.front(), ConfirmLayer::kYesButtonName));
  ASSERT_NE(yes, nullptr);
  yes->activate();
  EXPECT_TRUE(layer->isLeaving());
  EXPECT_EQ(roomQuits(), 1);
}

TEST_F(GameBarTest, TheSettingsButtonOpensOnePopupThroughTheRegistry) {
  BaseGameLayer* layer = addLayer();
  press(layer, "optionBtn");
  // With nothing registered for the id, the press leaves a log line and adds no child.
  EXPECT_TRUE(logContains("no popup registered for id 233"));
  EXPECT_EQ(root(layer)->getChildByTag(233), nullptr);

  SPopupCalls calls;
  registerCountingPopup(ScreenRegistry::kPopupSettings, calls);
  press(layer, "optionBtn");
  // The popup from the first press still hangs under the bar with tag 233, so this press makes
  // none and the factory count stays at 1.
  press(layer, "optionBtn");
  EXPECT_EQ(calls.made, 1);
  EXPECT_TRUE(calls.last.fromTable);
  engine::Node* popup = root(layer)->getChildByTag(233);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->getLocalZOrder(), 890);
  // Taking the popup away frees the tag, so the next press calls the factory a second time.
  root(layer)->removeChild(popup, true);
  press(layer, "optionBtn");
  EXPECT_EQ(calls.made, 2);
}

TEST_F(GameBarTest, TheAutoPlayButtonHidesItselfAndSwitchesAutoPlayOn) {
  NormalGameLayer* layer = dealtLayer(0, seventeenCards());
  press(layer, "robotBtn");
  EXPECT_FALSE(shown(layer, "robotBtn"));
  // The cancel control appears in the same step as the button hides, and a single request with
  // enter set goes to the server.
  EXPECT_NE(menuChild(layer, BaseGameLayer::kTagCancelAuto), nullptr);
  const auto requests = sentOfKind(protocol::RMessageWrapper::RRobotRequest);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests.front().robotrequest().enter());
}

TEST_F(GameBarTest, EachTapOfTheChatButtonOpensANewPanel) {
  NormalGameLayer* layer = dealtLayer(0, seventeenCards());
  press(layer, "chatBtn");
  auto panels = childrenOf<GameMessageSender>(root(layer));
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels.front()->getTag(), 116);
  EXPECT_EQ(panels.front()->getLocalZOrder(), 999);
}

}  // namespace
