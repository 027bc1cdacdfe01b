// Which handler answers each kind of lobby envelope. Kinds without a handler are refused with a
// log line (see Refusal.h), never dropped in silence.
#pragma once

#include "devserver/lobby/LobbyHandler.h"

namespace devserver {

/// Hands `envelope` to the handler of its kind. An envelope without the payload of its kind is
/// refused: reading its defaults would turn an empty login into a guest login.
void dispatchLobbyEnvelope(LobbySession& session, const protocol::MMessageWrapper& envelope,
                           LobbyServices& services);

}  // namespace devserver
