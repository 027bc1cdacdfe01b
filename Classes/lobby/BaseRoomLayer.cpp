/*
 * Builds the room-list screens. Each factory passes a screen id and, for the two room lists, a
 * game kind, which is stored at initialisation and read only when the content is built. That
 * happens on the first entering, after the hall base has added its toolbars; later enterings renew
 * the toolbars alone.
 */
#include "lobby/BaseRoomLayer.h"

#include <cstdint>

#include "core/MainScene.h"
#include "core/VisibleRect.h"
#include "engine/sprites/Sprite.h"
#include "lobby/ZoneController.h"
#include "zvk/ZVKDirector.h"

void BaseRoomLayer::onEnter() {
  BaseHallLayer::onEnter();
  // Unlike the toolbars, which the base removes before adding them again, the content has no
  // removal step, so building it twice would stack a second copy on the first.
  if (m_bBuilt) return;
  m_bBuilt = true;
  buildContent();
}

bool BaseRoomLayer::initWithId(int id) {
  if (!BaseHallLayer::init()) return false;
  setLocalZOrder(kScreenZOrder);
  // The screen id doubles as the node's tag, so the parent can look the screen up by the same
  // number.
  setTag(id);
  return true;
}

bool ZoneRoomLayer::initWithKind(int id, int gameKind) {
  m_iGameKind = gameKind;
  return initWithId(id);
}

void ZoneRoomLayer::buildContent() {
  // The kind travels as the root's user data, a number carried in the pointer itself.
  zvk::ZVKDirector::addNode(this, kZoneLayout,
                            reinterpret_cast<void*>(static_cast<std::intptr_t>(m_iGameKind)));
}

void MatchRoomLayer::buildContent() {
  engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("notmatch.png");
  picture->setPosition(VisibleRect::center());
  addChild(picture);
}

GameJingdianLayer* GameJingdianLayer::create() {
  auto* layer = new GameJingdianLayer();
  return engine::autoreleaseIfInitialised(
      layer, layer->initWithKind(MainScene::kScreenClassicRooms, ZoneController::kZoneClassic));
}

GameLaiziLayer* GameLaiziLayer::create() {
  auto* layer = new GameLaiziLayer();
  return engine::autoreleaseIfInitialised(
      layer, layer->initWithKind(MainScene::kScreenLaiziRooms, ZoneController::kZoneLaizi));
}

MatchJingdianLayer* MatchJingdianLayer::create() {
  auto* layer = new MatchJingdianLayer();
  return engine::autoreleaseIfInitialised(layer,
                                          layer->initWithId(MainScene::kScreenClassicMatches));
}

MatchLaiziLayer* MatchLaiziLayer::create() {
  auto* layer = new MatchLaiziLayer();
  return engine::autoreleaseIfInitialised(layer, layer->initWithId(MainScene::kScreenLaiziMatches));
}
