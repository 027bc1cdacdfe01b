// A small blocking client for the dev server's framed ports (lobby or table), for tests,
// benchmarks and tools: connect to 127.0.0.1, send envelopes or raw bytes, receive whole frames
// with a timeout. One thread at a time; each client has its own io_context.
#pragma once

#include "protocol/FrameReader.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace google::protobuf {
class MessageLite;
}

namespace devserver {

using Milliseconds = std::chrono::milliseconds;
/// Long enough for a login with interactive hashing on a loaded machine.
inline constexpr Milliseconds kDefaultTimeout{5000};

class FramedClient {
 public:
  FramedClient();
  FramedClient(const FramedClient&) = delete;
  FramedClient& operator=(const FramedClient&) = delete;
  ~FramedClient();

  /// Connects to 127.0.0.1:`port`, closing any earlier connection; false on failure or timeout.
  bool connect(uint16_t port, Milliseconds timeout = kDefaultTimeout);
  /// Sends `envelope` as one frame; false when not connected or the write fails.
  bool send(const google::protobuf::MessageLite& envelope);
  /// Sends bytes as they are (a broken frame, say); false when not connected or the write fails.
  bool sendBytes(const void* bytes, std::size_t size);

  /// The next whole frame's envelope bytes; nullopt on timeout, when the server closed the
  /// connection, or on a framing error.
  [[nodiscard]] std::optional<std::vector<unsigned char>> receiveFrame(
      Milliseconds timeout = kDefaultTimeout);
  /// The next frame parsed as `Envelope`; nullopt as receiveFrame, or when it does not parse.
  template <typename Envelope>
  [[nodiscard]] std::optional<Envelope> receive(Milliseconds timeout = kDefaultTimeout) {
    const auto frame = receiveFrame(timeout);
    Envelope envelope;
    if (!frame || !envelope.ParseFromArray(frame->data(), static_cast<int>(frame->size()))) {
      return std::nullopt;
    }
    return envelope;
  }

  /// Waits until the server closes the connection: true once it has, false on timeout or a
  /// framing error. Frames that arrive meanwhile are kept for receiveFrame().
  [[nodiscard]] bool waitForClose(Milliseconds timeout = kDefaultTimeout);
  /// Whether the connection is open as far as this client has seen.
  [[nodiscard]] bool isConnected() const { return connected_; }
  /// Closes the connection; frames not yet received are dropped.
  void close();

 private:
  enum class ReadOutcome { kRead, kTimeout, kClosedByServer, kBroken };
  // Reads one chunk into the frame queue.
  ReadOutcome readChunk(std::chrono::steady_clock::time_point deadline);
  // Closes the socket but keeps the frames already received.
  void closeSocket();

  boost::asio::io_context io_;
  boost::asio::ip::tcp::socket socket_{io_};
  FrameReader reader_;
  std::deque<std::vector<unsigned char>> frames_;
  bool connected_ = false;
};

}  // namespace devserver
