// The placeholder screens: each lobby id opens the class name, tag and z order of the screen it
// stands for, and the named buttons take the roads out of it (tapped where they are drawn, as a
// host's script taps them): the room lists and logout from the hall, back to the caller, and the
// login forms' OK with the error tip after a refused login.
#include "lobby/PlaceholderLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ConfirmLayer.h"
#include "core/MainScene.h"
#include "engine/extension/EditBox.h"
#include "lobby/ActivityListLayer.h"
#include "lobby/LobbyRegistration.h"
#include "platform/secrets/SecretStore.h"
#include "tests/core/support/LobbySceneFixture.h"

namespace {

using testing_support::LobbySceneTest;

engine::Node* findNamed(engine::Node* root, const std::string& name) {
  if (root->getName() == name) return root;
  for (engine::Node* child : root->getChildren()) {
    if (engine::Node* found = findNamed(child, name)) return found;
  }
  return nullptr;
}

class PlaceholderTest : public LobbySceneTest {
 protected:
  void SetUp() override {
    LobbySceneTest::SetUp();
    registerLobby(*ScreenRegistry::getInstance());  // over the fixture's test screens
  }

  /// Taps the centre of the node named `name` under the current screen or the lobby layer.
  void tapNamed(const std::string& name) {
    engine::Node* node = findNamed(lobby_, name);
    ASSERT_NE(node, nullptr) << name;
    tap(node->convertToWorldSpaceAR(engine::Vec2::ZERO));
  }

  PlaceholderLayer* current() const {
    return dynamic_cast<PlaceholderLayer*>(lobby_->getCurrentLayer());
  }

  void openAtRest(int id) {
    lobby_->enterLayer(id);
    endSlides();
  }
};

TEST_F(PlaceholderTest, EveryLobbyIdOpensItsClassWithTheRealTagAndZOrder) {
  struct Case {
    int id;
    const char* className;
    int tag;
  };
  const Case cases[] = {
      {103, "LoginQQLayer", 103},         {104, "HallLayer", 104},
      {107, "GameJingdianLayer", 107},    {108, "GameLaiziLayer", 108},
      {109, "MatchJingdianLayer", 109},   {110, "MatchLaiziLayer", 110},
      {112, "HelpLayer", 112},            {122, "LoginUserPasswdLayer", 122},
      {128, "LoginMobileLayer", 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    auto* screen =
        dynamic_cast<PlaceholderLayer*>(ScreenRegistry::getInstance()->createScreen(c.id, 104));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getClassName(), c.className);
    EXPECT_EQ(screen->getName(), c.className);
    EXPECT_EQ(screen->getScreenId(), c.id);
    EXPECT_EQ(screen->getTag(), c.tag);
    EXPECT_EQ(screen->getLocalZOrder(), 2);
    EXPECT_EQ(screen->getCallerId(), 104);
  }
  // The core's own screens stay the core's.
  EXPECT_EQ(dynamic_cast<PlaceholderLayer*>(ScreenRegistry::getInstance()->createScreen(100, 0)),
            nullptr);
}

TEST_F(PlaceholderTest, TheHallLeadsToTheRoomListsAndTheActivitiesAndBack) {
  openAtRest(104);
  ASSERT_EQ(current()->getClassName(), "HallLayer");
  tapNamed("classic");
  endSlides();
  EXPECT_EQ(current()->getClassName(), "GameJingdianLayer");
  tapNamed("back");
  endSlides();
  EXPECT_EQ(current()->getClassName(), "HallLayer");
  tapNamed("laizi");
  endSlides();
  EXPECT_EQ(current()->getClassName(), "GameLaiziLayer");
  tapNamed("back");
  endSlides();
  tapNamed("activities");
  endSlides();
  auto* activities = dynamic_cast<ActivityListLayer*>(lobby_->getCurrentLayer());
  ASSERT_NE(activities, nullptr);
  EXPECT_EQ(activities->getCallerId(), 104);
  lobby_->backLayer(activities->getCallerId());
  endSlides();
  EXPECT_EQ(current()->getClassName(), "HallLayer");
  EXPECT_EQ(screenTags(), std::vector<int>{104});
}

TEST_F(PlaceholderTest, BackReturnsToTheCallerTheScreenWasOpenedFrom) {
  openAtRest(107);
  openAtRest(112);
  ASSERT_EQ(current()->getCallerId(), 107);
  tapNamed("back");
  endSlides();
  EXPECT_EQ(currentTag(), 107);
}

TEST_F(PlaceholderTest, LogoutFromTheHallAsksThenForgetsTheAccount) {
  ASSERT_TRUE(DataManager::setStoredAccount("来宾3", "来宾3"));
  player()->username = "来宾3";
  openAtRest(104);
  tapNamed("logout");
  auto* confirm = dynamic_cast<ConfirmLayer*>(lobby_->getChildByTag(ConfirmLayer::kTag));
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->getKind(), kConfirmLogout);
  EXPECT_NE(findNamed(confirm, "yes"), nullptr);
  EXPECT_EQ(DataManager::getStoredUsername(), "来宾3");  // nothing happens before the answer
  step();                                                // the dialog has entered the stage

