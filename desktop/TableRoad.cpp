// A hand at the table (classic or wildcard), as a road plays it.
#include "desktop/TableRoad.h"

#include <cstdlib>
#include <vector>

#include "core/DataManager.h"
#include "desktop/HostRecord.h"
#include "desktop/LogTap.h"
#include "desktop/SceneProbe.h"
#include "engine/label/LabelAtlas.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "rules/CardUtils.h"
#include "rules/LaiziCardRules.h"
#include "table/BaseGameLayer.h"
#include "table/CardSprite.h"
#include "table/GameScene.h"
#include "table/LaiziGameLayer.h"

namespace {

// Frames between a tap and the next look at the buttons: the window host's click lands on the
// next frame, and the button it hit must be gone (or the hint's cards raised) before we go on.
constexpr int kTapSettleFrames = 3;
// Frames the settlement shows before the driver ends, so the coin label has been rebuilt.
constexpr int kSettleFrames = 3;
constexpr const char* kPlayLogLine = "onCardActionResult ";
// The wildcard layer writes no line per play: its plays are counted from what the host received.
constexpr const char* kPlayReceivedLine = "recv room RCardActionResult";
constexpr const char* kOwnCoinsLogLine = "user totoal score";

GameScene* findGameScene() {
  return findSceneChild<GameScene>();
}

// A shown, enabled menu button of the table layer.
engine::MenuItem* shownButton(const BaseGameLayer& layer, int tag) {
  engine::Menu* menu = layer.getMenu();
  if (menu == nullptr) return nullptr;
  auto* item = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag));
  if (item == nullptr || !item->isVisible() || !item->isEnabled()) return nullptr;
  return item;
}

std::string joinIds(const std::vector<int>& ids) {
  std::string text;
  for (int id : ids) text += (text.empty() ? "" : " ") + std::to_string(id);
  return text;
}

const char* positionName(EPosition position) {
  switch (position) {
    case kPosSelf:
      return "self";
    case kPosShangjia:
      return "left";
    case kPosXiajia:
      return "right";
    default:
      return "?";
  }
}

class HandDriver {
 public:
  explicit HandDriver(bool wildcard) : wildcard_(wildcard) {}

  EDrive operator()(const SRoadContext& context, std::string& message) {
    if (context.log == nullptr) {
      message = "no engine log to follow the hand by";
      return EDrive::kFailed;
    }
    BaseGameLayer* layer = findTableLayer();
    if (layer == nullptr) {
      if (findGameScene() == nullptr) {
        message = "the table scene is gone; the screen is " + describeScreen();
        return EDrive::kFailed;
      }
      return EDrive::kRunning;  // still connecting or sliding in
    }
    printPlays(context, *layer);
    if (settled_ > 0 || context.log->find(kOwnCoinsLogLine, 0) >= 0) {
      if (layer->isPlaying()) return EDrive::kRunning;
      if (++settled_ == 1) context.print("hand ended after " + std::to_string(plays_) + " plays");
      return settled_ > kSettleFrames ? EDrive::kDone : EDrive::kRunning;
    }
    if (cooldown_ > 0) {
      --cooldown_;
      return EDrive::kRunning;
    }
    if (wildcard_ && answerReadingChoice(context, *layer)) return EDrive::kRunning;
    takeTurn(context, *layer);
    return EDrive::kRunning;
  }

 private:
  void tap(const SRoadContext& context, engine::Node* button) {
    if (context.tap) {
      context.tap(button);
    } else {
      tapNode(button);
    }
    cooldown_ = kTapSettleFrames;
  }

  // A reading choice on show: its first reading is tapped.
  bool answerReadingChoice(const SRoadContext& context, const BaseGameLayer& layer) {
    engine::Node* panel = layer.getChildByTag(LaiziGameLayer::kTagTypeSelect);
    if (panel == nullptr) return false;
    engine::MenuItem* first = nullptr;
    int offered = 0;
    for (engine::Node* child : panel->getChildren()) {
      auto* menu = dynamic_cast<engine::Menu*>(child);
      if (menu == nullptr) continue;
      for (engine::Node* entry : menu->getChildren()) {
        auto* item = dynamic_cast<engine::MenuItem*>(entry);
        if (item == nullptr) continue;
        ++offered;
        if (item->getTag() == 0 && item->isEnabled()) first = item;
      }
    }
    if (first == nullptr) return false;  // answered: the panel closes by itself
    ++choices_;
    context.print("reading choice " + std::to_string(choices_) + ": " + std::to_string(offered) +
                  " readings, the first chosen");
    tap(context, first);
    return true;
  }

