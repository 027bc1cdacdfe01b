// Registration of the lobby: the hall, room lists, login forms and help, then the account and
// offer screens with the popups the table opens.
#include "lobby/LobbyRegistration.h"

#include "lobby/AccountScreensRegistration.h"
#include "lobby/HallRegistration.h"

void registerLobby(ScreenRegistry& registry) {
  registerHallScreens(registry);
  registerAccountScreens(registry);
}
