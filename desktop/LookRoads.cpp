// Look roads: each ends where its screen or popup shows with what it waits for, so that the
// run's last screenshot shows it.
#include "desktop/LookRoads.h"

#include "core/MainScene.h"
#include "core/ScreenRegistry.h"
#include "desktop/AccountRoads.h"
#include "desktop/SceneProbe.h"
#include "lobby/BaseInfoLayer.h"

namespace {

using roadstep::act;
using roadstep::host;
using roadstep::join;
using roadstep::node;
using roadstep::screen;
using roadstep::tap;

// Tapped in the hall by look-login-settings, which then waits for UserLoginSettingLayer.
constexpr const char* kToolbarPicture = "frame:icon_boy.png";

// The charge-record tab, which no button of the frame opens.
bool openChargeRecord(const SRoadContext&, std::string& message) {
  MainScene* lobby = findLobbyScene();
  // The cast gives null when the lobby shows some other layer, so a missing lobby and a wrong tab
  // end in the same message. The road runs hallToProfile first so that a BaseInfoLayer is current
  // by now.
  auto* tab = lobby != nullptr ? dynamic_cast<BaseInfoLayer*>(lobby->getCurrentLayer()) : nullptr;
  if (tab == nullptr) {
    message = "no user-info tab is shown";
    return false;
  }
  // Success here means only that the switch was asked for; the road's next step waits for
  // UserChargeListLayer to show.
  tab->switchToTab(BaseInfoLayer::kTabChargeRecord);
  return true;
}

}  // namespace

// Builds the look roads as data: a name, a description and the steps to run in order. The caller
// supplies tableStart, the steps that reach a classic table, and join puts them in front of the
// roads that look at one.
std::vector<SRoad> lookRoads(const std::vector<SRoadStep>& tableStart) {
  const std::string chat = "name:chatBtn";
  // A text given to act must match a registered action name exactly, and the ones missing from
  // lookRoadActions have to be registered elsewhere. Roads whose content comes from the server
  // wait for the answer before they look for a node. Both rankings roads end on the same picture,
  // so in look-rankings-2 the second request and its answer are what tell the second kind from the
  // first. The inbox roads wait for a log line with "sendtime" between asking for the messages and
  // opening the inbox.
  return {
      {"look-activities",
       "hall, activities with their rows",
       {screen("HallLayer"), tap("frame:huodong.png"), screen("ActivityListLayer"),
        host("recv master MActiveListRep"), node("text:看视频领金币")}},
      {"look-login-settings",
       "hall, the login-settings tab",
       {screen("HallLayer"), tap(kToolbarPicture), screen("UserLoginSettingLayer")}},
      {"look-profile", "hall, the profile tab", hallToProfile()},
      {"look-game-record", "hall, profile, the game-record tab with its first page",
       join({hallToProfile(),
             {tap("name:tab2"), screen("UserScoreListLayer"), host("recv master MHistoryResult"),
              node("name:btn_next")}})},
      {"look-charge-record", "hall, profile, the charge-record tab",
       join({hallToProfile(), {act("open-charge-record"), screen("UserChargeListLayer")}})},
      {"look-rankings",
       "hall, the rankings' first kind with its rows",
       {screen("HallLayer"), act("open-rankings"), screen("RankListLayer"),
        host("recv master MScoreRankResult"), node("frame:douzi.png")}},
      {"look-rankings-2",
       "hall, the rankings' second kind with its rows",
       {screen("HallLayer"), act("open-rankings"), screen("RankListLayer"),
        host("recv master MScoreRankResult"), tap("name:tab1"), host("send master MScoreRank"),
        host("recv master MScoreRankResult"), node("frame:douzi.png")}},
      {"look-inbox",
       "hall asks for its messages, the inbox with them",
       {screen("HallLayer"), act("request-inbox"), roadstep::log("sendtime"), act("open-inbox"),
        screen("MessageListLayer"), node("text:欢迎来到斗地主")}},
      {"look-message",
       "hall, inbox, the welcome message opened",
       {screen("HallLayer"), act("request-inbox"), roadstep::log("sendtime"), act("open-inbox"),
        screen("MessageListLayer"), tap("text:欢迎来到斗地主"), node("class:MessageViewLayer")}},
      {"look-goods",
       "hall, the goods popup",
       {screen("HallLayer"), act("open-goods"), node("name:good1")}},
      {"look-sell-coins",
       "hall, the sell-coins popup",
       {screen("HallLayer"), act("open-sell-coins"), node("name:sell")}},
      {"look-help",
       "hall, the help screen's rules page",
       {screen("HallLayer"), act("open-help"), screen("HelpLayer")}},
      {"look-qq",
       "hall, the QQ login page",
       {screen("HallLayer"), act("open-qq"), screen("LoginQQLayer")}},
      {"look-classic-matches",
       "hall, the classic match list",
       {screen("HallLayer"), act("open-classic-matches"), screen("MatchJingdianLayer")}},
      {"look-laizi-matches",
       "hall, the wildcard match list",
       {screen("HallLayer"), act("open-laizi-matches"), screen("MatchLaiziLayer")}},
      {"look-coin-tip",
       "hall, classic room list, the top room too rich for a guest: its tip",
       {screen("HallLayer"), tap("frame:btn_jingdian.png"), screen("GameJingdianLayer"),
        tap("frame:gaoji.png"), node("class:ScoreTipSprite")}},
      {"look-table", "a classic table once the landlord is fixed: bar, avatars, hands",
       join({tableStart, {roadstep::drive("await-landlord")}})},
      {"look-player-info", "a classic table, the left player's avatar tapped: the info popup",
       join({tableStart, {tap("tag:414"), node("class:PlayerLayer")}})},
      {"look-quick-chat", "a classic table, the bar's chat button: the quick-chat panel",
       join({tableStart, {tap(chat), node("text:大家好，很高兴见到各位")}})},
  };
}

// Pairs the action names used by the act steps above with the code that performs them. Renaming
// one means changing both places, since they are matched as text. Four of them open a lobby screen
// by its MainScene constant; the charge record is a tab inside a layer, so it has its own
// function.
std::vector<std::pair<std::string, RoadAction>> lookRoadActions() {
  return {
      {"open-charge-record", openChargeRecord},
      {"open-help", openScreenAction(MainScene::kScreenHelp)},
      {"open-qq", openScreenAction(MainScene::kScreenLoginQQ)},
      {"open-classic-matches", openScreenAction(MainScene::kScreenClassicMatches)},
      {"open-laizi-matches", openScreenAction(MainScene::kScreenLaiziMatches)},
  };
}
