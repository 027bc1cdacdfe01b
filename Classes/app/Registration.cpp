// Registration of the core's, the lobby's and the table's screens and handlers.
#include "app/Registration.h"

#include "core/CoreScreens.h"
#include "core/ScreenRegistry.h"
#include "lobby/LobbyRegistration.h"
#include "table/TableRegistration.h"

void registerApplication() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  ScreenRegistry& registry = *ScreenRegistry::getInstance();
  registerCoreScreens(registry);
  registerLobby(registry);
  registerTable(registry);
}
