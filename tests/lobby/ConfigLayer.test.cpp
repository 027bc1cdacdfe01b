// The settings popup: its rows placed from the visible centre, the sliders starting at the
// stored volumes and moving them (and the players) at once, the vibration toggle, closing on a
// tap outside its background only, and logout: asked on the lobby scene with the guest's or the
// account's text, and nothing when the popup hangs elsewhere (at the table).
#include "lobby/ConfigLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ConfirmLayer.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/extension/ControlSlider.h"
#include "engine/label/Label.h"
#include "lobby/ToolbarTopLayer.h"
#include "tests/lobby/LobbyScreenFixture.h"

namespace {

using engine::extension::ControlSlider;
using lobby_test::LobbyScreenTest;

// Each opening builds on the lobby of the moment, so a test that calls startLobby() again must
// fetch its popup again too.
class ConfigTest : public LobbyScreenTest {
 protected:
  /// The popup as the hall's top toolbar opens it.
  ConfigLayer* openFromHall() {
    open(104);
    auto* bar = dynamic_cast<ToolbarTopLayer*>(lobby_->getCurrentLayer()->getChildByTag(49));
    // The handler is called directly, without a tap, so the hall and its toolbar must already be
    // on the stage. The step then lets the popup settle before it is looked up.
    bar->onSettings(nullptr);
    step();
    return dynamic_cast<ConfigLayer*>(bar->getChildByTag(ConfigLayer::kTag));
  }
  // Takes the first toggle found in the popup, so it stays right only while vibration is the first
  // one there.
  static engine::MenuItemToggle* toggle(ConfigLayer& popup) {
    return dynamic_cast<engine::MenuItemToggle*>(find(&popup, [](engine::Node* n) {
      return dynamic_cast<engine::MenuItemToggle*>(n) != nullptr;
    }));
  }
  // Looks among the lobby's direct children only, so a confirmation put on the popup or a toolbar
  // would not be found.
  ConfirmLayer* confirmation() const {
    return dynamic_cast<ConfirmLayer*>(lobby_->getChildByTag(ConfirmLayer::kTag));
  }
};

TEST_F(ConfigTest, TheRowsStandAroundTheVisibleCentre) {
  // At the fixed height of 768, a 1024 x 600 frame is 1024 x 768 / 600 = 1310.72 wide, which puts
  // the centre at 655.36. The vertical centre stays at 384 in both passes.
  for (const float cx : {512.f, 655.36f}) {
    SCOPED_TRACE(cx);
    setFrameSize(1024.f, cx == 512.f ? 768.f : 600.f);
    // The order matters: new size, cleared cache, then a new lobby, so that everything in the
    // popup is placed from the new visible area.
    VisibleRect::resetCache();
    startLobby(125);
    ConfigLayer* popup = openFromHall();
    ASSERT_NE(popup, nullptr);
    const auto at = [&](const char* frame) { return showing(popup, frame)->getPosition(); };
    EXPECT_EQ(at("table_bk.png"), engine::Vec2(cx, 384.f));
    EXPECT_EQ(at("l_music.png"), engine::Vec2(cx - 240.f, 542.f));
    EXPECT_EQ(at("l_effect.png"), engine::Vec2(cx - 240.f, 436.f));
    EXPECT_EQ(at("l_shake.png"), engine::Vec2(cx - 240.f, 332.f));
    EXPECT_EQ(at("l_logout.png"), engine::Vec2(cx + 60.f, 332.f));
    const std::vector<engine::Node*> dividers =
        findAll(popup, [](engine::Node* n) { return shows(n, "line_h.png"); });
    // The count is asserted before the list is indexed. The first divider stands 110 above the
    // centre, 384 + 110 = 494, and the last 110 below it, at 274.
    ASSERT_EQ(dividers.size(), 3u);
    EXPECT_EQ(dividers[0]->getPosition(), engine::Vec2(cx, 494.f));
    EXPECT_EQ(dividers[2]->getPosition(), engine::Vec2(cx, 274.f));
    EXPECT_EQ(popup->getMusicSlider()->getPosition(), engine::Vec2(cx + 40.f, 542.f));
    EXPECT_EQ(popup->getEffectSlider()->getPosition(), engine::Vec2(cx + 40.f, 436.f));
    EXPECT_EQ(toggle(*popup)->getPosition(), engine::Vec2(cx - 113.f, 332.f));
    // Right of its 120-point caption by 10: 60 + 10 + half of the 140-point button.
    EXPECT_EQ(button(popup, "btn_logout.png")->getPosition(), engine::Vec2(cx + 200.f, 332.f));
    // The background's rectangle keeps the popup.
    ASSERT_EQ(popup->keptRects.size(), 1u);
    // A 700 x 500 area around the centre: 384 - 250 = 134 up to 634. Taps within it leave the
    // popup open.
    EXPECT_EQ(popup->keptRects[0], engine::Rect(cx - 350.f, 134.f, 700.f, 500.f));
  }
}

TEST_F(ConfigTest, SlidersStartAtTheStoredVolumesAndMoveThemAtOnce) {
  // Both volumes are stored before the popup opens, because the sliders take their start from
  // them. The values differ, so swapped sliders would be noticed. The player stays at 1 while 0.25
  // is stored, so giving a slider its first value must not count as moving it.
  DataManager::sharedDataManager()->setMusicVolumn(0.25f);
  DataManager::sharedDataManager()->setEffectVolumn(0.75f);
  ConfigLayer* popup = openFromHall();
  ASSERT_NE(popup, nullptr);
  EXPECT_FLOAT_EQ(popup->getMusicSlider()->getValue(), 0.25f);
  EXPECT_FLOAT_EQ(popup->getEffectSlider()->getValue(), 0.75f);
  EXPECT_FLOAT_EQ(popup->getMusicSlider()->getMaximumValue(), 1.f);
  // Opening changed nothing.
  EXPECT_FLOAT_EQ(engine::SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(), 1.f);

  // Setting the value in code runs the same change handling the test expects of a move. Zero is
  // the telling case: after the purge it has to come back as 0 and not as a default for a missing
  // setting.
  popup->getMusicSlider()->setValue(0.f);
  EXPECT_FLOAT_EQ(DataManager::sharedDataManager()->getMusicVolumn(), 0.f);
  EXPECT_FLOAT_EQ(engine::SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(), 0.f);
  popup->getEffectSlider()->setValue(0.5f);
  EXPECT_FLOAT_EQ(DataManager::sharedDataManager()->getEffectVolumn(), 0.5f);
  EXPECT_FLOAT_EQ(engine::SimpleAudioEngine::getInstance()->getEffectsVolume(), 0.5f);
  // Stored: a new client state reads them back.
  DataManager::purgeDataManager();
  // The purge discards the old state, so the manager is fetched anew on each call and no pointer
  // to it is kept across the purge.
  EXPECT_FLOAT_EQ(DataManager::sharedDataManager()->getMusicVolumn(), 0.f);
  EXPECT_FLOAT_EQ(DataManager::sharedDataManager()->getEffectVolumn(), 0.5f);
}

TEST_F(ConfigTest, TheToggleShowsAndSwitchesVibration) {
  // Set before opening, since the toggle picks its first face from the stored flag: index 0 is
  // off, index 1 is on.
  DataManager::sharedDataManager()->setShake(false);
  ConfigLayer* popup = openFromHall();
  engine::MenuItemToggle* shake = toggle(*popup);
  EXPECT_EQ(shake->getSelectedIndex(), 0u);
  EXPECT_TRUE(showing(shake, "btn_shake_off.png") != nullptr);
  tapOn(shake);
  EXPECT_TRUE(DataManager::sharedDataManager()->getShake());
  EXPECT_EQ(shake->getSelectedIndex(), 1u);
  // The second tap shows that the toggle goes back as well, so a handler that could only switch
  // vibration on would fail.
  tapOn(shake);
  EXPECT_FALSE(DataManager::sharedDataManager()->getShake());
}

TEST_F(ConfigTest, ATapOutsideTheBackgroundClosesThePopupAndOneInsideKeepsIt) {
  ConfigLayer* popup = openFromHall();
  // The parent is kept because the popup itself is gone after the second tap and can no longer be
  // asked for it.
  engine::Node* bar = popup->getParent();
  tap(engine::Vec2(512.f, 600.f));  // inside (134 .. 634)
  // Time runs before the check, so a popup that had begun to close would be missing by now.
  advance(0.2f);
  ASSERT_EQ(bar->getChildByTag(ConfigLayer::kTag), popup);
  tap(engine::Vec2(512.f, 700.f));
  advance(0.2f);
  EXPECT_EQ(bar->getChildByTag(ConfigLayer::kTag), nullptr);
}

TEST_F(ConfigTest, LogoutAsksOnTheLobbySceneWithTheTextOfTheAccountKind) {
  struct Case {
    const char* username;
    const char* text;
  };
  // The two names differ in account kind: 来宾3 is a guest and is warned that the data will be
  // cleared, while alice gets the plain question.
  for (const Case& c :
       {Case{"来宾3", "数据会全部清空,确定注销临时账号？"}, Case{"alice", "是否注销当前账号？"}}) {
    SCOPED_TRACE(c.username);
    startLobby(125);
    // The name is set on the player of the lobby just started, and before logout is tapped,
    // because the text depends on it.
    player()->username = c.username;
    ConfigLayer* popup = openFromHall();
    tapOn(button(popup, "btn_logout.png"));
    ConfirmLayer* confirm = confirmation();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getKind(), kConfirmLogout);
    EXPECT_NE(labelWithText(confirm, c.text), nullptr);
  }
  // The confirmation of the last case, alice, is still open. Storing an account now gives its yes
  // something to clear, so the empty name at the end means something.
  ASSERT_TRUE(DataManager::setStoredAccount("alice", "pw"));
  step();
  tapOn(find(confirmation(),
             [](engine::Node* n) { return n->getName() == ConfirmLayer::kYesButtonName; }));
  endSlides();
  EXPECT_EQ(currentTag(), 100);
  EXPECT_EQ(DataManager::getStoredUsername(), "");
}

