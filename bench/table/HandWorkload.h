// The own-hand workload shared by the table-view tests and benchmarks: every sprite frame the
// card views and effects draw (each cut from one blank texture, so no file is needed), a table
// layer stand-in that holds a row of CardSprites the way the table layer does, and a slide
// across the row. Engine thread.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "table/CardSprite.h"
#include "table/CardSpriteHost.h"
#include "table/HandRowLayout.h"
#include "table/TableArt.h"

namespace table_workloads {

// Picture sizes of the workload (points). The card and the small card are chosen so that the
// scales and edges of the tests come out in round numbers.
inline constexpr float kCardWidth = 126.f;
inline constexpr float kCardHeight = 172.f;
inline constexpr float kSmallCardWidth = 93.f;    // a row scales it by 62 / 93 = 2/3 ...
inline constexpr float kSmallCardHeight = 108.f;  // ... and 81 / 108 = 3/4
inline constexpr int kSheetSide = 512;

/// Caches a width x height frame named `name`, cut from one shared blank texture.
inline void cacheFrame(const std::string& name, float width, float height) {
  static const std::string kSheetKey = "__table_workload_sheet";
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  engine::SpriteFrame* sheet = cache->findSpriteFrame(kSheetKey);
  if (sheet == nullptr) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(kSheetSide) * kSheetSide * 4, 0x80);
    engine::Image image;
    image.initWithRawData(pixels.data(), pixels.size(), kSheetSide, kSheetSide);
    auto* texture = new engine::Texture2D();
    texture->initWithImage(&image);
    texture->autorelease();
    sheet = engine::SpriteFrame::createWithTexture(texture,
                                                   engine::Rect(0.f, 0.f, kSheetSide, kSheetSide));
    cache->addSpriteFrame(sheet, kSheetKey);
  }
  cache->addSpriteFrame(engine::SpriteFrame::createWithTexture(
                            sheet->getTexture(), engine::Rect(0.f, 0.f, width, height)),
                        name);
}

/// Every frame the card views, the clock, the runner and the effects draw.
inline void cacheTableViewFrames() {
  cacheFrame("card_bk.png", kCardWidth, kCardHeight);
  cacheFrame("card_mask.png", kCardWidth, kCardHeight);
  cacheFrame("card_53.png", kCardWidth, kCardHeight);
  cacheFrame("card_54.png", kCardWidth, kCardHeight);
  cacheFrame("card_bk_s.png", kSmallCardWidth, kSmallCardHeight);
  cacheFrame("card_53_s.png", kSmallCardWidth, kSmallCardHeight);
  cacheFrame("card_54_s.png", kSmallCardWidth, kSmallCardHeight);
  cacheFrame("laizi.png", 32.f, 32.f);
  for (int suit = 1; suit <= 4; ++suit)
    cacheFrame(table_art::frameName("card_pic_%01d.png", suit), 32.f, 32.f);
  for (int rank = 1; rank <= 13; ++rank) {
    for (const char* format : {"card_red_%02d.png", "card_black_%02d.png", "card_laizi_%02d.png"}) {
      cacheFrame(table_art::frameName(format, rank), 32.f, 36.f);
    }
  }
  cacheFrame("clock.png", 80.f, 90.f);
  for (int k = 1; k <= 5; ++k) cacheFrame(table_art::frameName("run%01d.png", k), 120.f, 120.f);
  for (int k = 1; k <= 14; ++k) cacheFrame(table_art::frameName("bomb%02d.png", k), 200.f, 200.f);
  for (int k = 6; k <= 19; ++k) cacheFrame(table_art::frameName("super%02d.png", k), 150.f, 300.f);
  for (int k = 1; k <= 3; ++k)
    cacheFrame(table_art::frameName("plane_smoke%02d.png", k), 200.f, 80.f);
  cacheFrame("plane.png", 120.f, 60.f);
  cacheFrame("betchenyi.png", 160.f, 60.f);
  cacheFrame("lose_coin.png", 240.f, 250.f);
  cacheFrame("goodcoin.png", 240.f, 250.f);
  cacheFrame("lose_cloud.png", 200.f, 100.f);
  cacheFrame("lose_rain.png", 200.f, 100.f);
  cacheFrame("winshine.png", 400.f, 400.f);
  for (const char* word :
       {"dizhu_win.png", "dizhu_lose.png", "nongming_win.png", "nongming_lose.png"}) {
    cacheFrame(word, 160.f, 50.f);
  }
}

