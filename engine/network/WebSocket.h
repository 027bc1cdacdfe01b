// A WebSocket client on Boost.Beast: connects, sends text and binary messages and closes on its
// own I/O thread, and tells its delegate about open, messages, errors and close on the engine
// thread through Director::performFunctionInEngineThread. Plain ws:// only (no TLS).
// Log lines name the path and what happened, never a message's content.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace engine::network {

/// Limits for one connection.
struct WebSocketSettings {
  /// The longest the TCP connection plus the opening handshake may take, in seconds.
  float connectTimeoutSeconds = 15.0f;
  /// The largest message accepted; a larger one ends the connection with an error.
  size_t maxMessageBytes = size_t{4} << 20;
};

/// Every call is for the engine thread. Destroying the client drops the connection without a
/// closing handshake and calls the delegate no more.
class WebSocket {
 public:
  enum class State { Connecting, Open, Closing, Closed };
  enum class ErrorCode {
    TimedOut,           ///< no connection or handshake within the connect timeout
    ConnectionFailure,  ///< refused, handshake rejected, or the connection was lost
    Unknown,            ///< anything else, such as an oversized message
  };
  /// One received message; `bytes` is valid only during the call and may hold NUL bytes.
  struct Data {
    const char* bytes = nullptr;
    size_t length = 0;
    bool isBinary = false;
  };

  /// Told what happens, on the engine thread. Order: onOpen at most once, then messages, and
  /// onClose exactly once as the last call, preceded by onError when the end was not a clean
  /// close. A delegate may destroy the client inside any of these calls.
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void onOpen(WebSocket* ws) = 0;
    virtual void onMessage(WebSocket* ws, const Data& data) = 0;
    virtual void onClose(WebSocket* ws) = 0;
    virtual void onError(WebSocket* ws, ErrorCode error) = 0;
  };

  WebSocket();
  WebSocket(const WebSocket&) = delete;
  WebSocket& operator=(const WebSocket&) = delete;
  ~WebSocket();

  /// Starts connecting to `url` ("ws://host[:port][/path][?query]"). The delegate must outlive
  /// the client or the client's last callback. Returns false with a log line, and calls no
  /// delegate, when the URL is not a ws:// URL or the client was already started.
  bool init(Delegate& delegate, const std::string& url,
            const WebSocketSettings& settings = WebSocketSettings{});
  /// Queues a text message. Returns false with a log line unless the state is Open.
  bool send(const std::string& text);
  /// Queues a binary message of `length` bytes. Returns false with a log line unless Open.
  bool send(const unsigned char* data, size_t length);
  /// Starts the closing handshake after the messages already queued (or gives up connecting);
  /// onClose follows. Does nothing when already closing or closed.
  void close();
  [[nodiscard]] State getReadyState() const;
  [[nodiscard]] const std::string& getUrl() const { return url_; }

  /// The engine-thread and I/O-thread halves; internal.
  struct Side;
  struct Connection;

 private:
  bool queue(const char* data, size_t length, bool binary);

  std::string url_;
  std::shared_ptr<Side> side_;
  std::unique_ptr<Connection> connection_;  // used by the I/O thread until it is joined
  std::thread thread_;
};

}  // namespace engine::network
