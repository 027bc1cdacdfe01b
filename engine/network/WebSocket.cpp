// The WebSocket client: a Beast stream driven by one I/O thread per connection.
#include "engine/network/WebSocket.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <chrono>
#include <deque>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/network/detail/EngineThread.h"
#include "engine/network/detail/Url.h"

namespace engine::network {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

// Engine thread only: what the delegate has been told.
struct WebSocket::Side {
  void opened() {
    if (delegate == nullptr || state != State::Connecting) return;  // close() came first: no open
    // The state changes before the callback, so a send() made inside onOpen already passes the
    // Open check in queue().
    state = State::Open;
    engine::log("websocket %s: open", path.c_str());
    delegate->onOpen(owner);
  }
  void received(std::vector<char>& bytes, bool binary) {
    // Messages still count while Closing, because the server may go on sending until it answers
    // the close. After Closed they are dropped.
    if (delegate == nullptr || (state != State::Open && state != State::Closing)) return;
    Data data;
    data.bytes = bytes.data();
    data.length = bytes.size();
    data.isBinary = binary;
    delegate->onMessage(owner, data);
  }
  // Leaves the state unchanged, so the closed() call that follows in the same queued function
  // still passes its own check and delivers onClose.
  void failed(ErrorCode error, const std::string& reason) {
    if (delegate == nullptr || state == State::Closed) return;
    engine::log("websocket %s failed: %s", path.c_str(), reason.c_str());
    delegate->onError(owner, error);
  }
  void closed() {
    if (delegate == nullptr || state == State::Closed) return;
    // Set first, so getReadyState() reports Closed inside onClose and a second closed() would
    // return at the check above.
    state = State::Closed;
    engine::log("websocket %s: closed", path.c_str());
    delegate->onClose(owner);  // may destroy the client; nothing may follow
  }

  // A plain pointer, used only after the delegate check. The client's destructor clears the
  // delegate, so a queued call never passes on a dead owner.
  WebSocket* owner = nullptr;
  Delegate* delegate = nullptr;  // null once the client is destroyed, even inside a callback
  State state = State::Closed;
  std::string path;  // for log lines only
};

// I/O thread only, except where a member says otherwise. Handlers capture `this`: the client
// joins the thread before destroying the connection, and the io_context is destroyed last, so
// no handler outlives what it points to.
struct WebSocket::Connection {
  struct Outgoing {
    std::vector<char> bytes;
    bool binary = false;
  };

  Connection(std::weak_ptr<Side> sideIn, detail::UrlParts partsIn,
             const WebSocketSettings& settingsIn)
      : side(std::move(sideIn)), parts(std::move(partsIn)), settings(settingsIn) {}

  // A zero or negative setting falls back to 15 seconds, and the cap of one day keeps the
  // conversion in range: 2.5 gives 2500 ms, 100000 gives 86400000 ms.
  std::chrono::milliseconds connectTimeout() const {
    float seconds = settings.connectTimeoutSeconds > 0.0f ? settings.connectTimeoutSeconds : 15.0f;
    return std::chrono::milliseconds(static_cast<long long>(std::min(seconds, 86400.0f) * 1000.0f));
  }

  void start() {
    resolver.async_resolve(parts.host, std::to_string(parts.port),
                           [this](beast::error_code ec, tcp::resolver::results_type results) {
                             onResolved(ec, std::move(results));
                           });
  }

  void onResolved(beast::error_code ec, tcp::resolver::results_type results) {
    if (ec) return fail(ErrorCode::ConnectionFailure, ec, "could not resolve the host");
    // Expiry completes the connect with beast::error::timeout, which fail() reports as TimedOut
    // instead of the ConnectionFailure passed to it.
    beast::get_lowest_layer(ws).expires_after(connectTimeout());
    beast::get_lowest_layer(ws).async_connect(
        results, [this](beast::error_code ec2, const tcp::endpoint&) { onConnected(ec2); });
  }

  void onConnected(beast::error_code ec) {
    if (ec) return fail(ErrorCode::ConnectionFailure, ec, "could not connect");
    // From here the stream keeps its own handshake timeout; the TCP deadline would cut idle reads.
    beast::get_lowest_layer(ws).expires_never();
    // Beast applies the handshake limit to the closing handshake as well. With no idle limit and
    // no keep-alive pings, a silent but open connection is left alone.
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = connectTimeout();
    timeouts.idle_timeout = websocket::stream_base::none();
    timeouts.keep_alive_pings = false;
    ws.set_option(timeouts);
    ws.read_message_max(settings.maxMessageBytes);
    ws.async_handshake(parts.host + ":" + std::to_string(parts.port), parts.target,
                       [this](beast::error_code ec2) { onHandshake(ec2); });
  }

