// The read loop, the write queue and closing.
#include "devserver/net/FramedConnection.h"

#include "devserver/ServerLog.h"
#include "protocol/FrameWriter.h"

#include <google/protobuf/message_lite.h>

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/write.hpp>

#include <climits>
#include <utility>

namespace devserver {

namespace asio = boost::asio;

namespace {

// Expects a result that is not kOk: any status other than kPrefixTooLong is worded as a frame over
// the size limit.
std::string framingError(const FrameReader::Result& result, std::size_t maxFrameBytes) {
  if (result.status == FrameReader::EStatus::kPrefixTooLong) {
    return "framing error: a size prefix longer than " +
           std::to_string(FrameReader::kMaxPrefixBytes) + " bytes";
  }
  return "framing error: a frame of " + std::to_string(result.announcedSize) +
         " bytes, over the limit of " + std::to_string(maxFrameBytes);
}

}  // namespace

FramedConnection::FramedConnection(asio::ip::tcp::socket socket, std::string label,
                                   std::size_t maxFrameBytes, ServerLog& log,
                                   std::function<void()> onGone)
    : socket_(std::move(socket)),
      label_(std::move(label)),
      maxFrameBytes_(maxFrameBytes),
      log_(log),
      onGone_(std::move(onGone)) {}

void FramedConnection::start() {
  read();
}

void FramedConnection::read() {
  // The captured shared_ptr keeps the connection, and with it chunk_, alive until the handler has
  // run. The next read starts only after feed() has returned, so one buffer is enough and is not
  // overwritten while being parsed.
  socket_.async_read_some(asio::buffer(chunk_), [self = shared_from_this()](
                                                    boost::system::error_code ec, std::size_t n) {
    // Closing the socket aborts a pending read, but its handler still runs; it must not touch the
    // reader or start another read.
    if (!self->open_) return;
    if (ec) {
      self->close(ec == asio::error::eof ? "closed by the client" : "read failed: " + ec.message());
      return;
    }
    const FrameReader::Result result =
        self->reader_.feed(self->chunk_.data(), n, self->maxFrameBytes_,
                           [&self](const unsigned char* envelope, std::size_t size) {
                             // One chunk may hold several frames. If onFrame() closes the
                             // connection on the first, this test drops the rest.
                             if (self->open_) self->onFrame(envelope, size);
                           });
    // onFrame() may have closed the connection, and a further read would then run on a closed
    // socket.
    if (!self->open_) return;
    if (result.status != FrameReader::EStatus::kOk) {
      self->close(framingError(result, self->maxFrameBytes_));
      return;
    }
    self->read();
  });
}

void FramedConnection::send(const google::protobuf::MessageLite& envelope) {
  if (!open_) return;
  std::vector<unsigned char> frame = protocol::buildFrame(envelope);
  if (frame.empty()) {
    close("an answer too large to frame");
    return;
  }
  // The total includes the frame being written, since its size is subtracted only when its write
  // completes. A total of exactly 8,388,608 bytes still passes; one more closes the connection.
  queuedBytes_ += frame.size();
  if (queuedBytes_ > kMaxQueuedBytes) {
    close("the client stopped reading (" + std::to_string(queuedBytes_) + " bytes queued)");
    return;
  }
  queue_.push_back(std::move(frame));
  // Only one write runs at a time, because overlapping async_write calls could mix the bytes of
  // two frames. Otherwise the frame waits and the running write's handler picks it up.
  if (!writing_) write();
}

void FramedConnection::write() {
  writing_ = true;
  // The buffer points into the front frame without copying it. Frames may be added behind it
  // meanwhile, as push_back on a deque does not move existing elements, but the front must stay
  // until the handler runs.
  asio::async_write(socket_, asio::buffer(queue_.front()),
                    [self = shared_from_this()](boost::system::error_code ec, std::size_t) {
                      self->writing_ = false;
                      if (!self->open_) {
                        self->queue_.clear();  // kept until now: the write was reading the front
                        return;
                      }
                      if (ec) {
                        self->close("write failed: " + ec.message());
                        return;
                      }
                      // The size has to be read before the pop destroys the frame.
                      self->queuedBytes_ -= self->queue_.front().size();
                      self->queue_.pop_front();
                      if (!self->queue_.empty()) self->write();
                    });
}

void FramedConnection::close(const std::string& reason) {
  if (!open_) return;
  // Cleared before anything else, so a close() made from within onGone_ returns at the test above.
  open_ = false;
  boost::system::error_code ignored;
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
  // A write in flight still points at the front frame; its handler clears the queue instead.
  // The reader is left alone: close() may run inside its callback, on its own pending bytes.
  if (!writing_) queue_.clear();
  queuedBytes_ = 0;
  log_.write(label_ + ": closed: " + reason);
  // The member is emptied before the callback runs, so it cannot run twice, and whatever it
  // captured is released afterwards.
  if (onGone_) std::exchange(onGone_, nullptr)();
}

// The size is checked first because ParseFromArray takes an int. After false the connection is
// closed and the caller should not use the message.
bool FramedConnection::parseOrClose(google::protobuf::MessageLite& message,
                                    const unsigned char* envelope, std::size_t size,
                                    const char* what) {
  // A failed parse is also what an unknown kind or a payload missing a required field gives.
  if (size <= static_cast<std::size_t>(INT_MAX) &&
      message.ParseFromArray(envelope, static_cast<int>(size))) {
    return true;
  }
  close("a frame of " + std::to_string(size) + " bytes that is not " + what);
  return false;
}

}  // namespace devserver
