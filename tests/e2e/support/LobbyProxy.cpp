// The proxy's io thread: accept, connect upstream, split both directions into frames, look at
// each, apply the rules, forward in order.
#include "e2e/support/LobbyProxy.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "MasterMessage.pb.h"
#include "protocol/FrameReader.h"
#include "protocol/FrameWriter.h"
#include "tests/core/support/Frames.h"

namespace e2e {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

// One direction's socket with its ordered writes.
struct Side {
  // The socket is bound to the io context given here, which must outlive it.
  explicit Side(asio::io_context& io) : socket(io) {}
  tcp::socket socket;
  std::deque<std::string> outbox;
  bool writing = false;
  std::array<unsigned char, 16384> buffer{};
  FrameReader reader;
};

// A client connection and its upstream twin. Io thread only.
struct Pair {
  explicit Pair(asio::io_context& io) : client(io), server(io) {}
  Side client;
  Side server;
  bool closed = false;
};

}  // namespace

struct LobbyProxy::Impl : std::enable_shared_from_this<LobbyProxy::Impl> {
  // Port 0 lets the system pick a free port. It is read back here, before the io thread starts,
  // and not changed afterwards, so port() needs no lock. Listening on the loopback address keeps
  // the proxy local to the machine.
  explicit Impl(std::uint16_t upstream) : upstreamPort(upstream) {
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    acceptor.open(endpoint.protocol());
    acceptor.bind(endpoint);
    acceptor.listen();
    port = acceptor.local_endpoint().port();
  }

  // Keeps one accept pending and starts the next without waiting for the upstream connection. An
  // accept error, such as the one from closing the acceptor, ends the chain.
  void accept() {
    auto pair = std::make_shared<Pair>(io);
    acceptor.async_accept(pair->client.socket, [this, pair](const error_code& error) {
      if (error) return;
      const tcp::endpoint upstream(asio::ip::make_address("127.0.0.1"), upstreamPort);
      pair->server.socket.async_connect(upstream, [this, pair](const error_code& connectError) {
        if (connectError) {
          close(*pair);
          return;
        }
        // The pair is stored before the first read because write() relies on this list to keep it
        // alive. Reading starts only once upstream is connected, so a frame always has an open
        // socket to go to; what the client sends earlier waits in its socket.
        pairs.push_back(pair);
        read(pair, true);
        read(pair, false);
      });
      accept();
    });
  }

  void read(const std::shared_ptr<Pair>& pair, bool fromClient) {
    Side& from = fromClient ? pair->client : pair->server;
    from.socket.async_read_some(
        asio::buffer(from.buffer),
        [this, pair, fromClient](const error_code& error, std::size_t size) {
          // Closing a pair cancels its pending reads, whose handlers still run; they must stop
          // here rather than close it again.
          if (pair->closed) return;
          if (error) {
            close(*pair);
            return;
          }
          Side& side = fromClient ? pair->client : pair->server;
          // One read may hold several frames or only part of one, so the callback can run many
          // times or not at all. The reader belongs to one side, which keeps the two directions'
          // partial frames apart.
          const FrameReader::Result result =
              side.reader.feed(side.buffer.data(), size, FrameReader::kMaxPrefixValue,
                               [&](const unsigned char* bytes, std::size_t length) {
                                 onFrame(*pair, fromClient, bytes, length);
                               });
          if (result.status != FrameReader::EStatus::kOk) close(*pair);
          // A frame just handled may have closed the pair through the drop rule, so the flag is
          // checked again before reading on.
          if (!pair->closed) read(pair, fromClient);
        });
  }

  void onFrame(Pair& pair, bool fromClient, const unsigned char* bytes, std::size_t length) {
    // Skips the frames left in the same read after an earlier one closed the pair.
    if (pair.closed) return;
    protocol::MMessageWrapper envelope;
    (void)envelope.ParsePartialFromArray(bytes, static_cast<int>(length));
    SSeenEnvelope seenOne;
    seenOne.fromClient = fromClient;
    seenOne.type = envelope.messagetype();
    // Protobuf getters return defaults for an absent submessage, so an envelope without a login
    // also counts as having an empty name. Read each of these fields only for its own message
    // type.
    seenOne.emptyName = envelope.login().username().empty();
    seenOne.userId = envelope.loginresult().userinfo().userid();
    seenOne.coins = envelope.loginresult().userinfo().score();
    seenOne.accepted =
        envelope.loginresult().loginresulttype() == protocol::MLoginResult_MLoginResultType_LOGINOK;
    seenOne.giftWaits = envelope.loginresult().userinfo().gain() > 0;
    {
      std::lock_guard<std::mutex> lock(mutex);
      // Recorded before the rules apply, so a version request that is refused, or an envelope that
      // triggers a drop, still shows up in seen().
      seenList.push_back(seenOne);
    }
    changed.notify_all();

    const std::string frame =
        testing_support::frameBytes(std::string(reinterpret_cast<const char*>(bytes), length));
    if (fromClient && refusingVersion &&
        seenOne.type == protocol::MMessageWrapper_MMessageType_MVersionValid) {
      // The answer goes back to the client and the request is not forwarded, so the server never
      // learns of it.
      protocol::MMessageWrapper answer;
      answer.set_messagetype(protocol::MMessageWrapper_MMessageType_MVersionValidResult);
      answer.mutable_versionvalidresult()->set_versionresulttype(
          protocol::MVersionValidResult_MVersionResultType_VERSIONERROR);
      send(pair, pair.client, testing_support::frame(answer));
      return;
    }
    // The envelope that triggers the drop is not forwarded either.
    if (fromClient && seenOne.type == dropType) {
      close(pair);
      return;
    }
    send(pair, fromClient ? pair.server : pair.client, frame);
  }

