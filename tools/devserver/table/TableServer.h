// The table server's place in the dev server: it listens on the table port the room list and
// the room-address lookup point at, reads table envelopes, and for now refuses every request
// with a log line (an REnterRequest gets ROOMERROR, so the client leaves the table). Seats,
// bots, dealing and settlement come later, in this class and files beside it. Network thread
// only.
#pragma once

#include "devserver/net/ConnectionSet.h"
#include "devserver/net/Listener.h"

#include <cstddef>
#include <cstdint>

namespace devserver {

class ServerLog;

class TableServer {
 public:
  /// The host every table address names.
  static constexpr const char* kHost = "127.0.0.1";

  /// `maxFrameBytes` is the largest table envelope read.
  TableServer(boost::asio::io_context& io, ServerLog& log, std::size_t maxFrameBytes);
  TableServer(const TableServer&) = delete;
  TableServer& operator=(const TableServer&) = delete;

  /// Binds 127.0.0.1:`port` (0: the OS picks); false, logged, when it cannot.
  bool bind(uint16_t port) { return listener_.bind(port); }
  void start();
  /// Stops accepting and closes every client.
  void stop();

  [[nodiscard]] uint16_t port() const { return listener_.port(); }
  /// Players seated in `roomId` now. Nobody is seated while the server refuses to seat.
  [[nodiscard]] int seatedPlayers(int roomId) const;
  [[nodiscard]] std::size_t clientCount() const { return clients_.size(); }

 private:
  ServerLog& log_;
  std::size_t maxFrameBytes_ = 0;
  Listener listener_;
  ConnectionSet clients_;
};

}  // namespace devserver
