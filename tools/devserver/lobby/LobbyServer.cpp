// Accepting lobby clients.
#include "devserver/lobby/LobbyServer.h"

#include "devserver/ServerLog.h"
#include "devserver/lobby/LobbyServices.h"
#include "devserver/lobby/LobbySession.h"

namespace devserver {

// Keeps a reference to the services, so they must outlive this server and its sessions.
LobbyServer::LobbyServer(boost::asio::io_context& io, LobbyServices& services)
    : services_(services), listener_(io, "lobby", services.log) {}

void LobbyServer::start() {
  listener_.start([this](boost::asio::ip::tcp::socket socket) {
    // The number is drawn before the session is built, because both the session and its removal
    // callback need it.
    const uint64_t number = clients_.nextNumber();
    clients_.admit(number,
                   std::make_shared<LobbySession>(std::move(socket), number, services_,
                                                  [this, number] { clients_.remove(number); }),
                   services_.log);
  });
}

void LobbyServer::stop() {
  // The listener stops first, so that no client is admitted after closeAll has gone through the
  // list.
  listener_.stop();
  clients_.closeAll("server stopping");
}

}  // namespace devserver
