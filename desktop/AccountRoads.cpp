// The account and offer roads. They tap the controls the lobby offers: the hall's activities
// button, the bottom toolbar's picture (the login settings, and from there the other tabs), the
// entry screen's account and phone buttons. What no control of this setup reaches they open by
// id (kDo steps): the rankings (their toolbar button shows only with the withdraw product
// setting), the inbox, the goods popup (the coins button opens the activities when WeChat is
// not installed) and the sell-coins popup.
#include "desktop/AccountRoads.h"

#include <fstream>

#include "MasterMessage.pb.h"
#include "core/DataManager.h"
#include "core/MainScene.h"
#include "core/NetworkManager.h"
#include "core/ScreenRegistry.h"
#include "desktop/SceneProbe.h"
#include "core/LobbyToolbar.h"
#include "engine/label/Label.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "lobby/UserScoreListLayer.h"

namespace {

using roadstep::act;
using roadstep::host;
using roadstep::join;
using roadstep::log;
using roadstep::node;
using roadstep::screen;
using roadstep::tap;
using roadstep::type;

// Holds the log path in a function-local static that is built on first use and handed out by
// reference, so setSmsLogFile writes the same string that lastSmsCode reads. It stays empty until
// set.
std::string& smsLogFile() {
  static std::string path;
  return path;
}

// Finds the lobby anew on each call and fills the message only on failure, so a caller can return
// false at once and still report why.
MainScene* lobbyOrNull(std::string& message) {
  MainScene* lobby = findLobbyScene();
  if (lobby == nullptr) message = "no lobby scene on the stage";
  return lobby;
}

// The hall's request for new inbox messages.
bool requestInbox(const SRoadContext&, std::string&) {
  auto* envelope = new protocol::MMessageWrapper();
  envelope->set_messagetype(protocol::MMessageWrapper_MMessageType_MMessageRequest);
  // mutable_messagerequest creates the nested request on the first call and returns the same one
  // on the second, so the last id and the type end up in one message.
  envelope->mutable_messagerequest()->set_lastid(
      DataManager::sharedDataManager()->getMaxMessageId());
  envelope->mutable_messagerequest()->set_type(1);
  NetworkManager::sharedNetworkManager()->sendMaster(envelope);
  // True means only that the request was handed over, not that an answer came. The inbox road
  // therefore waits for a log line before it opens the inbox.
  return true;
}

// Carries the coin count from the remember-coins step to the expect-pack-coins step, which are
// separate calls with no other common state. It is 0 until the first step has run.
int64_t& rememberedCoins() {
  static int64_t coins = 0;
  return coins;
}

// Has to run before the purchase, since expectPackCoins measures the gain from this value. A later
// call overwrites the count.
bool rememberCoins(const SRoadContext&, std::string& message) {
  rememberedCoins() = DataManager::sharedDataManager()->getPlayerinfo()->score;
  message = "coins " + std::to_string(rememberedCoins());
  return true;
}

// The smallest pack's coins came on top of the remembered count.
bool expectPackCoins(const SRoadContext&, std::string& message) {
  const int64_t now = DataManager::sharedDataManager()->getPlayerinfo()->score;
  // Id 1 has to be the same pack that the buy-pack road taps as good1, or the wrong amount is
  // added.
  const int64_t pack = DataManager::sharedDataManager()->getGoodinfoById(1)->score;
  message = "coins " + std::to_string(rememberedCoins()) + " -> " + std::to_string(now);
  // The match is exact: with 1000 remembered and a pack of 500, only 1500 passes. Any other gain
  // or loss between the two steps fails the road, and the message set above shows both counts
  // either way.
  return now == rememberedCoins() + pack;
}

// The shown page of the game record, a row a line: "record: date time place outcome amount".
bool printRecord(const SRoadContext& context, std::string& message) {
  MainScene* lobby = lobbyOrNull(message);
  if (lobby == nullptr) return false;
  // A dynamic_cast of null gives null, so a missing current layer and a layer of another class
  // both end in the failure below.
  auto* tab = dynamic_cast<UserScoreListLayer*>(lobby->getCurrentLayer());
  engine::Node* rows = tab != nullptr ? tab->getChildByTag(UserScoreListLayer::kRowsTag) : nullptr;
  if (rows == nullptr) {
    message = "no game-record page is shown";
    return false;
  }
  // Has to equal the number of labels the page creates for each row. With another number the
  // columns would drift from line to line.
  constexpr int kLabelsPerRow = 5;  // date, time, place, outcome, amount
  std::string line;
  int labels = 0;
  for (engine::Node* child : rows->getChildren()) {
    const auto* label = dynamic_cast<const engine::Label*>(child);
    // Children that are not labels are skipped without being counted, so they don't shift the
    // columns.
    if (label == nullptr) continue;
    // Labels 0, 5, 10 and so on start a line and get the prefix; the others are appended after a
    // space.
    line += (labels % kLabelsPerRow == 0 ? "record:" : "") + std::string(" ") + label->getString();
    // The count goes up before the test, so the fifth label completes the line. The line is
    // cleared even when no print function is set, or the next row would be appended to it.
    if (++labels % kLabelsPerRow == 0) {
      if (context.print) context.print(line);
      line.clear();
    }
  }
  // The division drops an incomplete row: 12 labels give two printed lines and "2 records shown".
  // A page without labels reports 0 and still succeeds.
  message = std::to_string(labels / kLabelsPerRow) + " records shown";
  return true;
}

// The name the bottom toolbar shows beside the player's picture (the first button of its menu).
bool printToolbarName(const SRoadContext&, std::string& message) {
  MainScene* lobby = lobbyOrNull(message);
  engine::Layer* screen = lobby != nullptr ? lobby->getCurrentLayer() : nullptr;
  engine::Node* toolbar = screen != nullptr ? screen->getChildByTag(LobbyToolbar::kTag) : nullptr;
  if (toolbar == nullptr) {
    // Keeps the message of lobbyOrNull when the lobby itself is missing, as that is the more exact
    // reason.
    if (message.empty()) message = "the current screen has no bottom toolbar";
    return false;
  }
  for (engine::Node* child : toolbar->getChildren()) {
    auto* menu = dynamic_cast<engine::Menu*>(child);
    // The empty test must come before front() below, which is undefined on an empty container.
    if (menu == nullptr || menu->getChildren().empty()) continue;
    // Only the first item of each menu is searched, and its first label wins. If it has none, the
    // search goes on with the next menu.
    for (engine::Node* part : menu->getChildren().front()->getChildren()) {
      if (const auto* name = dynamic_cast<const engine::Label*>(part)) {
        message = "toolbar name " + name->getString();
        return true;
      }
    }
  }
  message = "the bottom toolbar shows no name";
  return false;
}

// Reads the client's player data, while printToolbarName reads the label on the stage. Roads that
// run both let the two names be compared.
bool printNickname(const SRoadContext&, std::string& message) {
  message = "nickname " + DataManager::sharedDataManager()->getPlayerinfo()->nickname;
  return true;
}

// The bottom toolbar's picture of a male player (a guest's), which opens the login settings.
constexpr const char* kToolbarPicture = "frame:icon_boy.png";

}  // namespace

