// Registration of the lobby screens.
#include "lobby/LobbyRegistration.h"

#include "core/ScreenRegistry.h"

void registerLobby(ScreenRegistry& registry) {
  (void)registry;  // the lobby screens register here as they are built
}
