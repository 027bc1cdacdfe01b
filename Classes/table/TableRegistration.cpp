// Registration of the table: the scene the room lists open.
#include "table/TableRegistration.h"

#include "core/ScreenRegistry.h"
#include "table/GameScene.h"

void registerTable(ScreenRegistry& registry) {
  registry.registerTableScene(
      [](int roomId, const std::string& address) { return GameScene::scene(roomId, address); });
}