  void send(Pair& pair, Side& to, std::string bytes) {
    to.outbox.push_back(std::move(bytes));
    write(pair, to);
  }

  void write(Pair& pair, Side& to) {
    // One write at a time per socket, as overlapping async_write calls could mix their bytes. If B
    // is queued while A is being sent, this returns, and A's completion handler sends B.
    if (to.writing || to.outbox.empty() || pair.closed) return;
    to.writing = true;
    // The pair lives in `pairs` until the proxy goes, so the references stay valid.
    asio::async_write(to.socket, asio::buffer(to.outbox.front()),
                      [this, &pair, &to](const error_code& error, std::size_t) {
                        to.writing = false;
                        if (pair.closed) return;
                        if (error) {
                          close(pair);
                          return;
                        }
                        // The frame is removed only now because async_write reads from it until it
                        // completes. Adding to the back of a deque does not move the front
                        // element.
                        to.outbox.pop_front();
                        write(pair, to);
                      });
  }

  void close(Pair& pair) {
    // Set first, so handlers still to run see a closed pair. Closing twice does no harm, since
    // socket errors are ignored. The pair itself stays in the list.
    pair.closed = true;
    error_code ignored;
    for (Side* side : {&pair.client, &pair.server}) {
      side->socket.shutdown(tcp::socket::shutdown_both, ignored);
      side->socket.close(ignored);
    }
  }

  asio::io_context io;  // first: outlives the sockets
  tcp::acceptor acceptor{io};
  std::uint16_t upstreamPort = 0;
  std::uint16_t port = 0;
  std::vector<std::shared_ptr<Pair>> pairs;  // io thread only
  bool refusingVersion = false;              // io thread only
  int dropType = -1;                         // io thread only
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::vector<SSeenEnvelope> seenList;  // guarded by mutex
  std::thread thread;
};

LobbyProxy::LobbyProxy(std::uint16_t upstreamPort) : impl_(std::make_shared<Impl>(upstreamPort)) {
  // The first accept is queued before the thread starts, since run() returns at once when there is
  // no work.
  impl_->accept();
  impl_->thread = std::thread([impl = impl_.get()] { impl->io.run(); });
}

LobbyProxy::~LobbyProxy() {
  Impl* impl = impl_.get();
  asio::post(impl->io, [impl] {
    error_code ignored;
    impl->acceptor.close(ignored);
    for (auto& pair : impl->pairs) impl->close(*pair);
  });
  impl->io.stop();
  // After the join no handler can run, so the raw pointers they captured are no longer used.
  if (impl->thread.joinable()) impl->thread.join();
  // The io thread has ended; the pairs' sockets go here, while their io_context still exists.
  impl->pairs.clear();
}

std::uint16_t LobbyProxy::port() const {
  return impl_->port;
}

void LobbyProxy::refuseVersion() {
  // Rules are set by posting to the io thread, which alone reads them, so they need no lock. The
  // call returns before the rule is in force; set it before starting the client it is meant for.
  asio::post(impl_->io, [impl = impl_.get()] { impl->refusingVersion = true; });
}

void LobbyProxy::dropOnClientEnvelope(int type) {
  asio::post(impl_->io, [impl = impl_.get(), type] { impl->dropType = type; });
}

// Ends the current connections only: the acceptor stays open, so a client can connect again.
void LobbyProxy::dropAll() {
  asio::post(impl_->io, [impl = impl_.get()] {
    for (auto& pair : impl->pairs) impl->close(*pair);
  });
}

std::vector<SSeenEnvelope> LobbyProxy::seen() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->seenList;
}

bool LobbyProxy::waitForEnvelopes(int type, std::size_t count,
                                  std::chrono::duration<double> timeout) const {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  // Counts the whole record afresh at each wake-up, both directions and envelopes seen before the
  // call included. To wait for a second login when one is already recorded, ask for 2.
  return impl_->changed.wait_for(lock, timeout, [&] {
    std::size_t found = 0;
    for (const SSeenEnvelope& e : impl_->seenList) found += e.type == type ? 1 : 0;
    return found >= count;
  });
}

}  // namespace e2e
