/*
 * Loads the bar's layout at the first entry to the stage and passes the table's phase calls to the
 * controller found on its root. Without a controller the calls do nothing, so those made before
 * entry are dropped, not replayed.
 */
#include "table/GameBarLayer.h"

#include "engine/base/Log.h"
#include "table/GameTopController.h"
#include "table/TableArt.h"
#include "zvk/ZVKDirector.h"

GameBarLayer::~GameBarLayer() = default;

GameBarLayer* GameBarLayer::create() {
  return table_art::adopt(new GameBarLayer());
}

void GameBarLayer::onEnter() {
  engine::Layer::onEnter();
  if (m_bLoaded) return;
  // Set before the load, so a layout that failed to load is not tried again at a later entry.
  m_bLoaded = true;
  engine::Node* root = zvk::ZVKDirector::addNode(this, kLayout, nullptr);
  if (root == nullptr) return;
  m_pController = dynamic_cast<GameTopController*>(root->getComponent(GameTopController::kName));
  if (m_pController == nullptr)
    engine::log("GameBarLayer: %s has no %s", kLayout, GameTopController::kName);
}

void GameBarLayer::doEnterRoom() {
  if (m_pController != nullptr) m_pController->doEnterRoom();
}

void GameBarLayer::doPlayerFinding() {
  if (m_pController != nullptr) m_pController->doPlayerFinding();
}

void GameBarLayer::doPlayerWait() {
  if (m_pController != nullptr) m_pController->doPlayerWait();
}

void GameBarLayer::doPlaying() {
  if (m_pController != nullptr) m_pController->doPlaying();
}

void GameBarLayer::setRobotEnable(bool enable) {
  if (m_pController != nullptr) m_pController->setRobotEnable(enable);
}