  tapNamed("yes");
  EXPECT_EQ(DataManager::getStoredUsername(), "");
  EXPECT_EQ(DataManager::getStoredPassword(), "");
  endSlides();
  EXPECT_EQ(currentTag(), 100);
}

TEST_F(PlaceholderTest, TheAccountFormLogsInWithWhatWasTyped) {
  openAtRest(122);
  auto* account = dynamic_cast<engine::extension::EditBox*>(findNamed(lobby_, "account"));
  auto* password = dynamic_cast<engine::extension::EditBox*>(findNamed(lobby_, "password"));
  ASSERT_NE(account, nullptr);
  ASSERT_NE(password, nullptr);
  account->setText("alice");
  password->setText("s3cret");
  tapNamed("ok");

  EXPECT_EQ(lobby_->getUsername(), "alice");
  EXPECT_EQ(lobby_->getPassword(), "s3cret");
  EXPECT_EQ(lobby_->getLoginForm(), MainScene::kLoginFormAccount);
  EXPECT_EQ(DataManager::getInputUsername(), "alice");
  EXPECT_EQ(DataManager::getInputPassword(), "s3cret");
  EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("input_password"));
  EXPECT_EQ(currentTag(), 101);
  endSlides();
  EXPECT_TRUE(lobby_->isLoggingIn());
}

TEST_F(PlaceholderTest, ThePhoneFormLogsInAsAPhoneAccount) {
  openAtRest(128);
  dynamic_cast<engine::extension::EditBox*>(findNamed(lobby_, "account"))->setText("13800000000");
  dynamic_cast<engine::extension::EditBox*>(findNamed(lobby_, "password"))->setText("pw");
  tapNamed("ok");
  EXPECT_EQ(lobby_->getUsername(), "手机13800000000");
  EXPECT_EQ(lobby_->getLoginForm(), MainScene::kLoginFormPhone);
}

// A refused account login comes back to the account form, which shows its error tip then; the
// form opened afresh from the entry screen does not.
TEST_F(PlaceholderTest, ARefusedLoginBringsTheFormBackWithItsErrorTip) {
  openAtRest(122);
  EXPECT_FALSE(findNamed(lobby_, "errorTip")->isVisible());
  tapNamed("ok");
  endSlides();
  deliver(testing_support::loginRefused());
  endSlides();
  ASSERT_EQ(current()->getClassName(), "LoginUserPasswdLayer");
  EXPECT_TRUE(findNamed(current(), "errorTip")->isVisible());

  tapNamed("back");
  endSlides();
  EXPECT_EQ(currentTag(), 100);
  EXPECT_FALSE(lobby_->isLoginError());
}

TEST_F(PlaceholderTest, ANameWithoutAButtonDoesNothing) {
  openAtRest(104);
  EXPECT_FALSE(current()->press("no such button"));
  EXPECT_TRUE(current()->press("classic"));
}

}  // namespace
