/*
 * Shows a fixed notice with a single way out, back to the start screen. Creation sets only z order
 * and tag; the picture and button follow on the first onEnter.
 */
#include "lobby/LoginQQLayer.h"

#include "core/MainScene.h"
#include "core/VisibleRect.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Sprite.h"
#include "lobby/LobbyWidgets.h"

LoginQQLayer* LoginQQLayer::create() {
  auto* layer = new LoginQQLayer();
  return engine::autoreleaseIfInitialised(layer, layer->init());
}

bool LoginQQLayer::init() {
  if (!engine::Layer::init()) return false;
  setLocalZOrder(2);
  setTag(kTag);
  return true;
}

void LoginQQLayer::onEnter() {
  engine::Layer::onEnter();
  // Entering the stage again must not add a second picture and menu.
  if (m_bBuilt) return;
  m_bBuilt = true;
  const engine::Vec2 centre = VisibleRect::center();
  engine::Sprite* notice = engine::Sprite::createWithSpriteFrameName("notopen.png");
  notice->setPosition(centre);
  addChild(notice, 0);
  engine::MenuItemSprite* back = lobby::createImageItem(
      "btn_bigback.png", "btn_bigback_hover.png", [this](engine::Ref* sender) { onBack(sender); });
  back->setPosition(engine::Vec2(centre.x, centre.y - 200.f));
  engine::Menu* menu = engine::Menu::create(back);
  menu->setPosition(engine::Vec2::ZERO);
  addChild(menu, 1);
}

void LoginQQLayer::onBack(engine::Ref*) {
  lobby::playEffect(lobby::kSoundBack);
  // The page must hang directly on the lobby scene; anywhere else the tap only plays its sound.
  if (MainScene* scene = lobby::lobbySceneAbove(this, 1)) scene->backLayer(MainScene::kScreenStart);
}
