// The registration of the account and offer screens: each id opens its class with its tag, z
// order and caller; the two popups come in their lobby and table forms; and the answers reach
// the screen they are meant for and no other.
#include "lobby/AccountScreensRegistration.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "lobby/ActivityListLayer.h"
#include "lobby/ChargeLayer.h"
#include "lobby/MessageListLayer.h"
#include "lobby/RankListLayer.h"
#include "lobby/UserInfoSettingLayer.h"
#include "lobby/UserLoginSettingLayer.h"
#include "lobby/WithdrawLayer.h"
#include "tests/lobby/support/AccountScreenFixture.h"

namespace lobby_test {
namespace {

using W = protocol::MMessageWrapper;

class RegistrationTest : public AccountScreenTest {};

TEST_F(RegistrationTest, EachIdOpensItsScreen) {
  struct Case {
    int id;
    const std::type_info& type;
    int tag;
  };
  const Case cases[] = {
      {111, typeid(ActivityListLayer), 111}, {115, typeid(UserInfoSettingLayer), 115},
      {120, typeid(MessageListLayer), 111},  {123, typeid(UserLoginSettingLayer), 115},
      {126, typeid(RankListLayer), 111},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    engine::Layer* screen = ScreenRegistry::getInstance()->createScreen(c.id, 107);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(typeid(*screen), c.type);
    EXPECT_EQ(screen->getTag(), c.tag);
    EXPECT_EQ(screen->getLocalZOrder(), 2);
  }
  EXPECT_EQ(dynamic_cast<ActivityListLayer*>(ScreenRegistry::getInstance()->createScreen(111, 107))
                ->getCallerId(),
            107);
}

TEST_F(RegistrationTest, ThePopupsComeInTheirTwoForms) {
  ScreenRegistry* registry = ScreenRegistry::getInstance();
  auto* lobbyGoods =
      dynamic_cast<ChargeLayer*>(registry->createPopup(231, {104, {12.f, 34.f}, false}));
  auto* tableGoods =
      dynamic_cast<ChargeLayer*>(registry->createPopup(231, {113, {56.f, 78.f}, true}));
  ASSERT_NE(lobbyGoods, nullptr);
  ASSERT_NE(tableGoods, nullptr);
  EXPECT_FALSE(lobbyGoods->isFromTable());
  EXPECT_TRUE(tableGoods->isFromTable());
  EXPECT_EQ(tableGoods->getOrigin(), engine::Vec2(56.f, 78.f));
  EXPECT_NE(dynamic_cast<WithdrawLayer*>(registry->createPopup(232, {104, {}, false})), nullptr);
}

TEST_F(RegistrationTest, AnswersReachOnlyTheScreenTheyAreFor) {
  W profileResult;
  profileResult.set_messagetype(W::MProfileChangeResult);
  profileResult.mutable_profilechangeresult()->set_userid(kUserId);
  profileResult.mutable_profilechangeresult()->set_success(true);

  // The login-settings tab with a pending change takes it.
  auto* settings = open<UserLoginSettingLayer>(123);
  ASSERT_NE(settings, nullptr);
  settings->onWeixinLogin("c");
  deliver(profileResult);
  EXPECT_NE(messageText(settings), "");
  EXPECT_EQ(settings->getPendingChange(), -1);

  // The profile tab takes it instead when it is current.
  tapNamed(settings, "tab1");
  auto* profile = current<UserInfoSettingLayer>();
  ASSERT_NE(profile, nullptr);
  profile->onNicknameChange();
  deliver(profileResult);
  EXPECT_EQ(messageText(profile), "昵称更新成功！");

  // Elsewhere it is dropped: the rankings are current.
  lobby_->backLayer(104);
  endSlides();
  auto* rankings = open<RankListLayer>(126);
  ASSERT_NE(rankings, nullptr);
  deliver(profileResult);
  deliverLocal(kMsgWeixinBind, "c");
  deliverLocal(kMsgAvatarChange, "x");
  EXPECT_TRUE(sentOfType(W::MUpdateAvatar).empty());
  EXPECT_EQ(sentOfType(W::MProfileChange).size(), 2u) << "the bind reached no login-settings tab";
  EXPECT_EQ(messageText(rankings), "");
}

}  // namespace
}  // namespace lobby_test