// The id is captured by value, so the returned action stays valid after this call. The lobby is
// looked up when the action runs, not when it is made.
RoadAction openScreenAction(int id) {
  return [id](const SRoadContext&, std::string& message) {
    MainScene* lobby = lobbyOrNull(message);
    if (lobby == nullptr) return false;
    if (lobby->enterLayer(id) == nullptr) {
      message = "screen " + std::to_string(id) + " did not open";
      return false;
    }
    return true;
  };
}

RoadAction openPopupAction(int id) {
  return [id](const SRoadContext&, std::string& message) {
    MainScene* lobby = lobbyOrNull(message);
    if (lobby == nullptr) return false;
    // Without a current layer no popup is created, and the step fails with the same message as an
    // id that yields none.
    engine::Layer* current = lobby->getCurrentLayer();
    engine::Layer* popup = current != nullptr ? ScreenRegistry::getInstance()->createPopup(
                                                    id, {current->getTag(), {700.f, 60.f}, false})
                                              : nullptr;
    if (popup == nullptr) {
      message = "popup " + std::to_string(id) + " did not open";
      return false;
    }
    // The popup becomes a child of the current layer and doesn't replace it, so the hall is still
    // the current layer while the popup is up.
    current->addChild(popup);
    return true;
  };
}

// From the hall to the profile tab: the toolbar's picture, then the frame's tab 1.
std::vector<SRoadStep> hallToProfile() {
  // Starts from the hall and ends on the profile tab, so a road joined to it must have the hall on
  // show before and goes on from the profile.
  return {screen("HallLayer"), tap(kToolbarPicture), screen("UserLoginSettingLayer"),
          tap("name:tab1"), screen("UserInfoSettingLayer")};
}

