// The shape every lobby request handler has: it reads one received envelope, whose kind it is
// registered for in LobbyDispatch and whose payload is present, and answers on the session.
// Network thread only.
#pragma once

namespace protocol {
class MMessageWrapper;
}

namespace devserver {

class LobbySession;
struct LobbyServices;

using LobbyHandler = void (*)(LobbySession& session, const protocol::MMessageWrapper& envelope,
                              LobbyServices& services);

}  // namespace devserver