  void onHandshake(beast::error_code ec) {
    if (ec) return fail(ErrorCode::ConnectionFailure, ec, "the opening handshake failed");
    opened = true;
    // Posted before the first read starts, so onOpen is queued ahead of any message.
    detail::postToEngine(side, [](Side& s) { s.opened(); });
    read();
    // requestClose() may have run while this handler was still waiting, when `opened` was false.
    // It did not start a closing handshake then, so that happens here.
    if (closeRequested)
      closeWhenWritten();
    else
      writeNext();
  }

  // Exactly one read is pending at a time: onHandshake() starts the first and onRead() starts the
  // next. It must stay pending, because it is also what notices a server's close and reports the
  // end of the connection for failed writes and closes.
  void read() {
    ws.async_read(buffer, [this](beast::error_code ec, size_t) { onRead(ec); });
  }

  void onRead(beast::error_code ec) {
    // Beast gives this error once the closing handshake is done, whichever side began it, so the
    // delegate gets onClose without onError.
    if (ec == websocket::error::closed) return end();
    if (ec) {
      if (ec == websocket::error::message_too_big) {
        return fail(ErrorCode::Unknown, ec,
                    "a message was over " + std::to_string(settings.maxMessageBytes) + " bytes");
      }
      return fail(ErrorCode::ConnectionFailure, ec, "the connection was lost");
    }
    // A flat_buffer keeps its bytes in one contiguous block, so one copy takes the whole message.
    // The copy is needed because the next read reuses the buffer while the engine thread handles
    // this message.
    auto data = buffer.data();
    std::vector<char> bytes(static_cast<const char*>(data.data()),
                            static_cast<const char*>(data.data()) + data.size());
    buffer.consume(buffer.size());
    // got_binary() is read here, on the I/O thread, before the next read can change it.
    detail::postToEngine(side, [bytes = std::move(bytes), binary = ws.got_binary()](
                                   Side& s) mutable { s.received(bytes, binary); });
    read();
  }

  // Called through asio::post from the engine thread.
  void enqueue(Outgoing message) {
    if (ended) return;
    outgoing.push_back(std::move(message));
    // A Beast stream allows one write at a time. During a write the message only joins the queue,
    // and the write's handler picks it up.
    if (opened && !writing) writeNext();
  }

  // Sends the front message and is called again by its completion handler until the queue is
  // empty. With A and B queued, A is written and popped, then B, and then a waiting close starts;
  // this is how close() lets earlier messages out first.
  void writeNext() {
    if (ended) return;
    if (outgoing.empty()) {
      writing = false;
      if (closeRequested) closeWhenWritten();
      return;
    }
    writing = true;
    ws.binary(outgoing.front().binary);
    // asio::buffer only points at the bytes, so the message stays at the front of the deque until
    // the handler runs. Adding to the end of a deque does not move its elements, so enqueue() may
    // run meanwhile.
    ws.async_write(asio::buffer(outgoing.front().bytes), [this](beast::error_code ec, size_t) {
      outgoing.pop_front();
      if (ec) {
        writing = false;  // the pending read reports the lost connection
        return;
      }
      writeNext();
    });
  }

  // Called through asio::post from the engine thread.
  void requestClose() {
    if (ended || closeRequested) return;
    closeRequested = true;
    if (!opened) {
      // Still connecting: abandon it; the aborted step ends the connection without an error.
      resolver.cancel();
      beast::error_code ignored;
      beast::get_lowest_layer(ws).socket().close(ignored);
      return;
    }
    // If a write is under way, writeNext() starts the close when the queue runs dry.
    if (!writing) closeWhenWritten();
  }

  void closeWhenWritten() {
    // Both requestClose() and writeNext() can lead here; `closing` makes sure the closing
    // handshake is started once.
    if (ended || closing) return;
    closing = true;
    // The pending read finishes with websocket::error::closed once the server answers.
    ws.async_close(websocket::close_code::normal, [](beast::error_code) {});
  }

