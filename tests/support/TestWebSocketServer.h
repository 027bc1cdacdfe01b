// A small WebSocket server for the network tests on Boost.Beast: listens on 127.0.0.1 on a port
// the OS picks, records what clients send and echoes each message with its type. A few text
// messages are commands instead: "server:close" makes the server start the closing handshake,
// "server:drop" makes it drop the connection without one, and "server:binary-nul" makes it send
// the binary message {'a', 0, 'b'}.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

class TestWebSocketServer {
 public:
  struct Message {
    bool binary = false;
    std::string bytes;
  };

  /// Starts listening at once.
  TestWebSocketServer();
  TestWebSocketServer(const TestWebSocketServer&) = delete;
  TestWebSocketServer& operator=(const TestWebSocketServer&) = delete;
  /// Stops, dropping open connections, and joins the thread.
  ~TestWebSocketServer();

  [[nodiscard]] uint16_t port() const;
  /// "ws://127.0.0.1:<port>" + target.
  [[nodiscard]] std::string url(const std::string& target = "/") const;
  /// Messages received from clients, commands included, in arrival order.
  [[nodiscard]] std::vector<Message> received() const;
  /// The request targets of completed opening handshakes, in order.
  [[nodiscard]] std::vector<std::string> handshakeTargets() const;
  /// Connections that ended with a closing handshake the client started.
  [[nodiscard]] size_t closedByClient() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace test_support
