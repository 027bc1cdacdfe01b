// The road pieces of the quick chat, auto-play and a dropped table connection.
#include "desktop/TablePartRoads.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "core/NetworkManager.h"
#include "desktop/LogTap.h"
#include "desktop/TableRoad.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "rules/CardRules.h"
#include "table/BaseGameLayer.h"

namespace {

constexpr const char* kChatLine = "chat: phrase ";
constexpr const char* kPlayLine = "onCardActionResult ";
constexpr const char* kSettledLine = "user totoal score";
/// Own actions the server makes in auto-play (one of them at least a play) before the road takes
/// the hand back.
constexpr int kAutoPlayActions = 2;
/// Frames a reconnected table has to show the hand again.
constexpr int kRestoreFrames = 600;

// The number after `marker` in `line`, or nothing.
std::optional<int> numberAfter(const std::string& line, const char* marker) {
  const std::size_t at = line.find(marker);
  if (at == std::string::npos) return std::nullopt;
  return std::atoi(line.c_str() + at + std::char_traits<char>::length(marker));
}

bool playButtonShown(const BaseGameLayer& layer) {
  engine::Node* chu =
      layer.getMenu() != nullptr ? layer.getMenu()->getChildByTag(BaseGameLayer::kTagChu) : nullptr;
  return chu != nullptr && chu->isVisible();
}

std::vector<int> ownCards(const BaseGameLayer& layer) {
  std::vector<int> ids;
  for (int slot : layer.getHand().getSortedSlots()) ids.push_back(layer.getHand().getCard(slot));
  std::sort(ids.begin(), ids.end());
  return ids;
}

STableSnapshot snapshotOf(const BaseGameLayer& layer) {
  STableSnapshot snapshot;
  snapshot.hand = ownCards(layer);
  snapshot.left = static_cast<int>(layer.getShangjiaNode()->getChildrenCount());
  snapshot.right = static_cast<int>(layer.getXiajiaNode()->getChildrenCount());
  snapshot.ownTurn = playButtonShown(layer);
  return snapshot;
}

std::optional<STableSnapshot>& remembered() {
  static std::optional<STableSnapshot> snapshot;
  return snapshot;
}

std::string joined(const std::vector<int>& ids) {
  std::string text;
  for (int id : ids) text += (text.empty() ? "" : " ") + std::to_string(id);
  return text;
}

// --- actions --------------------------------------------------------------------------------

// Every phrase the table showed, and whether one came from another seat than the own.
bool reportChat(const SRoadContext& context, std::string& message) {
  const BaseGameLayer* layer = findTableLayer();
  if (context.log == nullptr || layer == nullptr) {
    message = context.log == nullptr ? "no engine log to read the chat from" : "no table layer";
    return false;
  }
  bool fromOther = false;
  for (long at = context.log->find(kChatLine, 0); at >= 0;
       at = context.log->find(kChatLine, static_cast<std::size_t>(at) + 1)) {
    const std::string line = context.log->lineAt(static_cast<std::size_t>(at));
    const std::optional<int> phrase = numberAfter(line, kChatLine);
    const std::optional<int> seat = numberAfter(line, " from seat ");
    if (!phrase || !seat) continue;
    const bool own = *seat == layer->getOwnSeat();
    fromOther = fromOther || !own;
    context.print(std::string(own ? "saw own phrase " : "heard phrase ") + std::to_string(*phrase) +
                  " from seat " + std::to_string(*seat));
  }
  if (!fromOther) message = "no phrase came from another seat";
  return fromOther;
}

bool rememberTable(const SRoadContext& context, std::string& message) {
  const BaseGameLayer* layer = findTableLayer();
  if (layer == nullptr || !layer->isPlaying()) {
    message = "no hand is running";
    return false;
  }
  remembered() = snapshotOf(*layer);
  context.print("before the drop: " + remembered()->describe());
  return true;
}

// As a lost network would: the host closes the table connection and reports the loss, while
// the player never chose to leave.
bool dropTableConnection(const SRoadContext& context, std::string&) {
  NetworkManager::sharedNetworkManager()->quitRoom();
  context.print("table connection dropped");
  return true;
}

// --- drivers --------------------------------------------------------------------------------

// Runs the classic hand until the own turn comes in the play, after at least one card action.
class PlayToOwnTurn {
 public:
  EDrive operator()(const SRoadContext& context, std::string& message) {
    const BaseGameLayer* layer = findTableLayer();
    const bool played = context.log != nullptr && context.log->find(kPlayLine, 0) >= 0;
    if (layer != nullptr && played && playButtonShown(*layer)) {
      // The hand driver is not asked again: it would play this turn.
      return ++steady_ > kSteadyFrames ? EDrive::kDone : EDrive::kRunning;
    }
    steady_ = 0;
    return hand_(context, message);
  }

