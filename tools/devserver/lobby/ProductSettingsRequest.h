// The product settings a logged-in client asks for first.
#pragma once

#include "devserver/lobby/LobbyHandler.h"

namespace devserver {

/// `MProduct`: answers `MProductResult` from the settings; refused before a login.
void handleProduct(LobbySession& session, const protocol::MMessageWrapper& envelope,
                   LobbyServices& services);

}  // namespace devserver
