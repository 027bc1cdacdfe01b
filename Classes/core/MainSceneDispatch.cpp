// The lobby scene's per-frame dispatch: one event a frame, lobby answers by envelope type and
// local messages by kind, each through one row of a table. Rows "for the current screen when it
// is X" hand the answer to the screen registry's handlers, which make the screen test; table
// server events are dropped unread.
#include <cstdio>
#include <memory>
#include <string>

#include "MasterMessage.pb.h"
#include "core/AccountMask.h"
#include "core/DataManager.h"
#include "core/EventManager.h"
#include "core/GameEvent.h"
#include "core/GameMessage.h"
#include "core/LobbyToolbar.h"
#include "core/MainScene.h"
#include "core/MessageLayer.h"
#include "core/Platform.h"
#include "core/ScreenRegistry.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"

namespace {

using protocol::MMessageWrapper;

// Used when no order was created, so no purchase has started; kChargeFailed belongs to the later
// stage, when the charge itself did not go through.
constexpr const char* kOrderFailed = "对不起，充值订单创建失败，请重新进行充值操作！";
constexpr const char* kChargeFailed = "对不起，充值失败，请重新进行充值操作！";
constexpr const char* kActivityDone = "操作成功,感谢您的支持！";
// The single %d takes the count from the relief answer. Both amounts of 1000 and the limit of 4
// are fixed text, so a change of kReliefCoins has to be made here by hand as well.
constexpr const char* kReliefFormat =
    "您的土豪金已不足1000，系统第%d次赠送您1000土豪金（每次最多4次）！";
// Added to the local score by onRelief; the relief answer is read for its count, not for an
// amount.
constexpr int64_t kReliefCoins = 1000;
// Compared with the order answer's paychannel in onChargeOrderResult; an order with another value
// starts no purchase there.
constexpr int kPayChannelApple = 1;

// With a null target and a null callback, OK does nothing but close the box. No box already on the
// scene is looked for, so two calls in a row leave two boxes.
void showMessage(MainScene& scene, const std::string& text) {
  MessageLayer* box = MessageLayer::create();
  box->setMessage(text, nullptr, nullptr, nullptr);
  scene.addChild(box);
}

// Callers change the player's data first and then call this, so the toolbar shows the new coins.
// Without a toolbar on the scene nothing happens, and the data keeps its new value.
void refreshToolbar(MainScene& scene, bool enable) {
  if (LobbyToolbar* toolbar = scene.findBottomToolbar()) {
    toolbar->refreshCoins();
    // True comes from the ends of a charge: its result, a failed order, or
    // kMsgRemoveChargeLoading. Relief passes false, because it must not release buttons that a
    // charge still in progress may be holding.
    if (enable) toolbar->enableButtons();
  }
}

// Shares its name with the overload for local messages; the handle type of the table row selects
// the right one. The result is discarded, so an answer the current screen does not take ends here
// without a log line.
void toCurrentScreen(MainScene& scene, const MMessageWrapper& envelope) {
  (void)ScreenRegistry::getInstance()->deliverMasterAnswer(scene.getCurrentLayer(), envelope);
}

// The screen is looked up when the message is handled, not when it was queued, so a message that
// outlives its screen is offered to whichever screen is current by then.
void toCurrentScreen(MainScene& scene, const GameMessage& message) {
  (void)ScreenRegistry::getInstance()->deliverLocalAnswer(scene.getCurrentLayer(), message);
}

// The correct verdict makes the scene send the login, and the error verdict returns it to the
// start screen. A value outside these two matches no case and leaves the login where it stands.
void onVersionResult(MainScene& scene, const MMessageWrapper& envelope) {
  switch (envelope.versionvalidresult().versionresulttype()) {
    case protocol::MVersionValidResult_MVersionResultType_VERSIONCORRECT:
      scene.onVersionCorrect();
      break;
    case protocol::MVersionValidResult_MVersionResultType_VERSIONERROR:
      scene.onVersionError();
      break;
  }
}

// The table's payload check covers loginresult but not the userinfo nested in it, so that is
// tested here before onLoginOk reads it. Refusals and an OK without a player both end in
// onLoginError, which also clears the logging-in flag.
void onLoginResult(MainScene& scene, const MMessageWrapper& envelope) {
  const protocol::MLoginResult& result = envelope.loginresult();
  if (result.loginresulttype() == protocol::MLoginResult_MLoginResultType_LOGINOK &&
      result.has_userinfo()) {
    engine::log("login success ");
    scene.onLoginOk(result);
    return;
  }
  if (result.loginresulttype() == protocol::MLoginResult_MLoginResultType_LOGINOK) {
    // Taking it would make a player of empty fields; the login cannot go on without one.
    engine::log("login answer without its player: taken as a refused login");
  }
  engine::log("login fault ");
  scene.onLoginError();
}

void onChargeResult(MainScene& scene, const MMessageWrapper& envelope) {
  const protocol::MChargeResult& result = envelope.chargeresult();
  engine::log("MMessageWrapper_MMessageType_MChargeResult");
  DataManager* data = DataManager::sharedDataManager();
  // Has to come before refreshToolbar, which would otherwise show the coins from before the
  // charge.
  data->onCharge(result);  // the server's count stands whether the charge went through or not
  // Buttons are enabled for a failed charge too: the wait is over either way, and the player must
  // be able to try again.
  refreshToolbar(scene, true);
  SPlayerinfo* player = data->getPlayerinfo();
  // Only a charge that went through buys the ad-free table.
  if (result.success()) {
    // Holds until the next user-properties answer, since onUserProps overwrites adProvider with
    // the server's value.
    player->adProvider = MainScene::kAdProviderNone;
  } else {
    showMessage(scene, kChargeFailed);
  }
  engine::log("adprovider %d ", player->adProvider);
}

// Adds to the score held here instead of taking a total from the server: 300 becomes 1300. Each
// relief answer adds again, so one answer must be dispatched exactly once.
void onRelief(MainScene& scene, const MMessageWrapper& envelope) {
  DataManager::sharedDataManager()->getPlayerinfo()->score += kReliefCoins;
  // Ample in UTF-8: 27 wide characters take 81 bytes, the fixed digits 9 and the count at most 11,
  // about 101 in all. A longer text would be cut by snprintf, not overflow.
  char text[256];
  std::snprintf(text, sizeof text, kReliefFormat, envelope.fuliresult().count());
  showMessage(scene, text);
  refreshToolbar(scene, false);
}

// Type 0 starts the list afresh, while other types append to what is already stored and also set
// the unread count. The messages themselves are added the same way in both cases.
void onInbox(MainScene&, const MMessageWrapper& envelope) {
  const protocol::MMessageResponse& answer = envelope.messageresponse();
  engine::log("MMessageWrapper_MMessageType_MMessageResponse");
  DataManager* data = DataManager::sharedDataManager();
  if (answer.type() == 0) {
    data->clearMessages();
  } else {
    // The server's newcount is used only if messages came with it: newcount 3 with two messages
    // gives 3, but with none it gives 0.
    const int unread = answer.message_size() > 0 ? answer.newcount() : 0;
    data->setNewMessages(unread);
    engine::log("setNewMessages%d", unread);
  }
  for (const protocol::MMessageResponse_MMessage& m : answer.message()) {
    data->addMessage(m.id(), m.status(), m.title(), m.content(), m.type(), m.senderid(),
                     m.sendername(), m.senderscore(), m.args(), m.sendtime());
    engine::log("sendtime %s", m.sendtime().c_str());
  }
}

// The answer is the full list, so the old notices go first; an empty answer leaves none.
void onNotices(MainScene&, const MMessageWrapper& envelope) {
  engine::log(
      "MMessageWrapper_MMessageType_MMessageResponse");  // the notices' line, as it always read
  DataManager* data = DataManager::sharedDataManager();
  data->clearNotices();
  for (const protocol::MNoticeResponse_MNotice& notice : envelope.noticeresponse().notice()) {
    data->addNotice(notice.content(), notice.source(), notice.type());
  }
  // Posted after the loop so that observers find the complete list, and posted for an empty answer
  // too, so that they can clear what they show.
  engine::NotificationCenter::getInstance()->postNotification("notice_update");
}

// Stores the id and posts nothing; a reader has to fetch it from DataManager.
void onTradeRoomCreated(MainScene&, const MMessageWrapper& envelope) {
  DataManager::sharedDataManager()->setTradeRoomId(envelope.traderoomcreaterep().id());
}

// Replaces the stored rooms as onNotices does the notices: clear, refill, then one notification
// after the last room is in.
void onTradeRooms(MainScene&, const MMessageWrapper& envelope) {
  DataManager* data = DataManager::sharedDataManager();
  data->clearTradeRooms();
  for (const protocol::MTradeRoomListRep_MTradeRoom& room :
       envelope.traderoomlistrep().traderoom()) {
    data->addTradeRoom(room.id(), room.name(), room.amount());
  }
  engine::NotificationCenter::getInstance()->postNotification("room2_list");
}

void onSmsCode(MainScene&, const MMessageWrapper& envelope) {
  DataManager::sharedDataManager()->setSmsMessage(envelope.smsmessagerep().verifycode());
  engine::log("MMessageWrapper_MMessageType_MSmsMessageRep");  // never the code itself
}

// Here igold is the new total and replaces the score, unlike the relief, which adds: with 500 held
// and an igold of 1500 the score becomes 1500, not 2000.
void onActivityReward(MainScene& scene, const MMessageWrapper& envelope) {
  DataManager::sharedDataManager()->getPlayerinfo()->score = envelope.activegetrep().igold();
  showMessage(scene, kActivityDone);
  listActivities();
}

// Answers the request that onLoginOk sends last. The login sets serviceType and serviceExpireDate
// to 0, and they stay 0 until this answer fills them.
void onUserProps(MainScene&, const MMessageWrapper& envelope) {
  const protocol::MUserPropsRep& props = envelope.userpropsrep();
  SPlayerinfo* player = DataManager::sharedDataManager()->getPlayerinfo();
  player->adProvider = props.adprovider();
  player->userType = props.usertype();
  player->serviceType = props.servicetype();
  player->serviceExpireDate = props.serviceexpiredate();
  // The cast matches %lld, because the type behind a 64-bit integer differs between platforms.
  engine::log("MUserPropsRep servicetype %d expireDate %lld adprovider %d", player->serviceType,
              static_cast<long long>(player->serviceExpireDate), player->adProvider);
}

// One row per lobby answer the scene takes; every other type is dropped. An envelope without
// the payload its type names is refused with a log line: its fields would read as defaults.
struct SMasterRow {
  // The search key of dispatchMaster, which stops at the first match; a second row with the same
  // type would never run.
  protocol::MMessageWrapper_MMessageType type;
  // The protobuf has_ accessor for the payload that the handler reads. The compiler cannot check
  // that it belongs to the row's type, so the two must be kept in step by hand.
  bool (MMessageWrapper::*hasPayload)() const;
  // A plain function pointer, so a lambda in the table cannot capture; what it needs comes in
  // through the scene and the envelope. It is called without a null test, so every row needs one.
  void (*handle)(MainScene& scene, const MMessageWrapper& envelope);
};

// To take a new answer, add a row with its type, its own has_ accessor and a handler. Row order
// does not matter while each type appears once.
const SMasterRow kMasterRows[] = {
    {protocol::MMessageWrapper_MMessageType_MVersionValidResult,
     &MMessageWrapper::has_versionvalidresult, onVersionResult},
    {protocol::MMessageWrapper_MMessageType_MRoomListResult, &MMessageWrapper::has_roomlistresult,
     [](MainScene& s, const MMessageWrapper& e) { s.onRoomOk(e.roomlistresult()); }},
    {protocol::MMessageWrapper_MMessageType_MProfileChangeResult,
     &MMessageWrapper::has_profilechangeresult, toCurrentScreen},
    {protocol::MMessageWrapper_MMessageType_MHistoryResult, &MMessageWrapper::has_historyresult,
     toCurrentScreen},
    {protocol::MMessageWrapper_MMessageType_MChargeOrderResult,
     &MMessageWrapper::has_chargeorderresult,
     [](MainScene& s, const MMessageWrapper& e) { s.onChargeOrderResult(e.chargeorderresult()); }},
    {protocol::MMessageWrapper_MMessageType_MChargeResult, &MMessageWrapper::has_chargeresult,
     onChargeResult},
    {protocol::MMessageWrapper_MMessageType_MScoreRankResult, &MMessageWrapper::has_scorerankresult,
     toCurrentScreen},
    {protocol::MMessageWrapper_MMessageType_MLoginResult, &MMessageWrapper::has_loginresult,
     onLoginResult},
    {protocol::MMessageWrapper_MMessageType_MProductResult, &MMessageWrapper::has_productresult,
     [](MainScene& s, const MMessageWrapper& e) { s.onProduct(e.productresult()); }},
    {protocol::MMessageWrapper_MMessageType_MFuliResult, &MMessageWrapper::has_fuliresult,
     onRelief},
    {protocol::MMessageWrapper_MMessageType_MMessageResponse, &MMessageWrapper::has_messageresponse,
     onInbox},
    {protocol::MMessageWrapper_MMessageType_MNoticeResponse, &MMessageWrapper::has_noticeresponse,
     onNotices},
    // The verdict on a paid broadcast: only the toolbar that sent it takes the fee.
    {protocol::MMessageWrapper_MMessageType_MNoticeCreateResponse,
     &MMessageWrapper::has_noticecreateresponse, toCurrentScreen},
    {protocol::MMessageWrapper_MMessageType_MTradeRoomCreateRep,
     &MMessageWrapper::has_traderoomcreaterep, onTradeRoomCreated},
    {protocol::MMessageWrapper_MMessageType_MTradeRoomListRep,
     &MMessageWrapper::has_traderoomlistrep, onTradeRooms},
    {protocol::MMessageWrapper_MMessageType_MSmsMessageRep, &MMessageWrapper::has_smsmessagerep,
     onSmsCode},
    {protocol::MMessageWrapper_MMessageType_MActiveListRep, &MMessageWrapper::has_activelistrep,
     toCurrentScreen},
    {protocol::MMessageWrapper_MMessageType_MActiveGetRep, &MMessageWrapper::has_activegetrep,
     onActivityReward},
    {protocol::MMessageWrapper_MMessageType_MUserPropsRep, &MMessageWrapper::has_userpropsrep,
     onUserProps},
};

// One row per local message the scene takes; every other kind is dropped.
struct SLocalRow {
  EGameMessageType kind;
  // Same shape as in SMasterRow but without a payload test: a handler reads the message body as it
  // is, even when empty.
  void (*handle)(MainScene& scene, const GameMessage& message);
};

// Name and password are both set before the loading screen is entered, because onVersionCorrect
// sends whatever the scene holds at that moment.
void onLoginAccount(MainScene& scene, const GameMessage& message) {
  // The account is its own credential here.
  scene.setUsername(message.getMessageBody());
  scene.setPassword(message.getMessageBody());
  engine::log("Login success %s",
              AccountMask::mask(scene.getUsername(), scene.getPassword()).c_str());
  scene.enterLayer(MainScene::kScreenLoading);
}

// The password stays empty through the login request. If the answer's nickname is A##B, onLoginOk
// then makes A both name and password; without the marker the prefixed name and the empty password
// are kept.
void onWeixinLogin(MainScene& scene, const GameMessage& message) {
  scene.setUsername(AccountMask::kWeixinPrefix + message.getMessageBody());
  // The WeChat name carries the credential; the previous account's password must not travel.
  scene.setPassword("");
  scene.enterLayer(MainScene::kScreenLoading);
}

// Kinds are unique here as well, and the first match ends the search. Rows whose function needs
// other arguments, such as refreshToolbar or backLayer, wrap it in a lambda.
const SLocalRow kLocalRows[] = {
    {kMsgMasterConnected, [](MainScene& s, const GameMessage&) { s.onConnected(); }},
    {kMsgMasterDisconnected, [](MainScene& s, const GameMessage&) { s.onDisconnected(); }},
    {kMsgMasterConnectFailed, [](MainScene& s, const GameMessage&) { s.onConnectFailed(); }},
    // A table connection that closes after the player left the table brings the lobby to the hall.
    {kMsgRoomDisconnected,
     [](MainScene& s, const GameMessage&) { s.backLayer(MainScene::kScreenHall); }},
    {kMsgLoginAccount, onLoginAccount},
    {kMsgRemoveChargeLoading, [](MainScene& s, const GameMessage&) { refreshToolbar(s, true); }},
    {kMsgAvatarChange, toCurrentScreen},
    {kMsgAvatarSelected, toCurrentScreen},
    {kMsgBackToHall, [](MainScene& s, const GameMessage&) { s.backLayer(MainScene::kScreenHall); }},
    {kMsgWeixinLogin, onWeixinLogin},
    {kMsgWeixinBind, toCurrentScreen},
    {kMsgWeixinShareSuccess, toCurrentScreen},
    {kMsgWeixinPaySuccess, toCurrentScreen},
};

}  // namespace

