// One client connection of a framed server (lobby or table): reads chunks, reassembles frames
// with the protocol's FrameReader, hands each envelope's bytes to the subclass, and writes
// frames in order. Network thread only; held by shared_ptr while an operation is in flight.
#pragma once

#include "protocol/FrameReader.h"

#include <boost/asio/ip/tcp.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace google::protobuf {
class MessageLite;
}

namespace devserver {

class ServerLog;

class FramedConnection : public std::enable_shared_from_this<FramedConnection> {
 public:
  /// Bytes queued for writing beyond which the client counts as not reading, and is closed.
  static constexpr std::size_t kMaxQueuedBytes = std::size_t{8} << 20;

  /// `label` names the connection in log lines (e.g. "lobby#3"); `maxFrameBytes` is the
  /// largest envelope accepted; `onGone` runs once, after the connection has closed.
  FramedConnection(boost::asio::ip::tcp::socket socket, std::string label,
                   std::size_t maxFrameBytes, ServerLog& log, std::function<void()> onGone);
  FramedConnection(const FramedConnection&) = delete;
  FramedConnection& operator=(const FramedConnection&) = delete;
  virtual ~FramedConnection() = default;

  /// Starts reading. Call once, on a connection owned by a shared_ptr.
  void start();
  /// Queues one frame of `envelope`. Ignored once closed; closes the connection when the
  /// client has stopped reading (kMaxQueuedBytes).
  void send(const google::protobuf::MessageLite& envelope);
  /// Closes the socket at once (queued frames are dropped), logs "<label>: closed: <reason>"
  /// and runs onGone, once. Frames already read but not yet handed over are dropped too. Safe
  /// to call from onFrame.
  void close(const std::string& reason);

  [[nodiscard]] bool isOpen() const { return open_; }
  [[nodiscard]] const std::string& label() const { return label_; }

 protected:
  /// One whole frame's envelope bytes, valid during the call.
  virtual void onFrame(const unsigned char* envelope, std::size_t size) = 0;
  /// Parses `envelope` into `message`; when it does not parse, closes the connection ("a frame
  /// of N bytes that is not <what>") and returns false.
  bool parseOrClose(google::protobuf::MessageLite& message, const unsigned char* envelope,
                    std::size_t size, const char* what);
  [[nodiscard]] ServerLog& log() { return log_; }

 private:
  void read();
  void write();

  boost::asio::ip::tcp::socket socket_;
  std::string label_;
  std::size_t maxFrameBytes_ = 0;
  ServerLog& log_;
  std::function<void()> onGone_;
  FrameReader reader_;
  std::array<unsigned char, 16 * 1024> chunk_{};
  std::deque<std::vector<unsigned char>> queue_;  // front is being written
  std::size_t queuedBytes_ = 0;
  bool writing_ = false;
  bool open_ = true;
};

}  // namespace devserver