  // One answer per look: whatever the table asks of the own seat now.
  void takeTurn(const SRoadContext& context, BaseGameLayer& layer) {
    if (engine::MenuItem* yes = shownButton(layer, BaseGameLayer::kTagRobYes)) {
      context.print(layer.isJiaodizhu() ? "rob the landlord" : "call the landlord");
      tap(context, yes);
      return;
    }
    if (engine::MenuItem* no = shownButton(layer, BaseGameLayer::kTagNoDouble)) {
      context.print("no double");
      tap(context, no);
      return;
    }
    engine::MenuItem* chu = layer.getMenu() != nullptr
                                ? dynamic_cast<engine::MenuItem*>(
                                      layer.getMenu()->getChildByTag(BaseGameLayer::kTagChu))
                                : nullptr;
    if (chu == nullptr || !chu->isVisible()) {
      hinted_ = false;
      return;  // not the own turn
    }
    if (shownButton(layer, BaseGameLayer::kTagTishi) == nullptr &&
        layer.getLastPlays().isFreeLead()) {
      if (!pulledCards(layer).empty()) {
        playPulled(context, layer, chu);
        return;
      }
      auto* laizi = dynamic_cast<LaiziGameLayer*>(&layer);
      if (wildcard_ && laizi != nullptr && pullWildcardLead(*laizi)) {
        playPulled(context, layer, chu);
      } else if (CardSprite* lowest = lowestCard(layer)) {
        context.print("pick the lowest card");
        tap(context, lowest);  // the click raises it; the next look plays it
      }
      return;
    }
    if (!hinted_) {
      if (engine::MenuItem* hint = shownButton(layer, BaseGameLayer::kTagTishi)) {
        hinted_ = true;
        tap(context, hint);  // raises the cards that beat, or passes when none does
      }
      return;
    }
    if (!pulledCards(layer).empty() && chu->isEnabled()) {
      playPulled(context, layer, chu);
      return;
    }
    if (engine::MenuItem* pass = shownButton(layer, BaseGameLayer::kTagPass)) {
      own_.clear();
      hinted_ = false;
      tap(context, pass);
    }
  }

  void playPulled(const SRoadContext& context, BaseGameLayer& layer, engine::MenuItem* chu) {
    own_ = pulledCards(layer);
    hinted_ = false;
    if (!chu->isEnabled()) return;
    tap(context, chu);
  }

  // The own raised cards' ids, in slot order.
  static std::vector<int> pulledCards(const BaseGameLayer& layer) {
    std::vector<int> ids;
    for (int slot = 0; slot < CardSprite::kHandSlots; ++slot) {
      auto* card = dynamic_cast<CardSprite*>(
          layer.getCardNode()->getChildByTag(BaseGameLayer::kTagCard + slot));
      if (card != nullptr && card->isPulled() && layer.getHand().existCard(slot))
        ids.push_back(layer.getHand().getCard(slot));
    }
    return ids;
  }

  // The hand is laid out highest first: its last card is the lowest single, the rightmost and
  // uncovered, so a tap at its centre selects it and no other.
  static CardSprite* lowestCard(const BaseGameLayer& layer) {
    const std::vector<int> slots = layer.getHand().getSortedSlots();
    if (slots.empty()) return nullptr;
    return dynamic_cast<CardSprite*>(
        layer.getCardNode()->getChildByTag(BaseGameLayer::kTagCard + slots.back()));
  }

