/*
 * Puts a title, a back button, a settings button and, if the product settings allow it, a ranking
 * button along the top edge of a lobby screen. The parent's tag decides what the bar does: it
 * picks the title when the bar is built and the destination when back is tapped. The layer must
 * therefore be a child of its screen before it enters the stage. Screen changes go through the
 * lobby scene, while the settings popup is a child of the toolbar itself.
 */
#include "lobby/ToolbarTopLayer.h"

#include "core/DataManager.h"
#include "core/MainScene.h"
#include "core/VisibleRect.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Sprite.h"
#include "lobby/ConfigLayer.h"
#include "lobby/LobbyWidgets.h"

namespace {

constexpr float kBarMiddle = 41.f;  // below the top edge
constexpr float kBackInset = 50.f;
constexpr float kSettingsInset = 45.f;
constexpr float kButtonSpacing = 85.f;
constexpr int kScreenRoomsTwo = 124;  // a screen tag that returns to the hall

// The title frame of the screen tagged `tag`, or null.
const char* titleFrame(int tag) {
  // The match screens and kScreenRoomsTwo have no case here, so they get a working back button but
  // no title.
  switch (tag) {
    case MainScene::kScreenHall:
      return "selecttype.png";
    case MainScene::kScreenClassicRooms:
      return "gamejingdian.png";
    case MainScene::kScreenLaiziRooms:
      return "gamelaizi.png";
    default:
      return nullptr;
  }
}

}  // namespace

ToolbarTopLayer* ToolbarTopLayer::create() {
  auto* layer = new ToolbarTopLayer();
  return engine::autoreleaseIfInitialised(layer, layer->init());
}

bool ToolbarTopLayer::init() {
  if (!engine::Layer::init()) return false;
  setLocalZOrder(kZOrder);
  setTag(kTag);
  return true;
}

void ToolbarTopLayer::onEnter() {
  engine::Layer::onEnter();
  if (m_bBuilt) return;
  m_bBuilt = true;
  const engine::Vec2 top = VisibleRect::top();
  const engine::Vec2 leftTop = VisibleRect::leftTop();
  const engine::Vec2 rightTop = VisibleRect::rightTop();

  // The tag is readable only once the toolbar has a parent, which is why the title is chosen here
  // and not in init.
  if (const char* frame = titleFrame(screenTag())) {
    engine::Sprite* title = engine::Sprite::createWithSpriteFrameName(frame);
    title->setPosition(engine::Vec2(top.x, top.y - kBarMiddle));
    addChild(title, 2);
  }

  engine::Menu* menu = engine::Menu::create();
  menu->setPosition(engine::Vec2::ZERO);
  engine::MenuItemSprite* back = lobby::createImageItem(
      "btn_t_back.png", "btn_t_back_hover.png", [this](engine::Ref* sender) { onBack(sender); });
  back->setPosition(engine::Vec2(leftTop.x + kBackInset, leftTop.y - kBarMiddle));
  menu->addChild(back);
  engine::MenuItemSprite* settings =
      lobby::createImageItem("btn_t_config.png", "btn_t_config_hover.png",
                             [this](engine::Ref* sender) { onSettings(sender); });
  settings->setPosition(engine::Vec2(rightTop.x - kSettingsInset, rightTop.y - kBarMiddle));
  menu->addChild(settings);
  if (DataManager::sharedDataManager()->getProductinfo()->showwithdraw) {
    engine::MenuItemSprite* ranking =
        lobby::createImageItem("icon_caifubang.png", "icon_caifubang_s.png",
                               [this](engine::Ref* sender) { onWealthRanking(sender); });
    // Placed from the settings button, it ends up 45 + 85 = 130 in from the right edge, at the
    // same height.
    ranking->setPosition(
        engine::Vec2(settings->getPosition().x - kButtonSpacing, settings->getPosition().y));
    menu->addChild(ranking);
  }
  addChild(menu, 3);
}

// Asked afresh on each call, so it follows the parent the toolbar has at that moment.
int ToolbarTopLayer::screenTag() const {
  return getParent() != nullptr ? getParent()->getTag() : 0;
}

MainScene* ToolbarTopLayer::lobbyScene() const {
  return lobby::lobbySceneAbove(this, 2);
}

void ToolbarTopLayer::onBack(engine::Ref*) {
  lobby::playEffect(lobby::kSoundBack);
  MainScene* scene = lobbyScene();
  if (scene == nullptr) return;
  // Goes one level up: from the hall to the start screen, from a room or match list to the hall.
  // Any other tag leaves the screen as it is, although the sound has already played.
  switch (screenTag()) {
    case MainScene::kScreenHall:
      scene->backLayer(MainScene::kScreenStart);
      break;
    case MainScene::kScreenClassicRooms:
    case MainScene::kScreenLaiziRooms:
    case MainScene::kScreenClassicMatches:
    case MainScene::kScreenLaiziMatches:
    case kScreenRoomsTwo:
      scene->backLayer(MainScene::kScreenHall);
      break;
    default:
      break;
  }
}

void ToolbarTopLayer::onSettings(engine::Ref*) {
  lobby::playEffect(lobby::kSoundOk);
  // Settings already open are not opened again; a second tap gives only the sound.
  if (dynamic_cast<ConfigLayer*>(getChildByTag(kSettingsTag)) != nullptr) return;
  addChild(ConfigLayer::create(), kPopupZOrder, kSettingsTag);
}

void ToolbarTopLayer::onWealthRanking(engine::Ref*) {
  lobby::playEffect(lobby::kSoundOk);
  // Entering the screen and making it the current layer are two steps, and the layer returned by
  // the first is what the second needs.
  if (MainScene* scene = lobbyScene())
    scene->setCurrentLayer(scene->enterLayer(MainScene::kScreenRankings));
}
