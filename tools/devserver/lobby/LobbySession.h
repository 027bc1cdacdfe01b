// One client of the lobby: its connection, where it is in the login conversation, and the
// account it logged in as. Parses each frame as a lobby envelope and dispatches it; a frame that
// does not parse closes this client only. Network thread only.
#pragma once

#include "devserver/net/FramedConnection.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace protocol {
class MMessageWrapper;
}

namespace devserver {

struct LobbyServices;

class LobbySession : public FramedConnection {
 public:
  /// `onGone` runs once, when the connection has closed.
  LobbySession(boost::asio::ip::tcp::socket socket, uint64_t number, LobbyServices& services,
               std::function<void()> onGone);

  /// Queues one envelope for the client.
  void sendLobby(const protocol::MMessageWrapper& envelope);

  /// Whether the last version check passed; a login is refused until one has.
  [[nodiscard]] bool isVersionAccepted() const { return versionAccepted_; }
  void setVersionAccepted(bool accepted) { versionAccepted_ = accepted; }
  /// While a credential is being hashed or checked: a second login then is refused.
  [[nodiscard]] bool isLoginPending() const { return loginPending_; }
  void setLoginPending(bool pending) { loginPending_ = pending; }
  /// The logged-in account, 0 before a login succeeds (and again when a new one starts). The
  /// table server seats only users logged in here (OnlineUsers); closing the session logs out.
  [[nodiscard]] int64_t userId() const { return userId_; }
  void setUserId(int64_t userId);

  /// For results of slow work: empty once the session is gone.
  [[nodiscard]] std::weak_ptr<LobbySession> weak();

 protected:
  void onFrame(const unsigned char* envelope, std::size_t size) override;

 private:
  LobbyServices& services_;
  bool versionAccepted_ = false;
  bool loginPending_ = false;
  int64_t userId_ = 0;
};

}  // namespace devserver