  // At the wildcard table a free lead takes every card of the lowest natural point with one
  // wildcard, when the hand holds one and the rules take the play (three of a kind and a
  // wildcard can be read two ways, so the seeded deal decides whether a choice comes). False
  // when there is no such play.
  static bool pullWildcardLead(const LaiziGameLayer& layer) {
    const int wildPoint = layer.getWildPoint();
    if (wildPoint == kPointInvalid) return false;
    const OwnHand& hand = layer.getHand();
    int wildcard = -1;
    int lowest = kPointInvalid;
    for (int slot : hand.getSortedSlots()) {
      const int point = CardUtils::getCardCaclPoint(hand.getCard(slot));
      if (point == wildPoint) {
        if (wildcard < 0) wildcard = slot;
      } else {
        lowest = point;  // the sorted hand ends with its lowest point
      }
    }
    if (wildcard < 0 || lowest == kPointInvalid) return false;
    std::vector<int> slots{wildcard};
    for (int slot : hand.getSortedSlots()) {
      if (CardUtils::getCardCaclPoint(hand.getCard(slot)) == lowest) slots.push_back(slot);
    }
    std::vector<int> ids;
    for (int slot : slots) ids.push_back(hand.getCard(slot));
    if (!LaiziCardRules::canChu(ids, layer.getLaizi())) return false;
    for (int slot : slots) {
      if (auto* card = dynamic_cast<CardSprite*>(
              layer.getCardNode()->getChildByTag(BaseGameLayer::kTagCard + slot)))
        card->setPulled(true, false);
    }
    return true;
  }

  // Every play or pass the table layer handled since the last look, from its log lines (the
  // wildcard table: every one the host received, without its cards).
  void printPlays(const SRoadContext& context, const BaseGameLayer& layer) {
    if (wildcard_) {
      if (context.record == nullptr) return;
      for (long at = context.record->find(kPlayReceivedLine, recordCursor_); at >= 0;
           at = context.record->find(kPlayReceivedLine, recordCursor_)) {
        recordCursor_ = static_cast<std::size_t>(at) + 1;
        ++plays_;
        context.print("table action " + std::to_string(plays_));
      }
      return;
    }
    for (long at = context.log->find(kPlayLogLine, logCursor_); at >= 0;
         at = context.log->find(kPlayLogLine, logCursor_)) {
      logCursor_ = static_cast<std::size_t>(at) + 1;
      const std::string line = context.log->lineAt(static_cast<std::size_t>(at));
      const std::size_t number = line.find(kPlayLogLine);
      const int seat =
          number == std::string::npos
              ? -1
              : std::atoi(line.c_str() + number + std::char_traits<char>::length(kPlayLogLine));
      const EPosition position = layer.caclPosition(seat);
      std::vector<int> cards;
      if (position == kPosSelf) {
        cards = own_;
        own_.clear();
      } else if (position == kPosShangjia) {
        cards = layer.getLastPlays().getShangjia();
      } else if (position == kPosXiajia) {
        cards = layer.getLastPlays().getXiajia();
      }
      ++plays_;
      context.print("play " + std::to_string(plays_) + " seat " + std::to_string(seat) + " (" +
                    positionName(position) + "): " + (cards.empty() ? "pass" : joinIds(cards)));
    }
  }

  bool wildcard_ = false;
  std::size_t logCursor_ = 0;
  std::size_t recordCursor_ = 0;
  int choices_ = 0;  // reading choices answered
  std::vector<int> own_;  // the own cards sent with the last play, until the table shows it
  bool hinted_ = false;   // the hint was tapped on this turn
  int cooldown_ = 0;
  int settled_ = 0;  // frames since the settlement showed
  int plays_ = 0;
};

}  // namespace

BaseGameLayer* findTableLayer() {
  GameScene* scene = findGameScene();
  return scene != nullptr && !scene->isSliding() ? scene->getTableLayer() : nullptr;
}

RoadDriver classicHandDriver() {
  return HandDriver(false);
}

RoadDriver wildcardHandDriver() {
  return HandDriver(true);
}

bool checkShownCoins(const SRoadContext& context, std::string& message) {
  BaseGameLayer* layer = findTableLayer();
  if (layer == nullptr) {
    message = "no table layer on the stage";
    return false;
  }
  const auto* label =
      dynamic_cast<const engine::LabelAtlas*>(layer->getChildByTag(BaseGameLayer::kTagCoinLabel));
  if (label == nullptr) {
    message = "the table shows no coin label";
    return false;
  }
  const int64_t kept = DataManager::sharedDataManager()->getPlayerinfo()->score;
  const std::string expected = std::to_string(kept < 0 ? 0 : kept);
  context.print("final coins " + label->getString());
  if (label->getString() != expected) {
    message = "the table shows " + label->getString() + " coins, the settlement gave " + expected;
    return false;
  }
  return true;
}
