// The screen registry: screens and popups by id, a miss logged once and nothing built, answers
// for the current screen tried in registration order; and the lobby scene opening screens
// through it with the opening screen's tag as caller id.
#include "core/ScreenRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MasterMessage.pb.h"
#include "core/GameMessage.h"
#include "core/LobbyToolbar.h"
#include "core/MainScene.h"
#include "engine/scene/Layer.h"
#include "tests/core/support/FakeToolbar.h"
#include "tests/core/support/ScreenFixture.h"

namespace {

using Lines = std::vector<std::string>;

// The tag is all that tells one of these layers from another, so the tests compare tags to learn
// which factory ran.
engine::Layer* taggedLayer(int tag) {
  engine::Layer* layer = engine::Layer::create();
  layer->setTag(tag);
  return layer;
}

// The registry is a singleton shared by the tests. The miss tests need ids 109 and 231 free when
// they start, although another test here registers 231.
class ScreenRegistryTest : public testing_support::LobbyTest {
 protected:
  static ScreenRegistry* registry() { return ScreenRegistry::getInstance(); }
};

TEST_F(ScreenRegistryTest, AScreenIsBuiltByItsFactoryWithTheCallerId) {
  std::vector<int> callers;
  // Records each run of the factory. Comparing with exactly {122} below shows that it ran once, in
  // createScreen, and that hasScreen only looked the id up.
  registry()->registerScreen(104, [&](int callerId) {
    callers.push_back(callerId);
    return taggedLayer(104);
  });
  EXPECT_TRUE(registry()->hasScreen(104));
  engine::Layer* hall = registry()->createScreen(104, 122);
  ASSERT_NE(hall, nullptr);
  EXPECT_EQ(hall->getTag(), 104);
  EXPECT_EQ(callers, std::vector<int>{122});
}

// Three lookups miss but only two lines are logged: hasScreen stays silent, while createScreen and
// createPopup log one each.
TEST_F(ScreenRegistryTest, AMissLogsAndBuildsNothing) {
  clearLog();
  EXPECT_FALSE(registry()->hasScreen(109));
  EXPECT_EQ(registry()->createScreen(109, 104), nullptr);
  EXPECT_EQ(registry()->createPopup(231, SPopupRequest{}), nullptr);
  EXPECT_EQ(logLines(), (Lines{"no screen registered for id 109", "no popup registered for id 231"}));
}

TEST_F(ScreenRegistryTest, APopupGetsTheRequestItWasOpenedWith) {
  SPopupRequest seen;
  // Registered under the constant and opened as 231, so the test also fixes the constant's value.
  // The request is a temporary at the call below, so the factory copies it out for the checks.
  registry()->registerPopup(ScreenRegistry::kPopupGoods, [&](const SPopupRequest& request) {
    seen = request;
    return taggedLayer(ScreenRegistry::kPopupGoods);
  });
  engine::Layer* popup = registry()->createPopup(231, SPopupRequest{113, engine::Vec2(40.f, 700.f), true});
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(seen.callerId, 113);
  EXPECT_EQ(seen.origin, engine::Vec2(40.f, 700.f));
  EXPECT_TRUE(seen.fromTable);
}

// A second factory under the same id takes the place of the first, unlike answer handlers, which
// add up under one type.
TEST_F(ScreenRegistryTest, AReRegistrationReplacesTheFactory) {
  registry()->registerScreen(104, [](int) { return taggedLayer(1); });
  registry()->registerScreen(104, [](int) { return taggedLayer(2); });
  EXPECT_EQ(registry()->createScreen(104, 0)->getTag(), 2);
}

// The profile-change answer goes to the profile screen, else to the login-settings screen: the
// handlers of one type are tried in order until one takes it.
TEST_F(ScreenRegistryTest, AnswersAreTriedInOrderUntilOneTakesThem) {
  Lines calls;
  // A handler returns true to take the answer and false to pass it on. Each one records its name
  // before deciding, so `calls` also shows the handlers that refused.
  registry()->registerMasterAnswer(12, [&](engine::Layer* current, const protocol::MMessageWrapper&) {
    calls.push_back("profile");
    return current != nullptr && current->getTag() == 115;
  });
  registry()->registerMasterAnswer(12, [&](engine::Layer* current, const protocol::MMessageWrapper&) {
    calls.push_back("login settings");
    return current != nullptr && current->getTag() == 123;
  });
  protocol::MMessageWrapper answer;
  answer.set_messagetype(protocol::MMessageWrapper_MMessageType_MProfileChangeResult);

  engine::Layer* profile = taggedLayer(115);
  // The layer's tag 115 satisfies the first handler, so the second is not asked.
  EXPECT_TRUE(registry()->deliverMasterAnswer(profile, answer));
  EXPECT_EQ(calls, Lines{"profile"});
  calls.clear();
  // Tag 123 is refused by the profile handler (it wants 115) and then taken by the login-settings
  // one, hence both names.
  EXPECT_TRUE(registry()->deliverMasterAnswer(taggedLayer(123), answer));
  EXPECT_EQ(calls, (Lines{"profile", "login settings"}));
  calls.clear();
  // Without a current screen the handlers are still called, with null, which is why both check the
  // pointer before reading the tag.
  EXPECT_FALSE(registry()->deliverMasterAnswer(nullptr, answer));  // no screen: dropped
  EXPECT_EQ(calls, (Lines{"profile", "login settings"}));

  // The profile layer would satisfy the first handler, so an empty `calls` shows that handlers are
  // chosen by message type before any of them is asked.
  answer.set_messagetype(protocol::MMessageWrapper_MMessageType_MHistoryResult);  // no handler
  calls.clear();
  EXPECT_FALSE(registry()->deliverMasterAnswer(profile, answer));
  EXPECT_TRUE(calls.empty());
}

TEST_F(ScreenRegistryTest, LocalAnswersAreKeyedByTheirKind) {
  std::string body;
  registry()->registerLocalAnswer(kMsgAvatarSelected, [&](engine::Layer*, const GameMessage& message) {
    body = message.getMessageBody();
    return true;
  });
  // The null layer is passed through. This handler ignores it and returns true, so the delivery
  // succeeds without a screen.
  EXPECT_TRUE(registry()->deliverLocalAnswer(nullptr, GameMessage(kMsgAvatarSelected, "/tmp/a.png")));
  EXPECT_EQ(body, "/tmp/a.png");
  EXPECT_FALSE(registry()->deliverLocalAnswer(nullptr, GameMessage(kMsgAvatarChange, "x")));
}

TEST_F(ScreenRegistryTest, TheLobbySceneOpensRegisteredScreensWithTheCurrentTagAsCaller) {
  std::vector<int> callers;
  registry()->registerScreen(111, [&](int callerId) {
    callers.push_back(callerId);
    return taggedLayer(callerId);  // the activities screen carries its opener's tag
  });
  // Being current and being a child of the lobby are set separately, so the test does both. The
  // tag 104 is what the factory receives as caller id.
  lobby_->setCurrentLayer(taggedLayer(104));
  lobby_->addChild(lobby_->getCurrentLayer());
  engine::Layer* activities = lobby_->enterLayer(111);
  ASSERT_NE(activities, nullptr);
  EXPECT_EQ(callers, std::vector<int>{104});
  // The new screen is current as soon as enterLayer returns, before its slide has ended.
  EXPECT_EQ(lobby_->getCurrentLayer(), activities);

  advance(1.f);  // the slide ends
  // Drops what the first opening logged, so the exact comparison below covers the failed one
  // alone.
  clearLog();
  EXPECT_EQ(lobby_->enterLayer(109), nullptr);  // nothing registered: nothing opens
  EXPECT_EQ(lobby_->getCurrentLayer(), activities);
  EXPECT_FALSE(lobby_->isSliding());
  EXPECT_EQ(logLines(), Lines{"no screen registered for id 109"});
}

using testing_support::FakeToolbar;

TEST_F(ScreenRegistryTest, TheBottomToolbarIsTheCurrentScreensChildTagged105) {
  EXPECT_EQ(lobby_->findBottomToolbar(), nullptr);  // no screen
  engine::Layer* hall = taggedLayer(104);
  lobby_->addChild(hall);
  lobby_->setCurrentLayer(hall);
  EXPECT_EQ(lobby_->findBottomToolbar(), nullptr);  // no toolbar
  // The lookup needs both the tag and the LobbyToolbar type; the tag alone gives null.
  hall->addChild(taggedLayer(LobbyToolbar::kTag));   // a plain layer under the tag is no toolbar
  EXPECT_EQ(lobby_->findBottomToolbar(), nullptr);
  // Leaves the tag to the real toolbar, so that a lookup by tag cannot meet the plain layer first.
  hall->removeChildByTag(LobbyToolbar::kTag);
  FakeToolbar* toolbar = FakeToolbar::create();
  hall->addChild(toolbar, 0, LobbyToolbar::kTag);
  ASSERT_EQ(lobby_->findBottomToolbar(), toolbar);
  // Calls through the LobbyToolbar interface; the fake's record proves that the pointer reaches
  // the same object.
  lobby_->findBottomToolbar()->disableButtons();
  EXPECT_EQ(toolbar->calls, Lines{"disable"});
}

}  // namespace
