// Parsing and the session's log lines.
#include "devserver/lobby/LobbySession.h"

#include "devserver/ServerLog.h"
#include "devserver/lobby/LobbyDispatch.h"
#include "devserver/lobby/LobbyServices.h"
#include "devserver/lobby/LobbySettings.h"

#include "MasterMessage.pb.h"

#include <climits>

namespace devserver {

LobbySession::LobbySession(boost::asio::ip::tcp::socket socket, uint64_t number,
                           LobbyServices& services, std::function<void()> onGone)
    : FramedConnection(std::move(socket), "lobby#" + std::to_string(number),
                       services.settings.maxFrameBytes),
      services_(services),
      onGone_(std::move(onGone)) {}

void LobbySession::sendLobby(const protocol::MMessageWrapper& envelope) {
  send(envelope);
}

std::weak_ptr<LobbySession> LobbySession::weak() {
  return std::static_pointer_cast<LobbySession>(shared_from_this());
}

void LobbySession::onFrame(const unsigned char* envelope, std::size_t size) {
  protocol::MMessageWrapper message;
  if (size > static_cast<std::size_t>(INT_MAX) ||
      !message.ParseFromArray(envelope, static_cast<int>(size))) {
    // Also what an unknown kind or a payload missing a required field looks like.
    close("a frame of " + std::to_string(size) + " bytes that is not a lobby envelope");
    return;
  }
  dispatchLobbyEnvelope(*this, message, services_);
}

void LobbySession::onClosed(const std::string& reason) {
  services_.log.write(label() + ": closed: " + reason);
  if (onGone_) onGone_();
}

}  // namespace devserver