// At the table the popup hangs under the table's bar, not three levels below the lobby scene.
TEST_F(ConfigTest, LogoutFromAPopupElsewhereShowsNothingAndLogsNobodyOut) {
  // Without a stored account, the final check could not tell a refused logout from a completed
  // one.
  ASSERT_TRUE(DataManager::setStoredAccount("alice", "pw"));
  engine::Layer* table = engine::Layer::create();
  scene_->addChild(table);
  SPopupRequest request;
  request.fromTable = true;
  engine::Layer* popup =
      ScreenRegistry::getInstance()->createPopup(ScreenRegistry::kPopupSettings, request);
  ASSERT_NE(dynamic_cast<ConfigLayer*>(popup), nullptr);
  table->addChild(popup, ConfigLayer::kZOrder, ConfigLayer::kTag);
  // The popup is one level below the table layer and has no lobby scene above it, so logout finds
  // nowhere to ask.
  dynamic_cast<ConfigLayer*>(popup)->onLogout(nullptr);
  // The whole tree under scene_ is searched, so a confirmation hung on the table or on the popup
  // itself would be caught too.
  EXPECT_EQ(find(scene_, [](engine::Node* n) { return dynamic_cast<ConfirmLayer*>(n) != nullptr; }),
            nullptr);
  EXPECT_EQ(DataManager::getStoredUsername(), "alice");
}

}  // namespace