// An empty queue gives null and the frame does nothing. With three events waiting ahead, an answer
// is handled on the fourth frame.
void MainScene::update(float) {
  std::unique_ptr<GameEvent> event(EventManager::sharedEventManager()->out());
  if (event) dispatch(*event);  // deleted here, handled or not
}

// Handlers receive references into the event, which update deletes when this returns, so anything
// needed later must be copied. An event whose message pointer is null is skipped.
void MainScene::dispatch(const GameEvent& event) {
  switch (event.getGameEventType()) {
    case kEventMaster:
      if (event.getMasterMessage() != nullptr) dispatchMaster(*event.getMasterMessage());
      break;
    case kEventLocal:
      if (event.getGameMessage() != nullptr) dispatchLocal(*event.getGameMessage());
      break;
    case kEventRoom:
      break;  // the table's; this scene reads nothing from it
  }
}

void MainScene::dispatchMaster(const MMessageWrapper& envelope) {
  for (const SMasterRow& row : kMasterRows) {
    if (row.type != envelope.messagetype()) continue;
    // Stops handlers that act even on default fields: a relief answer without its payload would
    // still add 1000 coins. The inner parentheses are needed because a call binds tighter than the
    // member-pointer operator.
    if (!(envelope.*row.hasPayload)()) {
      engine::log("lobby message %d without its payload dropped", static_cast<int>(row.type));
      return;
    }
    row.handle(*this, envelope);
    return;
  }
}

// A kind without a row leaves the loop and is dropped without a log line, as is an unlisted type
// in dispatchMaster.
void MainScene::dispatchLocal(const GameMessage& message) {
  for (const SLocalRow& row : kLocalRows) {
    if (row.kind == message.getMessageType()) {
      row.handle(*this, message);
      return;
    }
  }
}

// A failed order ends the charge, so the buttons come back at once. After a successful one they
// are left alone here; the charge result or kMsgRemoveChargeLoading enables them later.
void MainScene::onChargeOrderResult(const protocol::MChargeOrderResult& result) {
  if (!result.success()) {
    refreshToolbar(*this, true);
    showMessage(*this, kOrderFailed);
    return;
  }
  if (result.paychannel() == kPayChannelApple) {
    Platform::buyAppleScore(result.goodid(), result.orderno(), result.goodname(), result.money());
  }
}
