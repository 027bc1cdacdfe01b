// The classic hand at the table, as a road plays it.
#include "desktop/TableRoad.h"

#include <cstdlib>
#include <vector>

#include "core/DataManager.h"
#include "desktop/LogTap.h"
#include "desktop/SceneProbe.h"
#include "engine/label/LabelAtlas.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "table/BaseGameLayer.h"
#include "table/CardSprite.h"
#include "table/GameScene.h"

namespace {

constexpr int kRoomId = 1;
// Frames between a tap and the next look at the buttons: the window host's click lands on the
// next frame, and the button it hit must be gone (or the hint's cards raised) before we go on.
constexpr int kTapSettleFrames = 3;
// Frames the settlement shows before the driver ends, so the coin label has been rebuilt.
constexpr int kSettleFrames = 3;
constexpr const char* kPlayLogLine = "onCardActionResult ";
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

class ClassicHand {
 public:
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

  // Every play or pass the table layer handled since the last look, from its log lines.
  void printPlays(const SRoadContext& context, const BaseGameLayer& layer) {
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

  std::size_t logCursor_ = 0;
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
  return ClassicHand();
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
