// Registration of the table: the scene the room lists open and the parts around the cards.
#include "table/TableRegistration.h"

#include <memory>

#include "core/ScreenRegistry.h"
#include "table/AvatarFactory.h"
#include "table/GameBarLayer.h"
#include "table/GameScene.h"
#include "table/GameTopController.h"
#include "table/TableParts.h"
#include "table/TablePlayersView.h"
#include "zvk/ZVKComponent.h"

// Makes the parts around the cards available to every table layer. The controller class is looked
// up by name before it is registered, so a repeated call skips that step, while the parts are
// built and installed anew each time.
void installDefaultTableParts() {
  if (ZVKComponent::findClassInfoOrNull(GameTopController::kName) == nullptr)
    Register(&GameTopController::ms_classinfo);
  TableParts parts;
  parts.createGameBar = [] { return GameBarLayer::create(); };
  // Each view keeps a reference to its layer, so the layer must outlive it.
  parts.createPlayers = [](BaseGameLayer& layer) {
    return std::make_unique<TablePlayersView>(layer);
  };
  parts.avatars = std::make_shared<AvatarFactory>();
  installTableParts(std::move(parts));
}

void registerTable(ScreenRegistry& registry) {
  installDefaultTableParts();
  registry.registerTableScene(
      [](int roomId, const std::string& address) { return GameScene::scene(roomId, address); });
}
