// Screen ids, popup ids and answer handlers of the account and offer screens.
#include "lobby/AccountScreensRegistration.h"

#include "MasterMessage.pb.h"
#include "core/GameMessage.h"
#include "core/MainScene.h"
#include "core/ScreenRegistry.h"
#include "lobby/ActivityListLayer.h"
#include "lobby/ChargeLayer.h"
#include "lobby/MessageListLayer.h"
#include "lobby/RankListLayer.h"
#include "lobby/UserInfoSettingLayer.h"
#include "lobby/UserLoginSettingLayer.h"
#include "lobby/UserScoreListLayer.h"
#include "lobby/WithdrawLayer.h"

namespace {

using protocol::MMessageWrapper;
using W = protocol::MMessageWrapper;

// A handler that hands the answer to `Screen::*handle` when the current screen is a Screen.
template <typename Screen>
ScreenRegistry::MasterAnswer masterTo(void (*handle)(Screen&, const MMessageWrapper&)) {
  // The cast does the choosing: a null or different current screen gives false, which lets the
  // registry try the next handler of that type. True means the answer was taken and ends the
  // search, so it is returned only after the handler has run. Only a plain function pointer is
  // captured, so the lambdas passed in must not capture anything.
  return [handle](engine::Layer* current, const MMessageWrapper& envelope) {
    auto* screen = dynamic_cast<Screen*>(current);
    if (screen == nullptr) return false;
    handle(*screen, envelope);
    return true;
  };
}

// The same selection as masterTo, for messages that come from the host and not from the lobby
// server.
template <typename Screen>
ScreenRegistry::LocalAnswer localTo(void (*handle)(Screen&, const GameMessage&)) {
  return [handle](engine::Layer* current, const GameMessage& message) {
    auto* screen = dynamic_cast<Screen*>(current);
    if (screen == nullptr) return false;
    handle(*screen, message);
    return true;
  };
}

}  // namespace

// Meant to run once per registry. A second run would replace the screen and popup factories but
// append every answer handler again.
void registerAccountScreens(ScreenRegistry& registry) {
  registry.registerScreen(MainScene::kScreenActivities, [](int callerId) -> engine::Layer* {
    return ActivityListLayer::create(callerId);
  });
  registry.registerScreen(MainScene::kScreenUserInfo, [](int callerId) -> engine::Layer* {
    return UserInfoSettingLayer::create(callerId);
  });
  registry.registerScreen(MainScene::kScreenMessages, [](int callerId) -> engine::Layer* {
    return MessageListLayer::create(callerId);
  });
  registry.registerScreen(MainScene::kScreenLoginSettings, [](int callerId) -> engine::Layer* {
    return UserLoginSettingLayer::create(callerId);
  });
  registry.registerScreen(MainScene::kScreenRankings, [](int callerId) -> engine::Layer* {
    return RankListLayer::create(callerId);
  });
  registry.registerPopup(ScreenRegistry::kPopupGoods,
                         [](const SPopupRequest& request) -> engine::Layer* {
                           // The flag picks the form of the popup, while the tapped button's
                           // position is passed on in both cases.
                           return request.fromTable ? ChargeLayer::createFromGame(request.origin)
                                                    : ChargeLayer::create(request.origin);
                         });
  // The request is ignored: this popup is built the same way from the lobby and from the table,
  // wherever the button was.
  registry.registerPopup(
      ScreenRegistry::kPopupSellCoins,
      [](const SPopupRequest&) -> engine::Layer* { return WithdrawLayer::create(); });

  // A profile result goes to the profile tab, else to the login-settings tab.
  registry.registerMasterAnswer(
      W::MProfileChangeResult,
      masterTo<UserInfoSettingLayer>([](UserInfoSettingLayer& tab, const MMessageWrapper& e) {
        tab.onChangeProfileResult(e.profilechangeresult());
      }));
  // Shares its message type with the handler above. When the login-settings tab is current, the
  // first handler's cast fails and returns false, and the result then arrives here.
  registry.registerMasterAnswer(
      W::MProfileChangeResult,
      masterTo<UserLoginSettingLayer>([](UserLoginSettingLayer& tab, const MMessageWrapper& e) {
        tab.onChangeProfileResult(e.profilechangeresult());
      }));
  // The match is on the class of the current screen, not on a screen id, so a history result that
  // comes after the tab was left is refused here.
  registry.registerMasterAnswer(
      W::MHistoryResult,
      masterTo<UserScoreListLayer>([](UserScoreListLayer& tab, const MMessageWrapper& e) {
        tab.onRecordResult(e.historyresult());
      }));
  registry.registerMasterAnswer(
      W::MScoreRankResult,
      masterTo<RankListLayer>([](RankListLayer& screen, const MMessageWrapper& e) {
        screen.onRankResult(e.scorerankresult());
      }));
  registry.registerMasterAnswer(
      W::MActiveListRep,
      masterTo<ActivityListLayer>([](ActivityListLayer& screen, const MMessageWrapper& e) {
        screen.onActivitiesListResult(e.activelistrep());
      }));

  registry.registerLocalAnswer(
      kMsgAvatarChange,
      localTo<UserInfoSettingLayer>([](UserInfoSettingLayer& tab, const GameMessage& m) {
        tab.onAvatarChange(m.getMessageBody());
      }));
  registry.registerLocalAnswer(
      kMsgAvatarSelected,
      localTo<UserInfoSettingLayer>([](UserInfoSettingLayer& tab, const GameMessage& m) {
        tab.onAvatarSelected(m.getMessageBody());
      }));
  // A WeChat bind result is taken only while the login-settings tab is current.
  registry.registerLocalAnswer(
      kMsgWeixinBind,
      localTo<UserLoginSettingLayer>([](UserLoginSettingLayer& tab, const GameMessage& m) {
        tab.onWeixinLogin(m.getMessageBody());
      }));
  // The message body is not needed: the screen itself remembers which activity was shared when the
  // tap started the share.
  registry.registerLocalAnswer(
      kMsgWeixinShareSuccess,
      localTo<ActivityListLayer>(
          [](ActivityListLayer& screen, const GameMessage&) { screen.onWeixinShareSuccess(); }));
  // The body is passed on, but the activity to claim again comes from what the screen remembered
  // at the tap.
  registry.registerLocalAnswer(
      kMsgWeixinPaySuccess,
      localTo<ActivityListLayer>([](ActivityListLayer& screen, const GameMessage& m) {
        screen.onWeixinPaySuccess(m.getMessageBody());
      }));
}
