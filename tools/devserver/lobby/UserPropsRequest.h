// The account's properties, the last of the three requests after a login.
#pragma once

namespace protocol {
class MMessageWrapper;
}

namespace devserver {

class LobbySession;
struct LobbyServices;

/// `MUserPropsReq`: answers `MUserPropsRep` from the store; refused before a login or for
/// another user's id.
void handleUserPropsReq(LobbySession& session, const protocol::MMessageWrapper& envelope,
                        LobbyServices& services);

}  // namespace devserver
