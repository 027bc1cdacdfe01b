/*
 * Drives the entry screen by tapping scene coordinates and checks what reaches the lobby scene,
 * the host bridge, the sound effects and the analytics. The host's answer to the WeChat check is
 * set before the screen is created, because it decides between two and three buttons. A guest
 * login stores the account in the lobby at the tap, slides to the loading screen and connects only
 * once the slide has ended, so those tests advance time between their checks. A pending lobby
 * message must likewise be set before the screen is shown, and it stays until a login starts.
 */
#include "core/StartLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/FunctionFactory.h"
#include "core/LoadingLayer.h"
#include "core/MainScene.h"
#include "core/MessageLayer.h"
#include "engine/label/Label.h"
#include "platform/analytics/MtaServiceCC.h"
#include "tests/core/support/ScreenFixture.h"

namespace {

// Centre (512, 384): logo (512, 444); buttons on the row y = 384 - 200 = 184 at x = 512 - 350,
// 512 and 512 + 350.
const engine::Vec2 kGuest{162.f, 184.f};
const engine::Vec2 kWeixin{512.f, 184.f};
const engine::Vec2 kAccount{862.f, 184.f};

class StartLayerTest : public testing_support::LobbyTest {
 protected:
  /// The host answers the WeChat check with `installed`; the entry screen enters the lobby.
  StartLayer* showEntry(const std::string& installed) {
    bridge_->setAnswer("weixin", installed);
    StartLayer* entry = StartLayer::create();
    lobby_->addChild(entry, 1);
    // Makes the screen the one a later slide replaces: after a guest login the lobby detaches it.
    lobby_->setCurrentLayer(entry);
    return entry;
  }

  // Holds every recorded host call, so the WeChat check made for the screen itself comes first in
  // the comparisons below.
  std::vector<std::string> hostCalls() const { return bridge_->getLines(); }
};

// Read straight after create(), with no parent involved, so both values are the screen's own.
TEST_F(StartLayerTest, IsCreatedAsScreen100) {
  StartLayer* entry = StartLayer::create();
  EXPECT_EQ(entry->getLocalZOrder(), 2);
  EXPECT_EQ(entry->getTag(), 100);
}

TEST_F(StartLayerTest, ShowsTheLogoAndThreeButtonsWithWeixin) {
  StartLayer* entry = showEntry("true");

  EXPECT_EQ(hostCalls(), std::vector<std::string>{"callLocalString weixin checkInstalled"});
  const auto sprites = childrenOf<engine::Sprite>(entry);
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_TRUE(shows(sprites[0], "logo.png"));
  EXPECT_EQ(sprites[0]->getScale(), 1.35f);
  EXPECT_EQ(sprites[0]->getPosition(), engine::Vec2(512.f, 444.f));
  EXPECT_EQ(sprites[0]->getLocalZOrder(), 0);
  const auto menus = childrenOf<engine::Menu>(entry);
  ASSERT_EQ(menus.size(), 1u);
  // With the menu at zero, button positions equal the screen coordinates that the taps use.
  EXPECT_EQ(menus[0]->getPosition(), engine::Vec2::ZERO);
  EXPECT_EQ(menus[0]->getLocalZOrder(), 1);

  struct Expected {
    const char* normal;
    const char* pressed;
    engine::Vec2 at;
  };
  const Expected expected[] = {{"btn_kuaijiedenglu.png", "btn_kuaijiedenglu_s.png", kGuest},
                               {"btn_wxlogin_normal.png", "btn_wxlogin_selected.png", kWeixin},
                               {"btn_putongdenglu.png", "btn_putongdenglu_s.png", kAccount}};
  // Compared by index, so the order guest, WeChat, account is checked too.
  const auto buttons = buttonsOf(entry);
  ASSERT_EQ(buttons.size(), 3u);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(expected[i].normal);
    EXPECT_TRUE(shows(buttons[i]->getNormalImage(), expected[i].normal));
    EXPECT_TRUE(shows(buttons[i]->getSelectedImage(), expected[i].pressed));
    EXPECT_EQ(buttons[i]->getPosition(), expected[i].at);
    EXPECT_EQ(buttons[i]->getScale(), 1.15f);
  }
}

