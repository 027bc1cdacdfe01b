/*
 * Shows a player's figure and turns a tap on it into the table's avatarCallback. The create
 * overloads differ only in the picture they choose. The touch listener lives from onEnter to
 * onExit: its began handler stores the starting point, and onTouchEnded compares the end with it,
 * then tests the figure's box and the cards.
 */
#include "table/SelfSprite.h"

#include <cmath>
#include <cstdlib>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "table/BaseGameLayer.h"
#include "table/TableArt.h"

SelfSprite::~SelfSprite() = default;

const char* SelfSprite::pictureOf(bool male) {
  return male ? "boy.png" : "girl.png";
}

const char* SelfSprite::pictureOf(bool male, bool landlord) {
  if (landlord) return male ? "m_dizhu.png" : "f_dizhu.png";
  return male ? "m_nongming.png" : "f_nongming.png";
}

SelfSprite* SelfSprite::createShowing(const char* frame) {
  if (!table_art::requireFrame("SelfSprite", frame)) return nullptr;
  return table_art::adoptShowing(new SelfSprite(), frame);
}

SelfSprite* SelfSprite::create(bool male) {
  return createShowing(pictureOf(male));
}

SelfSprite* SelfSprite::create(bool male, bool landlord) {
  return createShowing(pictureOf(male, landlord));
}

void SelfSprite::onEnter() {
  engine::Sprite::onEnter();
  if (m_pListener != nullptr) return;
  m_pListener = engine::EventListenerTouchOneByOne::create();
  m_pListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
    m_oTouchStart = touch->getLocation();
    // A one-by-one listener gets the end of a touch only if it claimed the beginning, so each
    // touch is claimed here and judged when lifted.
    return true;
  };
  m_pListener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
    onTouchEnded(*touch);
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      m_pListener, this);
}

void SelfSprite::onExit() {
  if (m_pListener != nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_pListener);
    // Clearing the pointer lets the next onEnter register a new listener.
    m_pListener = nullptr;
  }
  engine::Sprite::onExit();
}

void SelfSprite::onTouchEnded(const engine::Touch& touch) {
  const engine::Vec2 location = touch.getLocation();
  // Each axis is judged alone and fractions are dropped, so a move of -4.9 counts as 4.
  if (std::abs(std::trunc(location.x - m_oTouchStart.x)) >= kDragPoints ||
      std::abs(std::trunc(location.y - m_oTouchStart.y)) >= kDragPoints) {
    return;
  }
  auto* table = dynamic_cast<BaseGameLayer*>(getParent());
  if (table == nullptr) return;
  // The figure and the cards' boxes are in the table layer's space (the cards' container sits
  // at its origin); the boxes ignore the scale.
  const engine::Vec2 end = table->convertToNodeSpace(location);
  const engine::Size size = getContentSize();
  // Position is taken as the centre: a 100 by 200 figure at (300, 400) covers (250, 300) to (350,
  // 500).
  const engine::Rect box(getPosition() - engine::Vec2(size.width / 2.f, size.height / 2.f), size);
  if (!box.containsPoint(end)) return;
  // A card lying over the figure keeps the tap from reaching it.
  for (const engine::Rect& card : table->getCardVect()) {
    if (card.containsPoint(end)) return;
  }
  table->avatarCallback(nullptr);
}
