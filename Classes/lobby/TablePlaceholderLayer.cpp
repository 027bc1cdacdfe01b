/*
 * Shows which room and address a table was opened with and offers a button back to the lobby. The
 * static scene call wraps the layer in a new scene, init stores the two values, and the first
 * entry to the stage turns them into a label and a menu. The button replaces the whole scene with
 * the lobby, opened at a list chosen from the stored room id.
 */
#include "lobby/TablePlaceholderLayer.h"

#include "core/MainScene.h"
#include "core/VisibleRect.h"
#include "engine/base/Log.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "lobby/LobbyWidgets.h"

engine::Scene* TablePlaceholderLayer::scene(int roomId, const std::string& address) {
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(create(roomId, address));
  return scene;
}

TablePlaceholderLayer* TablePlaceholderLayer::create(int roomId, const std::string& address) {
  auto* layer = new TablePlaceholderLayer();
  return engine::autoreleaseIfInitialised(layer, layer->init(roomId, address));
}

bool TablePlaceholderLayer::init(int roomId, const std::string& address) {
  if (!engine::Layer::init()) return false;
  m_iRoomId = roomId;
  m_sAddress = address;
  setName("GameScene");
  return true;
}

void TablePlaceholderLayer::onEnter() {
  engine::Layer::onEnter();
  if (m_bBuilt) return;
  m_bBuilt = true;
  engine::log("table placeholder: room %d, address %s", m_iRoomId,
              m_sAddress.empty() ? "(none: the room's record)" : m_sAddress.c_str());
  engine::Label* text =
      lobby::createLabel("GameScene " + std::to_string(m_iRoomId) + " " + m_sAddress, 32.f);
  text->setPosition(VisibleRect::center());
  addChild(text);
  engine::MenuItemLabel* back = engine::MenuItemLabel::create(
      lobby::createLabel("back", 32.f), [this](engine::Ref* sender) { onBack(sender); });
  back->setName(kBackName);
  back->setPosition(engine::Vec2(VisibleRect::center().x, VisibleRect::center().y - 120.f));
  engine::Menu* menu = engine::Menu::create(back);
  // A menu at the origin lets the button use the same coordinates as the label, which places it
  // 120 below the centre.
  menu->setPosition(engine::Vec2::ZERO);
  addChild(menu);
}

void TablePlaceholderLayer::onBack(engine::Ref*) {
  // As the table does: room ids below 5 are the classic game's.
  const int list = m_iRoomId < 5 ? MainScene::kScreenClassicRooms : MainScene::kScreenLaiziRooms;
  // Room 4 leads to the classic list and room 5 to the laizi list.
  engine::Director::getInstance()->replaceScene(MainScene::scene(list));
}
