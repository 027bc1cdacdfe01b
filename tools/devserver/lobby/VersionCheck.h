// The version check that opens every lobby conversation.
#pragma once

#include "devserver/lobby/LobbyHandler.h"

namespace devserver {

/// `MVersionValid`: answers VERSIONCORRECT for the accepted version and VERSIONERROR for any
/// other, and remembers the verdict for the login that follows.
void handleVersionValid(LobbySession& session, const protocol::MMessageWrapper& envelope,
                        LobbyServices& services);

}  // namespace devserver