/// Stands in for the table layer: the card node at the origin with the own hand's cards, and a
/// count of the requests to take the invalid-play picture away.
class HandTable : public engine::Layer, public CardSpriteHost {
 public:
  static HandTable* create() {
    auto* table = new HandTable();
    table->init();
    table->autorelease();
    table->cardNode = engine::Node::create();
    table->addChild(table->cardNode, 100);
    return table;
  }

  bool existCard(int slot) const override {
    return slot >= 0 && slot < CardSprite::kHandSlots && cards[slot] != 0;
  }
  void deleteNorules() override { ++norulesRemovals; }

  /// The card of `slot`, or null.
  [[nodiscard]] CardSprite* card(int slot) const {
    return dynamic_cast<CardSprite*>(cardNode->getChildByTag(CardSprite::kSlotTagBase + slot));
  }

  engine::Node* cardNode = nullptr;
  std::array<int, CardSprite::kHandSlots> cards{};
  int norulesRemovals = 0;

 protected:
  HandTable() = default;
};

/// Puts the cards `ids` into slots 0.. of `table` as the layer does (tag and z 800 + slot, down
/// at y 131, selectable), card i at x = firstX + i step, and computes every card's visible edge.
/// `table` must be on the stage.
inline void dealRow(HandTable* table, const std::vector<int>& ids, float firstX, float step) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const int slot = static_cast<int>(i);
    table->cards[i] = ids[i];
    CardSprite* card = CardSprite::create(ids[i], true, false, false);
    card->setCanSelect(true);
    card->setPosition(firstX + static_cast<float>(i) * step, CardSprite::kDownY);
    table->cardNode->addChild(card, CardSprite::kSlotTagBase + slot,
                              CardSprite::kSlotTagBase + slot);
  }
  for (std::size_t i = 0; i < ids.size(); ++i) table->card(static_cast<int>(i))->caclVisibleRect();
}

/// `count` cards (ids 1..count) in the left-aligned row of a hand of that size on a screen
/// `visibleWidth` wide, as the table lays out the hand when the bottom cards join it.
inline void dealLeftAlignedHand(HandTable* table, int count, float visibleWidth) {
  std::vector<int> ids;
  for (int id = 1; id <= count; ++id) ids.push_back(id);
  const float first = HandRowLayout::leftAlignedX(visibleWidth, count, 0);
  dealRow(table, ids, first, HandRowLayout::spacing(visibleWidth, count));
}

/// The middle of the visible part of the card of `slot`, at the height of the row's lower half.
inline engine::Vec2 visibleMiddle(const HandTable* table, int slot) {
  const CardSprite* card = table->card(slot);
  const float left = card->getPositionX() - card->getContentSize().width * card->getScaleX() / 2.f;
  return {(left + card->getVisibleRight()) / 2.f, CardSprite::kDownY - 30.f};
}

/// One slide over the whole row: down on the first card, a move onto every further card, up on
/// the last one; every card is crossed, so each toggles.
inline void slideOverEveryCard(const HandTable* table, int count) {
  engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  dispatcher->dispatchTouch(engine::TouchPhase::BEGAN, 0, visibleMiddle(table, 0));
  for (int slot = 1; slot < count; ++slot) {
    dispatcher->dispatchTouch(engine::TouchPhase::MOVED, 0, visibleMiddle(table, slot));
  }
  dispatcher->dispatchTouch(engine::TouchPhase::ENDED, 0, visibleMiddle(table, count - 1));
}

/// A touch down at `from`, `moves` evenly spaced moves ending at `to`, and up at `to`, through
/// the running scene's dispatcher.
inline void slide(const engine::Vec2& from, const engine::Vec2& to, int moves) {
  engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  dispatcher->dispatchTouch(engine::TouchPhase::BEGAN, 0, from);
  for (int k = 1; k <= moves; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(moves);
    dispatcher->dispatchTouch(engine::TouchPhase::MOVED, 0, from + (to - from) * t);
  }
  dispatcher->dispatchTouch(engine::TouchPhase::ENDED, 0, to);
}

}  // namespace table_workloads