 private:
  // Frames the own turn stands before the road acts on it: its clock and buttons are laid out.
  static constexpr int kSteadyFrames = 3;
  RoadDriver hand_ = classicHandDriver();
  int steady_ = 0;
};

// Auto-play is on: watches the server play the own turns, each play one the own cards allowed
// and (after another seat's play) beating it, until it has acted twice.
// Until the landlord is fixed and the deal has ended (every own card laid out), answering the
// calls meanwhile: a road that looks at the table in play waits here.
class AwaitLandlord {
 public:
  EDrive operator()(const SRoadContext& context, std::string& message) {
    const BaseGameLayer* layer = findTableLayer();
    if (layer != nullptr && layer->getDizhuPosition() >= 0 && !layer->isDealing())
      return EDrive::kDone;
    return hand_(context, message);
  }

 private:
  RoadDriver hand_ = classicHandDriver();
};

class WatchAutoPlay {
 public:
  EDrive operator()(const SRoadContext& context, std::string& message) {
    const BaseGameLayer* layer = findTableLayer();
    if (layer == nullptr || context.log == nullptr) {
      message = "no table layer or engine log";
      return EDrive::kFailed;
    }
    if (context.log->find(kSettledLine, 0) >= 0) {
      message =
          "the hand ended before auto-play acted " + std::to_string(kAutoPlayActions) + " times";
      return EDrive::kFailed;
    }
    if (!started_) {
      // Auto-play starts at the deal: no own card action is in the log yet.
      started_ = true;
      hand_ = ownCards(*layer);
      toBeat_ = layer->getLastPlays().getCardsToBeat();
    }
    for (long at = context.log->find(kPlayLine, cursor_); at >= 0;
         at = context.log->find(kPlayLine, cursor_)) {
      cursor_ = static_cast<std::size_t>(at) + 1;
      const std::optional<int> seat =
          numberAfter(context.log->lineAt(static_cast<std::size_t>(at)), kPlayLine);
      if (!seat || *seat != layer->getOwnSeat()) continue;
      if (!checkOwnAction(context, *layer, message)) return EDrive::kFailed;
    }
    hand_ = ownCards(*layer);
    toBeat_ = layer->getLastPlays().getCardsToBeat();
    if (actions_ < kAutoPlayActions || plays_ == 0) return EDrive::kRunning;
    context.print("auto-play acted " + std::to_string(actions_) + " times for the own seat, " +
                  std::to_string(plays_) + " of them plays");
    return EDrive::kDone;
  }

 private:
  bool checkOwnAction(const SRoadContext& context, const BaseGameLayer& layer,
                      std::string& message) {
    ++actions_;
    const std::vector<int> now = ownCards(layer);
    std::vector<int> played;
    std::set_difference(hand_.begin(), hand_.end(), now.begin(), now.end(),
                        std::back_inserter(played));
    if (played.empty()) {
      if (toBeat_.empty()) {
        message = "auto-play passed on a free lead";
        return false;
      }
      context.print("auto-play passed");
      return true;
    }
    if (!CardRules::canChu(played) || (!toBeat_.empty() && !CardRules::canDayu(toBeat_, played))) {
      message = "auto-play played " + joined(played) + ", which does not beat " + joined(toBeat_);
      return false;
    }
    ++plays_;
    context.print("auto-play played " + joined(played));
    return true;
  }