TEST_F(StartLayerTest, WithoutWeixinTheMiddleStaysEmpty) {
  // Anything but exactly "true" means not installed.
  for (const char* answer : {"", "false", "TRUE", "true "}) {
    SCOPED_TRACE(answer);
    StartLayer* entry = showEntry(answer);
    const auto buttons = buttonsOf(entry);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_TRUE(shows(buttons[0]->getNormalImage(), "btn_kuaijiedenglu.png"));
    EXPECT_EQ(buttons[0]->getPosition(), kGuest);
    // The account button moves up to index 1 but keeps its place at x = 862; the row does not
    // close up.
    EXPECT_TRUE(shows(buttons[1]->getNormalImage(), "btn_putongdenglu.png"));
    EXPECT_EQ(buttons[1]->getPosition(), kAccount);

    tap(kWeixin);
    // No sound means that nothing took the tap. The record is not cleared between passes, so it
    // has to stay empty through all four answers.
    EXPECT_TRUE(effectFiles().empty());
    // Removes this pass's screen so that the next pass taps only its own buttons.
    entry->removeFromParentAndCleanup(true);
  }
}

TEST_F(StartLayerTest, GuestLogsInWithTheStoredAccountThroughTheLoadingScreen) {
  ASSERT_TRUE(DataManager::setStoredAccount("guest8", "secret8"));
  // A leftover text, there to show that starting the login clears it.
  lobby_->setMessage("old");
  StartLayer* entry = showEntry("true");
  // The lobby drops the screen when the slide ends. This reference keeps it alive for the
  // getParent() check and is given back at the end.
  entry->retain();
  // Starts from another form so that the change to guest can be seen.
  lobby_->setLoginForm(MainScene::kLoginFormAccount);

  tap(kGuest);

  EXPECT_EQ(effectFiles(), std::vector<std::string>{"SpecOk.mp3"});
  EXPECT_EQ(lobby_->getUsername(), "guest8");
  EXPECT_EQ(lobby_->getPassword(), "secret8");
  EXPECT_EQ(lobby_->getLoginForm(), MainScene::kLoginFormGuest);
  ASSERT_NE(dynamic_cast<LoadingLayer*>(lobby_->getCurrentLayer()), nullptr);
  EXPECT_TRUE(lobby_->isSliding());
  EXPECT_TRUE(logContains("enterLayer 101"));
  EXPECT_EQ(hostCalls().size(), 1u);  // only the WeChat check: the login waits for the slide

  // 0.6 s passes the end of the 0.5 s slide, which is what starts the login.
  advance(0.6f);  // the 0.5 s slide ends

  EXPECT_FALSE(lobby_->isSliding());
  EXPECT_EQ(entry->getParent(), nullptr);
  EXPECT_EQ(lobby_->getCurrentLayer()->getPosition(), engine::Vec2::ZERO);
  EXPECT_EQ(lobby_->getMessage(), "");
  const auto calls = hostCalls();
  ASSERT_EQ(calls.size(), 2u);
  // rfind with position 0 tests for a prefix; the rest of the line is left open and printed on
  // failure.
  EXPECT_EQ(calls[1].rfind("connectMaster ", 0), 0u) << calls[1];
  bool loginBegun = false;
  for (const auto& call : Tencent::MtaServiceCC::getRecordedLines()) {
    loginBegun = loginBegun || call == "trackCustomBeginKVEvent login username=guest8";
    // Checked on every recorded line, not just the login event: the password must not appear in
    // analytics.
    EXPECT_EQ(call.find("secret8"), std::string::npos) << call;
  }
  EXPECT_TRUE(loginBegun);
  entry->release();
}

TEST_F(StartLayerTest, GuestWithNothingStoredLogsInWithEmptyTexts) {
  // Preset texts show that the tap overwrites both fields with empty ones instead of leaving them
  // as they were.
  lobby_->setUsername("typed");
  lobby_->setPassword("typed");
  showEntry("");
  tap(kGuest);
  EXPECT_EQ(lobby_->getUsername(), "");
  EXPECT_EQ(lobby_->getPassword(), "");
}

