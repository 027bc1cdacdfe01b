// Registration of the core's, the lobby's and the table's screens and handlers.
#include "app/Registration.h"

#include "core/CoreScreens.h"
#include "core/ScreenRegistry.h"
#include "engine/scene/Node.h"
#include "lobby/LobbyRegistration.h"
#include "table/GameScene.h"
#include "table/TableRegistration.h"

// Connects the layers at startup: registerApplication fills the screen registry with core, lobby
// and table once, then hands findTableCharge to ChargeLayer, which walks up from a popup's parent
// to the nearest GameScene.
ChargeLayer::STableCharge findTableCharge(engine::Node* popup) {
  for (engine::Node* up = popup != nullptr ? popup->getParent() : nullptr; up != nullptr;
       up = up->getParent()) {
    if (auto* scene = dynamic_cast<GameScene*>(up))
      return {scene, static_cast<SEL_CallFuncND>(&GameScene::doCharge)};
  }
  return {};
}

void registerApplication() {
  static bool registered = false;
  if (registered) return;
  // Set before the registering starts, so a nested call would return at once too.
  registered = true;
  ScreenRegistry& registry = *ScreenRegistry::getInstance();
  registerCoreScreens(registry);
  registerLobby(registry);
  registerTable(registry);
  ChargeLayer::setTableCharge(&findTableCharge);
}
