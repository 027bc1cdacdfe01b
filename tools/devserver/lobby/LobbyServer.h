// The lobby server: accepts clients on its port and gives each a LobbySession. Network thread
// only.
#pragma once

#include "devserver/net/ConnectionSet.h"
#include "devserver/net/Listener.h"

#include <cstdint>

namespace devserver {

struct LobbyServices;

class LobbyServer {
 public:
  LobbyServer(boost::asio::io_context& io, LobbyServices& services);
  LobbyServer(const LobbyServer&) = delete;
  LobbyServer& operator=(const LobbyServer&) = delete;

  /// Binds 127.0.0.1:`port` (0: the OS picks); false, logged, when it cannot.
  bool bind(uint16_t port) { return listener_.bind(port); }
  void start();
  /// Stops accepting and closes every client.
  void stop();

  [[nodiscard]] uint16_t port() const { return listener_.port(); }
  [[nodiscard]] std::size_t clientCount() const { return clients_.size(); }

 private:
  LobbyServices& services_;
  Listener listener_;
  ConnectionSet clients_;
};

}  // namespace devserver