TEST_F(StartLayerTest, WeixinAsksTheHostAndOpensNoScreen) {
  StartLayer* entry = showEntry("true");

  tap(kWeixin);

  EXPECT_EQ(effectFiles(), std::vector<std::string>{"SpecOk.mp3"});
  EXPECT_EQ(lobby_->getLoginForm(), MainScene::kLoginFormWeixin);
  // The second call is the login request. The form is set at the tap, while the entry screen stays
  // current.
  EXPECT_EQ(hostCalls(), (std::vector<std::string>{"callLocalString weixin checkInstalled",
                                                   "callLocalString weixin login login"}));
  EXPECT_EQ(lobby_->getCurrentLayer(), entry);
  EXPECT_FALSE(lobby_->isSliding());
}

TEST_F(StartLayerTest, AccountPlaysTheSoundAndLeavesTheLoginFormAlone) {
  showEntry("true");
  // Neither the guest nor the WeChat button sets this form, so a change made by either path would
  // show.
  lobby_->setLoginForm(MainScene::kLoginFormPhone);
  tap(kAccount);
  EXPECT_EQ(effectFiles(), std::vector<std::string>{"SpecOk.mp3"});
  EXPECT_EQ(lobby_->getLoginForm(), MainScene::kLoginFormPhone);
}

TEST_F(StartLayerTest, ShowsThePendingMessageInABoxWithoutAction) {
  lobby_->setMessage("对不起，游戏版本过低，请升级！");
  StartLayer* entry = showEntry("");

  auto* box = dynamic_cast<MessageLayer*>(entry->getChildByTag(116));
  ASSERT_NE(box, nullptr);
  const auto labels = childrenOf<engine::Label>(box);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->getString(), "对不起，游戏版本过低，请升级！");

  // 20 points below the centre (384 - 20 = 364) and well above the button row at y = 184. A single
  // sound shows that no other button took the tap.
  tap(engine::Vec2(512.f, 364.f));  // the box's OK
  EXPECT_EQ(entry->getChildByTag(116), nullptr);
  EXPECT_EQ(effectFiles(), std::vector<std::string>{"SpecOk.mp3"});
}

TEST_F(StartLayerTest, TheNextLoginClearsTheMessageSoALaterEntryScreenShowsNoBox) {
  lobby_->setMessage("对不起，游戏版本过低，请升级！");
  bridge_->setAnswer("weixin", "");
  // Here the lobby builds the entry screen itself, so the pending message has to reach it without
  // showEntry.
  auto* entry = dynamic_cast<StartLayer*>(lobby_->backLayer(100));
  ASSERT_NE(entry, nullptr);
  EXPECT_NE(entry->getChildByTag(116), nullptr);
  // Ends the slide so that the guest button rests where kGuest points.
  advance(0.6f);

  tap(kGuest);    // the box's OK button is elsewhere: the guest button still takes the tap
  advance(0.6f);  // the loading screen is in and the login has started
  ASSERT_NE(dynamic_cast<LoadingLayer*>(lobby_->getCurrentLayer()), nullptr);
  // Goes back from the loading screen. The message was cleared when the login began, so the new
  // screen finds none.
  auto* again = dynamic_cast<StartLayer*>(lobby_->backLayer(100));

  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getChildByTag(116), nullptr);
}

TEST_F(StartLayerTest, NoMessageNoBox) {
  StartLayer* entry = showEntry("");
  EXPECT_EQ(entry->getChildByTag(116), nullptr);
}

TEST_F(StartLayerTest, OutsideTheLobbyTheButtonsOnlyPlayTheirSound) {
  bridge_->setAnswer("weixin", "true");
  StartLayer* entry = StartLayer::create();
  // Added to the stage beside the lobby, not inside it, so the buttons have no lobby to act on.
  scene_->addChild(entry);
  EXPECT_EQ(entry->getChildByTag(116), nullptr);

  tap(kGuest);
  tap(kWeixin);
  tap(kAccount);
  // Called directly with no sender. It adds the fourth sound to the three from the taps.
  entry->onMobileLogin(nullptr);

  EXPECT_EQ(effectFiles(), (std::vector<std::string>(4, "SpecOk.mp3")));
  EXPECT_EQ(hostCalls(), std::vector<std::string>{"callLocalString weixin checkInstalled"});
  EXPECT_EQ(entry->getParent(), scene_);
  EXPECT_EQ(lobby_->getCurrentLayer(), nullptr);
}

}  // namespace
