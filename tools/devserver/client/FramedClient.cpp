// Blocking calls made of asynchronous ones run against a deadline.
#include "devserver/client/FramedClient.h"

#include "protocol/FrameWriter.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/write.hpp>

#include <array>

#include <boost/asio/error.hpp>

namespace devserver {

namespace asio = boost::asio;
using tcp = boost::asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Gives asynchronous socket calls a blocking face. Connecting and reading start an operation whose
// handler writes to the caller's locals, and runUntil drives the client's io_context until that
// handler has run or the deadline passes. Bytes read go through the frame reader into a queue from
// which receiveFrame takes the oldest. The queue outlives the socket: closeSocket keeps it, while
// close, and so a new connect, empties it. The limit below is 16 MiB (16,777,216 bytes).
constexpr std::size_t kMaxFrameBytes = std::size_t{16} << 20;

// Runs `io` until `done` or the deadline; on timeout cancels the socket's operations and lets
// their handlers run, so nothing refers to the caller's locals afterwards. Returns whether the
// operation completed: one that finished just as the deadline passed still counts (its handler
// ran with its result), and one cancelled reports operation_aborted to its handler.
bool runUntil(asio::io_context& io, tcp::socket& socket, const bool& done,
              Clock::time_point deadline) {
  // An io_context that ran out of work stays stopped, and without a restart the run call would
  // return at once.
  io.restart();
  while (!done && Clock::now() < deadline) {
    // 0 means that no handler ran before the deadline or that no work is left.
    if (io.run_one_until(deadline) == 0) break;
  }
  if (done) return true;
  boost::system::error_code ignored;
  socket.cancel(ignored);
  io.restart();
  // Returns once the cancelled handlers have run; skipping it would leave them holding references
  // to a finished stack frame.
  io.run();
  return done;
}

}  // namespace

FramedClient::FramedClient() = default;
FramedClient::~FramedClient() {
  close();
}

bool FramedClient::connect(uint16_t port, Milliseconds timeout) {
  // Drops the old connection's queued frames too, so they cannot be taken for answers from the new
  // one.
  close();
  bool done = false;
  boost::system::error_code result;
  socket_.async_connect(tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), port),
                        [&](boost::system::error_code ec) {
                          result = ec;
                          done = true;
                        });
  if (!runUntil(io_, socket_, done, Clock::now() + timeout) || result) {
    closeSocket();
    return false;
  }
  // Turns off Nagle's delay for small frames. A failure here does not fail the connect, since
  // result is not read again.
  socket_.set_option(tcp::no_delay(true), result);
  connected_ = true;
  return true;
}

bool FramedClient::send(const google::protobuf::MessageLite& envelope) {
  const std::vector<unsigned char> frame = protocol::buildFrame(envelope);
  // An empty frame from buildFrame counts as a failure and nothing is written.
  return !frame.empty() && sendBytes(frame.data(), frame.size());
}

bool FramedClient::sendBytes(const void* bytes, std::size_t size) {
  if (!connected_) return false;
  boost::system::error_code ec;
  asio::write(socket_, asio::buffer(bytes, size), ec);  // loopback: a blocking write is short
  return !ec;
}

FramedClient::ReadOutcome FramedClient::readChunk(Clock::time_point deadline) {
  if (!connected_) return ReadOutcome::kBroken;
  std::array<unsigned char, 16 * 1024> chunk{};
  bool done = false;
  boost::system::error_code result;
  std::size_t length = 0;
  socket_.async_read_some(asio::buffer(chunk), [&](boost::system::error_code ec, std::size_t n) {
    result = ec;
    length = n;
    done = true;
  });
  // A read cancelled at the deadline completes with operation_aborted, so runUntil can return
  // false for it or, if done was set, the error code tells; both mean timeout and leave the socket
  // open for another try.
  if (!runUntil(io_, socket_, done, deadline) || result == asio::error::operation_aborted) {
    return ReadOutcome::kTimeout;
  }
  if (result) {
    closeSocket();
    return result == asio::error::eof || result == asio::error::connection_reset
               ? ReadOutcome::kClosedByServer
               : ReadOutcome::kBroken;
  }
  // A chunk need not match a frame: it may hold several or only part of one. The callback copies
  // each whole frame, because the chunk is a local buffer.
  const FrameReader::Result fed = reader_.feed(chunk.data(), length, kMaxFrameBytes,
                                               [this](const unsigned char* bytes, std::size_t n) {
                                                 frames_.emplace_back(bytes, bytes + n);
                                               });
  if (fed.status != FrameReader::EStatus::kOk) {
    closeSocket();
    return ReadOutcome::kBroken;
  }
  return ReadOutcome::kRead;
}

std::optional<std::vector<unsigned char>> FramedClient::receiveFrame(Milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  // One deadline covers all the reads, as a chunk may complete no frame. Frames already queued are
  // handed out without touching the socket, even after it has closed.
  while (frames_.empty()) {
    if (readChunk(deadline) != ReadOutcome::kRead) return std::nullopt;
  }
  std::vector<unsigned char> frame = std::move(frames_.front());
  frames_.pop_front();
  return frame;
}

bool FramedClient::waitForClose(Milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    const ReadOutcome outcome = readChunk(deadline);
    // A successful read only adds to the queue, so the loop goes on until something other than
    // data comes.
    if (outcome != ReadOutcome::kRead) return outcome == ReadOutcome::kClosedByServer;
  }
}

void FramedClient::close() {
  closeSocket();
  frames_.clear();
}

void FramedClient::closeSocket() {
  boost::system::error_code ignored;
  if (socket_.is_open()) {
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
  }
  connected_ = false;
  // Forgets a half-received frame, which would otherwise be joined to the first bytes of the next
  // connection.
  reader_.clear();
}

}  // namespace devserver
