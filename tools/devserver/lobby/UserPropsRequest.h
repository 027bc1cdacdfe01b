// The account's properties, the last of the three requests after a login.
#pragma once

#include "devserver/lobby/LobbyHandler.h"

namespace devserver {

/// `MUserPropsReq`: answers `MUserPropsRep` from the store; refused before a login or for
/// another user's id.
void handleUserPropsReq(LobbySession& session, const protocol::MMessageWrapper& envelope,
                        LobbyServices& services);

}  // namespace devserver