  // Every failed step ends here, and the first one wins: `ended` stops later handlers from
  // reporting again.
  void fail(ErrorCode error, beast::error_code ec, std::string reason) {
    if (ended) return;
    // An error caused by our own close, or any error before the connection opened once a close was
    // asked for, is a normal end: the delegate gets onClose and no onError.
    if (closeRequested && (ec == asio::error::operation_aborted || !opened)) return end();
    if (ec == beast::error::timeout) error = ErrorCode::TimedOut;
    ended = true;
    beast::error_code ignored;
    beast::get_lowest_layer(ws).socket().close(ignored);
    reason += " (" + ec.message() + ")";
    // Both calls travel in one queued function, so nothing from this connection can come between
    // onError and onClose.
    detail::postToEngine(side, [error, reason = std::move(reason)](Side& s) {
      s.failed(error, reason);
      // `s` is kept alive by the queued call even if the delegate destroyed the client.
      s.closed();
    });
  }

  void end() {
    if (ended) return;
    ended = true;
    detail::postToEngine(side, [](Side& s) { s.closed(); });
  }

  asio::io_context io;  // first: destroyed after everything that uses it
  // Keeps io.run() from returning while no operation is pending, so the thread lives until the
  // client's destructor stops it.
  asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
  tcp::resolver resolver{io};
  websocket::stream<beast::tcp_stream> ws{io};
  beast::flat_buffer buffer;
  std::deque<Outgoing> outgoing;
  std::weak_ptr<Side> side;
  detail::UrlParts parts;
  WebSocketSettings settings;
  bool opened = false;
  bool writing = false;
  bool closeRequested = false;
  bool closing = false;
  bool ended = false;
};

WebSocket::WebSocket() = default;

WebSocket::~WebSocket() {
  // Cleared before anything else: calls already queued, or one further up the stack, then find no
  // delegate and do nothing.
  if (side_) side_->delegate = nullptr;
  if (!connection_) return;
  connection_->work.reset();
  // stop() makes run() return without waiting for pending operations. The join must come before
  // the connection is destroyed, because handlers use it through a plain pointer.
  connection_->io.stop();
  thread_.join();
  connection_.reset();
}

bool WebSocket::init(Delegate& delegate, const std::string& url,
                     const WebSocketSettings& settings) {
  const std::string path = detail::pathForLog(url);
  // The connection is kept until the destructor, so a client that has closed cannot be started
  // again; make a new one.
  if (connection_) {
    engine::log("websocket %s refused: this client was already started", path.c_str());
    return false;
  }
  detail::UrlParts parts;
  if (!detail::splitUrl(url, parts) || parts.scheme != "ws") {
    engine::log("websocket %s refused: the URL must be a ws:// URL (wss:// is not supported)",
                path.c_str());
    return false;
  }
  url_ = url;
  side_ = std::make_shared<Side>();
  side_->owner = this;
  side_->delegate = &delegate;
  side_->state = State::Connecting;
  side_->path = path;
  connection_ = std::make_unique<Connection>(side_, std::move(parts), settings);
  Connection* connection = connection_.get();
  // Posted before the thread exists; the io_context holds it until run() begins, so even the first
  // step runs on the I/O thread.
  asio::post(connection->io, [connection] { connection->start(); });
  thread_ = std::thread([connection] { connection->io.run(); });
  return true;
}

bool WebSocket::send(const std::string& text) {
  return queue(text.data(), text.size(), false);
}

bool WebSocket::send(const unsigned char* data, size_t length) {
  // Null with a length of zero is allowed and sends an empty message.
  if (data == nullptr && length != 0) {
    engine::log("websocket %s: send refused: no data", side_ ? side_->path.c_str() : "-");
    return false;
  }
  return queue(reinterpret_cast<const char*>(data), length, true);
}

bool WebSocket::queue(const char* data, size_t length, bool binary) {
  // Open also proves that side_ and connection_ exist, so neither needs a check below. The state
  // is the engine thread's view and may lag behind the socket; true means queued, not sent.
  if (getReadyState() != State::Open) {
    engine::log("websocket %s: send refused: the connection is not open",
                side_ ? side_->path.c_str() : "-");
    return false;
  }
  Connection::Outgoing message;
  if (length != 0) message.bytes.assign(data, data + length);
  message.binary = binary;
  Connection* connection = connection_.get();
  asio::post(connection->io, [connection, message = std::move(message)]() mutable {
    connection->enqueue(std::move(message));
  });
  return true;
}

void WebSocket::close() {
  if (!side_ || (side_->state != State::Connecting && side_->state != State::Open)) return;
  // Changed at once, so later sends are refused and an onOpen still in flight is suppressed.
  // Posted functions run in order, so messages sent earlier are enqueued before the close request.
  side_->state = State::Closing;
  Connection* connection = connection_.get();
  asio::post(connection->io, [connection] { connection->requestClose(); });
}

WebSocket::State WebSocket::getReadyState() const {
  return side_ ? side_->state : State::Closed;
}

}  // namespace engine::network