// Must be called before lastSmsCode can find anything.
void setSmsLogFile(const std::string& path) {
  smsLogFile() = path;
}

// Reads the whole file on every call, so lines added since the last call count. The code is left
// untouched if no line holds the marker.
bool lastSmsCode(std::string& code) {
  if (smsLogFile().empty()) return false;
  std::ifstream in(smsLogFile());
  const std::string marker = "your code is ";
  bool found = false;
  // A file that cannot be opened ends this loop at once, and the result is false.
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find(marker);
    if (at == std::string::npos) continue;
    // Takes everything from the marker to the end of the line, so "your code is 4821" gives
    // "4821". Each later match overwrites the earlier one, which leaves the newest code of a log
    // that grows at its end.
    code = line.substr(at + marker.size());
    // The last marker line decides: if nothing follows the marker there, the result is false even
    // when an earlier line had a code.
    found = !code.empty();
  }
  return found;
}

// Each entry is a road's name, its description and its steps in order. A name given to act must be
// a key in accountRoadActions.
std::vector<SRoad> accountRoads() {
  constexpr const char* kBack = "name:back";
  constexpr const char* kOk = "name:ok";
  constexpr const char* kYes = "name:yes";
  // Step order matters in buy-pack: the coins are remembered before the payment and compared after
  // the charge result is logged, and only then does the road go to the game record. In the
  // nickname road the toolbar's name is printed only once the hall is back, since the label is
  // read from the current layer.
  return {
      {"activities",
       "hall, activities, the daily video's reward, back to the hall",
       {screen("HallLayer"), tap("frame:huodong.png"), screen("ActivityListLayer"),
        host("recv master MActiveListRep"), tap("text:看视频领金币"),
        host("send master MActiveGetReq"), host("recv master MActiveGetRep"),
        node("text:操作成功,感谢您的支持！"), tap(kBack), screen("HallLayer")}},
      {"bind-phone",
       "hall, login settings: the number (--account), the SMS code from the server's log "
       "(--sms-log), "
       "a password (--password): a phone account",
       {screen("HallLayer"), tap(kToolbarPicture), screen("UserLoginSettingLayer"),
        type("tag:1311", "{account}"), tap("name:verify"), host("recv master MSmsMessageRep"),
        type("tag:1315", kSmsCodeField), type("tag:1313", "{password}"),
        type("tag:1314", "{password}"), tap("name:submit"),
        host("recv master MProfileChangeResult"),
        node("text:你已经升级为手机用户,可以通过手机号码和密码登陆游戏了！"), tap(kOk),
        node("text:当前手机用户可设置登陆密码"), tap(kBack), screen("HallLayer")}},
      {"phone-login",
       "entry screen, phone form (--account, --password), loading screen, hall",
       {screen("StartLayer"), tap("frame:btn_putongdenglu.png"), screen("LoginUserPasswdLayer"),
        tap("frame:btn_phone_login_s.png"), screen("LoginMobileLayer"),
        type("name:account", "{account}"), type("name:password", "{password}"), tap(kOk),
        screen("LoadingLayer"), host("send master MLogin"), host("recv master MLoginResult"),
        screen("HallLayer")}},
      {"nickname", "hall, profile: a new nickname (--account) taken by the server",
       join({hallToProfile(),
             {type("tag:2004", "{account}"), tap("name:changeNickname"),
              host("recv master MProfileChangeResult"), node("text:昵称更新成功！"), tap(kOk),
              act("print-nickname"), tap(kBack), screen("HallLayer"), act("print-toolbar-name")}})},
      {"show-nickname",
       "the hall, the nickname the client holds and the name its toolbar shows",
       {screen("HallLayer"), act("print-nickname"), act("print-toolbar-name")}},
      {"game-record", "hall, profile, game-record tab with its first page, back to the hall",
       join({hallToProfile(),
             {tap("name:tab2"), screen("UserScoreListLayer"), host("recv master MHistoryResult"),
              node("name:btn_next"), tap(kBack), screen("HallLayer")}})},
      {"buy-pack",
       "hall, goods popup, the smallest pack paid (a --sandbox server, --sandbox-pay), its coins "
       "and its line in "
       "the game record",
       join({{screen("HallLayer"), act("remember-coins"), act("open-goods"), tap("name:good1"),
              tap(kYes), host("send master MChargeOrder"), host("recv master MChargeOrderResult"),
              host("command pay pay order"), host("send master MCharge"),
              log("MMessageWrapper_MMessageType_MChargeResult"), act("expect-pack-coins")},
             hallToProfile(),
             {tap("name:tab2"), screen("UserScoreListLayer"), host("recv master MHistoryResult"),
              node("text:支付购买"), act("print-record"), tap(kBack), screen("HallLayer")}})},
      {"hand-in-record",
       "hall, profile, game-record tab: its first page printed, a row a line, back to the hall",
       join({hallToProfile(),
             {tap("name:tab2"), screen("UserScoreListLayer"), host("recv master MHistoryResult"),
              node("tag:1216"), act("print-record"), tap(kBack), screen("HallLayer")}})},
      {"sell-coins",
       "hall, sell-coins popup: plus, sell, the confirmation",
       {screen("HallLayer"), act("open-sell-coins"), tap("name:plus"), tap("name:sell"), tap(kYes),
        screen("HallLayer")}},
      {"rankings",
       "hall, rankings of the first two kinds, back to the hall",
       {screen("HallLayer"), act("open-rankings"), screen("RankListLayer"),
        host("recv master MScoreRankResult"), tap("name:tab1"), host("send master MScoreRank"),
        host("recv master MScoreRankResult"), tap(kBack), screen("HallLayer")}},
      {"inbox",
       "hall asks for its messages, inbox, the welcome message opened and closed, back to the hall",
       {screen("HallLayer"), act("request-inbox"), log("sendtime"), act("open-inbox"),
        screen("MessageListLayer"), tap("text:欢迎来到斗地主"), node("class:MessageViewLayer"),
        tap(kBack), screen("MessageListLayer"), tap(kBack), screen("HallLayer")}},
  };
}

// Links the names used by act steps to their functions, which are otherwise local to this source.
// Renaming a key means changing each road that uses it; print-record, for one, serves both
// buy-pack and hand-in-record.
std::vector<std::pair<std::string, RoadAction>> accountRoadActions() {
  return {
      {"open-rankings", openScreenAction(MainScene::kScreenRankings)},
      {"open-inbox", openScreenAction(MainScene::kScreenMessages)},
      {"open-goods", openPopupAction(ScreenRegistry::kPopupGoods)},
      {"open-sell-coins", openPopupAction(ScreenRegistry::kPopupSellCoins)},
      {"request-inbox", requestInbox},
      {"remember-coins", rememberCoins},
      {"expect-pack-coins", expectPackCoins},
      {"print-nickname", printNickname},
      {"print-record", printRecord},
      {"print-toolbar-name", printToolbarName},
  };
}