  bool started_ = false;
  std::size_t cursor_ = 0;
  std::vector<int> hand_;    // the own cards at the last look
  std::vector<int> toBeat_;  // what the own turn had to beat at the last look
  int actions_ = 0;
  int plays_ = 0;  // actions that put cards down
};

// After coming back: waits for the rebuilt hand and compares it with the one before the drop.
class CheckSameTable {
 public:
  EDrive operator()(const SRoadContext& context, std::string& message) {
    if (!remembered()) {
      message = "nothing was remembered before the drop";
      return EDrive::kFailed;
    }
    const BaseGameLayer* layer = findTableLayer();
    if (layer != nullptr && layer->isPlaying() && !layer->getHand().getSortedSlots().empty() &&
        playButtonShown(*layer)) {
      const STableSnapshot now = snapshotOf(*layer);
      if (!(now == *remembered())) {
        message = "after coming back: " + now.describe() + "; before: " + remembered()->describe();
        return EDrive::kFailed;
      }
      context.print("same hand after coming back: " + now.describe());
      return EDrive::kDone;
    }
    if (++frames_ > kRestoreFrames) {
      message = "the table did not show the hand again";
      return EDrive::kFailed;
    }
    return EDrive::kRunning;
  }

 private:
  int frames_ = 0;
};

}  // namespace

std::string STableSnapshot::describe() const {
  return "hand [" + joined(hand) + "], left " + std::to_string(left) + ", right " +
         std::to_string(right) + (ownTurn ? ", own turn" : ", another seat's turn");
}

bool STableSnapshot::operator==(const STableSnapshot& other) const {
  return hand == other.hand && left == other.left && right == other.right &&
         ownTurn == other.ownTurn;
}

std::vector<SRoad> tablePartRoads(const std::vector<SRoadStep>& tableStart) {
  using roadstep::act;
  using roadstep::drive;
  using roadstep::host;
  using roadstep::join;
  using roadstep::node;
  using roadstep::screen;
  using roadstep::tap;
  // The bar shows its chat and auto-play buttons once the cards are dealt.
  const std::string chat = "name:chatBtn";
  const std::string robot = "name:robotBtn";
  const std::string cancelAuto = "frame:quxiaotuoguan.png";
  const std::string phrase = "text:大家好，很高兴见到各位";  // the third: contentIdx 3
  const std::vector<SRoadStep> playOut = {drive("play-classic-hand"), act("check-shown-coins")};
  return {
      {"table-chat",
       "classic-hand, with the third phrase sent at the deal; another seat's phrase must show",
       join({tableStart,
             {node(chat), tap(chat), tap(phrase), host("send room RGameMessage")},
             playOut,
             {act("report-chat")}})},
      {"table-auto-play",
       "classic-hand, with auto-play on at the deal until the server has acted twice for the "
       "own seat (each play legal), then off",
       join({tableStart,
             {node(robot), tap(robot), host("send room RRobotRequest"), node(cancelAuto),
              drive("watch-auto-play"), tap(cancelAuto), host("send room RRobotRequest")},
             playOut})},
      {"table-drop",
       "classic-hand to the own turn in the play; the table connection drops; back through the "
       "room list to the same hand (cards, counters, turn), played out",
       join(
           {tableStart,
            {drive("play-to-own-turn"), act("remember-table"), act("drop-table-connection"),
             node("text:" + std::string(BaseGameLayer::kTextConnectionLost)), tap("name:ok"),
             screen("GameJingdianLayer"), tap("frame:xinshou.png"), host("room connected"),
             screen("NormalGameLayer"), tap("frame:startgame.png"), host("send room REnterRequest"),
             host("recv room RReconnectResult"), drive("check-same-table")},
            playOut})},
  };
}

std::vector<std::pair<std::string, RoadAction>> tablePartRoadActions() {
  return {{"report-chat", reportChat},
          {"remember-table", rememberTable},
          {"drop-table-connection", dropTableConnection}};
}

std::vector<std::pair<std::string, RoadDriver>> tablePartRoadDrivers() {
  return {{"await-landlord", AwaitLandlord()},
          {"watch-auto-play", WatchAutoPlay()},
          {"play-to-own-turn", PlayToOwnTurn()},
          {"check-same-table", CheckSameTable()}};
}
