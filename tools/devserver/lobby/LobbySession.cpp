// Parsing and dispatch of the session's frames.
#include "devserver/lobby/LobbySession.h"

#include "devserver/OnlineUsers.h"
#include "devserver/lobby/LobbyDispatch.h"
#include "devserver/lobby/LobbyServices.h"
#include "devserver/lobby/LobbySettings.h"

#include "MasterMessage.pb.h"

namespace devserver {

// Ties a client's login to its connection: a frame that parses goes to the dispatcher, login
// handling sets the user id here, and closing resets it to 0. The id changes only through
// setUserId, which keeps the shared OnlineUsers in step with it.
LobbySession::LobbySession(boost::asio::ip::tcp::socket socket, uint64_t number,
                           LobbyServices& services, std::function<void()> onGone)
    : FramedConnection(std::move(socket), "lobby#" + std::to_string(number),
                       services.settings.maxFrameBytes, services.log,
                       // Runs inside close(), on this live session: the login ends with it.
                       [this, onGone = std::move(onGone)] {
                         setUserId(0);
                         if (onGone) onGone();
                       }),
      services_(services) {}

void LobbySession::setUserId(int64_t userId) {
  // The old id is removed before the new one is added, and 0 is never registered.
  if (userId_ != 0) services_.users.remove(userId_);
  userId_ = userId;
  if (userId_ != 0) services_.users.add(userId_);
}

void LobbySession::sendLobby(const protocol::MMessageWrapper& envelope) {
  send(envelope);
}

std::weak_ptr<LobbySession> LobbySession::weak() {
  // shared_from_this() is typed for a base class, hence the cast. A shared_ptr must already own
  // the session, so the constructor cannot use this.
  return std::static_pointer_cast<LobbySession>(shared_from_this());
}

void LobbySession::onFrame(const unsigned char* envelope, std::size_t size) {
  protocol::MMessageWrapper message;
  if (parseOrClose(message, envelope, size, "a lobby envelope")) {
    dispatchLobbyEnvelope(*this, message, services_);
  }
}

}  // namespace devserver
