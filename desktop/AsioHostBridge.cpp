// The two connections on the network thread: open, read, queued writes, quiet close and the
// reports to the core.
#include "desktop/AsioHostBridge.h"

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <cstdint>
#include <deque>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include "core/NativeCalls.h"
#include "core/NetworkManager.h"
#include "desktop/EnvelopeNames.h"
#include "desktop/HostCommands.h"
#include "desktop/HostRecord.h"
#include "engine/base/Log.h"
#include "protocol/FrameReader.h"

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

// The state decides what happens to a frame given to the link: idle drops it, connecting (which
// covers the name lookup too) keeps it in the outbox, open lets write() send it.
enum class EState { kIdle, kConnecting, kOpen };

// One connection. Network thread only.
struct Link {
  // Socket and resolver share one io_context, run by a single thread, so their handlers never
  // overlap and the link needs no lock.
  Link(asio::io_context& io, EStreamKind kind) : kind(kind), socket(io), resolver(io) {}

  [[nodiscard]] const char* name() const { return kind == EStreamKind::kLobby ? "master" : "room"; }

  EStreamKind kind;
  tcp::socket socket;
  tcp::resolver resolver;
  std::uint64_t generation = 0;  // bumped by every close: handlers of an older one do nothing
  EState state = EState::kIdle;
  // The frame at the front is being written while new ones are pushed at the back; a deque does
  // not move its elements on push_back, so the buffer given to the socket stays valid.
  std::deque<std::vector<unsigned char>> outbox;  // frames not yet written, oldest first
  // True from the start of an async_write until its handler runs. Two overlapping writes on one
  // socket could mix the bytes of their frames.
  bool writing = false;
  // One buffer is enough: the next read starts only after the core has been given the last chunk.
  std::array<unsigned char, AsioHostBridge::kReadChunkBytes> readBuffer{};
  FrameReader inbound;  // splits what arrives only to name it in the record
};

std::string describe(const error_code& error) {
  if (error == asio::error::eof) return "closed by the peer";
  return error.message();
}

}  // namespace

struct AsioHostBridge::Impl {
  Impl(SAsioHostSettings hostSettings, std::shared_ptr<HostRecord> hostRecord)
      : settings(std::move(hostSettings)), record(std::move(hostRecord)) {}

  // Once stopped is set the work is silently discarded, which is how the public calls made after
  // stop() come to be ignored.
  template <typename F>
  void post(F&& work) {
    if (!stopped.load()) asio::post(io, std::forward<F>(work));
  }

  void note(std::string line) {
    if (record) record->add(std::move(line));
  }

  // Ends whatever the link was doing, without any report; its queued frames are dropped.
  void close(Link& link) {
    // A cancelled operation still runs its handler, and a finished one may already be queued. Each
    // handler holds the number it started with: a read begun at 3 finds 4 after this close and
    // returns without touching the link.
    ++link.generation;
    error_code ignored;
    link.resolver.cancel();
    // Shutdown fails on a socket that never connected; the error is ignored because close() also
    // has to work on a link that is still resolving.
    link.socket.shutdown(tcp::socket::shutdown_both, ignored);
    link.socket.close(ignored);
    link.outbox.clear();
    link.writing = false;
    // Half a frame left from the old stream would otherwise be taken as the start of the next
    // connection's first frame.
    link.inbound.clear();
    link.state = EState::kIdle;
  }

  void open(Link& link, const std::string& host, int port) {
    if (link.state != EState::kIdle) {
      note(std::string("closed ") + link.name() + " (replaced, no loss reported)");
      close(link);
      // A chunk of the old stream may have reached the core after it dropped its unfinished
      // frame for the new connection; drop again now that the old stream can deliver nothing.
      if (link.kind == EStreamKind::kLobby) {
        NetworkManager::sharedNetworkManager()->dropMasterPending();
      } else {
        NetworkManager::sharedNetworkManager()->dropRoomPending();
      }
    }
    link.state = EState::kConnecting;
    // Read after the close above, which bumps the number; taken earlier, it would make this
    // attempt's own handlers look outdated.
    const std::uint64_t generation = link.generation;
    link.resolver.async_resolve(
        host, std::to_string(port),
        [this, &link, generation](const error_code& error, tcp::resolver::results_type results) {
          // Checked before the error, since a lookup cancelled by close() also ends in an error
          // and would be reported as a failed connect.
          if (generation != link.generation) return;
          if (error) {
            fail(link, error);
            return;
          }
          // Tries the resolved endpoints one after another, so a failure is reported only when
          // none of them accepts.
          asio::async_connect(
              link.socket, results,
              [this, &link, generation](const error_code& connectError, const tcp::endpoint&) {
                if (generation != link.generation) return;
                if (connectError) {
                  fail(link, connectError);
                  return;
                }
                connected(link);
              });
        });
  }

  // The order matters: the state must be open for write() to do anything, and the core hears of
  // the connection before the first read can bring it a chunk.
  void connected(Link& link) {
    link.state = EState::kOpen;
    error_code ignored;
    // Turns off Nagle's algorithm so small frames leave at once instead of waiting to be merged. A
    // failure costs only delay, so it is ignored.
    link.socket.set_option(tcp::no_delay(true), ignored);
    note(std::string(link.name()) + " connected");
    if (link.kind == EStreamKind::kLobby) {
      NativeCalls::callMasterConnected();
    } else {
      NativeCalls::callRoomConnected();
    }
    read(link);
    // Sends what was queued while the link was still connecting.
    write(link);
  }

  // A connect that failed, or an open connection that broke: closed, then reported once.
  void fail(Link& link, const error_code& error) {
    end(link, " connect failed: " + describe(error), NativeCalls::callMasterConnectFailed,
        NativeCalls::callRoomConnectFailed);
  }

  void lose(Link& link, const error_code& error) {
    // False tells the core that the room connection was lost; disconnectRoom() passes true for a
    // close the core asked for.
    end(link, " lost: " + describe(error), NativeCalls::callMasterDisconnected,
        [] { NativeCalls::callRoomDisconnected(false); });
  }

  void end(Link& link, const std::string& why, void (*reportMaster)(), void (*reportRoom)()) {
    note(link.name() + why);
    // Closed before the report, so a link has one report per ending: when the pending read and
    // write both fail, the first handler bumps the generation and the second returns early.
    close(link);
    if (link.kind == EStreamKind::kLobby) {
      reportMaster();
    } else {
      reportRoom();
    }
  }

  void read(Link& link) {
    const std::uint64_t generation = link.generation;
    // Completes with whatever has arrived, up to the buffer's 16384 bytes, so a chunk may end in
    // the middle of a frame or hold several. 40000 bytes take at least three reads.
    link.socket.async_read_some(
        asio::buffer(link.readBuffer),
        [this, &link, generation](const error_code& error, std::size_t size) {
          if (generation != link.generation) return;
          if (error) {
            lose(link, error);
            return;
          }
          nameReceived(link, size);
          if (link.kind == EStreamKind::kLobby) {
            NativeCalls::callMasterRecv(link.readBuffer.data(), size);
          } else {
            NativeCalls::callRoomRecv(link.readBuffer.data(), size);
          }
          // The core may have asked for a close while it read the chunk; that close is queued
          // behind this handler and bumps the generation, so reading on is harmless.
          if (generation == link.generation) read(link);
        });
  }

  // Serves the record alone: without one the splitting is skipped, and bytes that do not split
  // into frames are noted but still reach the core unchanged.
  void nameReceived(Link& link, std::size_t size) {
    if (!record) return;
    const FrameReader::Result result =
        link.inbound.feed(link.readBuffer.data(), size, FrameReader::kMaxPrefixValue,
                          [&](const unsigned char* envelope, std::size_t envelopeSize) {
                            note(std::string("recv ") + link.name() + " " +
                                 envelopeName(link.kind, envelope, envelopeSize));
                          });
    if (result.status != FrameReader::EStatus::kOk)
      note(std::string("recv ") + link.name() + " unframed bytes");
  }

  void queue(Link& link, std::vector<unsigned char> frame) {
    // Named before the state check because the dropped line needs the names too, and before the
    // frame is moved into the outbox.
    const std::string names = frameNames(link.kind, frame.data(), frame.size());
    if (link.state == EState::kIdle) {
      note(std::string("send ") + link.name() + " " + names + " dropped: not connected");
      return;
    }
    note(std::string("send ") + link.name() + " " + names);
    link.outbox.push_back(std::move(frame));
    write(link);
  }

  // Called after a push, on connecting and after each finished write; the guard makes extra calls
  // harmless. With A and B queued before the connect, connected() starts A, A's handler pops it
  // and starts B, and B's handler finds the outbox empty.
  void write(Link& link) {
    if (link.state != EState::kOpen || link.writing || link.outbox.empty()) return;
    link.writing = true;
    const std::uint64_t generation = link.generation;
    asio::async_write(link.socket, asio::buffer(link.outbox.front()),
                      [this, &link, generation](const error_code& error, std::size_t) {
                        if (generation != link.generation) return;
                        link.writing = false;
                        if (error) {
                          lose(link, error);
                          return;
                        }
                        link.outbox.pop_front();
                        write(link);
                      });
  }

  asio::io_context io;  // first: outlives the sockets below
  // Keeps run() from returning while neither link has anything pending; stop() releases it so the
  // thread can finish.
  asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
  SAsioHostSettings settings;
  std::shared_ptr<HostRecord> record;
  Link master{io, EStreamKind::kLobby};
  Link room{io, EStreamKind::kTable};
  // Atomic because it is set by the thread that calls stop() and read by whichever thread posts
  // work.
  std::atomic<bool> stopped{false};
};

AsioHostBridge::AsioHostBridge(SAsioHostSettings settings, std::shared_ptr<HostRecord> record)
    : impl_(std::make_unique<Impl>(std::move(settings), std::move(record))) {}

AsioHostBridge::~AsioHostBridge() {
  // Joins the thread while impl_ still exists, since the thread works on a plain pointer to it.
  // Destroying a joinable std::thread would also end the process.
  stop();
}

void AsioHostBridge::start() {
  // Assigning over a running std::thread would terminate the process, so a second start() does
  // nothing; a stopped bridge cannot be started again.
  if (thread_.joinable() || impl_->stopped.load()) return;
  thread_ = std::thread([impl = impl_.get()] { impl->io.run(); });
}

void AsioHostBridge::stop() {
  if (!impl_->stopped.exchange(true)) {
    Impl* impl = impl_.get();
    // Posted directly, because Impl::post() refuses work now that the flag is set. The closing
    // runs on the network thread, which owns the sockets.
    asio::post(impl->io, [impl] {
      impl->close(impl->master);
      impl->close(impl->room);
    });
    impl->work.reset();
  }
  if (thread_.joinable()) thread_.join();
}

void AsioHostBridge::connectMaster(const std::string& host, int port) {
  // Host and port are replaced independently: with lobbyHost "dev" and lobbyPort 0, a request for
  // lobby:7000 goes to dev:7000.
  const std::string useHost = impl_->settings.lobbyHost.empty() ? host : impl_->settings.lobbyHost;
  const int usePort = impl_->settings.lobbyPort > 0 ? impl_->settings.lobbyPort : port;
  std::string line = "connect master " + host + ":" + std::to_string(port);
  if (useHost != host || usePort != port) line += " -> " + useHost + ":" + std::to_string(usePort);
  impl_->note(std::move(line));
  impl_->post(
      [impl = impl_.get(), useHost, usePort] { impl->open(impl->master, useHost, usePort); });
}

void AsioHostBridge::connectRoom(const std::string& host, int port) {
  impl_->note("connect room " + host + ":" + std::to_string(port));
  impl_->post([impl = impl_.get(), host, port] { impl->open(impl->room, host, port); });
}

void AsioHostBridge::disconnectRoom() {
  impl_->post([impl = impl_.get()] {
    // Checked on the network thread, behind work queued earlier, so a room whose loss was already
    // reported is not reported a second time.
    if (impl->room.state == EState::kIdle) return;
    impl->note("closed room (asked by the core)");
    impl->close(impl->room);
    NativeCalls::callRoomDisconnected(true);
  });
}

void AsioHostBridge::disconnectMaster() {
  impl_->post([impl = impl_.get()] {
    if (impl->master.state == EState::kIdle) return;
    impl->note("closed master (asked by the core, no loss reported)");
    impl->close(impl->master);
  });
}

void AsioHostBridge::sendMaster(const unsigned char* bytes, std::size_t length) {
  // The bytes are copied before this returns, as the frame is queued later on another thread; the
  // lambda is mutable so that copy can be moved on.
  impl_->post(
      [impl = impl_.get(), frame = std::vector<unsigned char>(bytes, bytes + length)]() mutable {
        impl->queue(impl->master, std::move(frame));
      });
}

void AsioHostBridge::sendRoom(const unsigned char* bytes, std::size_t length) {
  impl_->post(
      [impl = impl_.get(), frame = std::vector<unsigned char>(bytes, bytes + length)]() mutable {
        impl->queue(impl->room, std::move(frame));
      });
}

std::string AsioHostBridge::callLocalString(const std::string& name, const std::string& args) {
  SHostAnswer answer = answerHostCommand(name, args);
  impl_->note("command " + name + " " + args + " -> \"" + answer.answer + "\" (" + answer.note +
              ")");
  constexpr std::string_view kPayOrder = "pay order";
  // Only order payments can be confirmed, and only with a delay of 0 or more; other cancelled
  // payments take the branch below. Arguments "pay order77" give order number "77".
  if (answer.cancelPayment && name == "pay" && impl_->settings.sandboxPayDelaySeconds >= 0. &&
      args.compare(0, kPayOrder.size(), kPayOrder) == 0) {
    // Sandbox: the payment "goes through" a moment later, as a store's would.
    const std::string orderNo = args.substr(kPayOrder.size());
    impl_->note("payment of order " + orderNo + " confirmed (sandbox)");
    impl_->post([impl = impl_.get(), orderNo] {
      // The handler holds the timer's shared_ptr, because a timer destroyed at the end of this
      // block would cancel its own wait.
      auto timer = std::make_shared<asio::steady_timer>(
          impl->io, std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(impl->settings.sandboxPayDelaySeconds)));
      timer->async_wait([timer, orderNo](const error_code& error) {
        if (!error) NativeCalls::callPayOk("sandbox", orderNo);
      });
    });
  } else if (answer.cancelPayment) {
    // Posted, so the cancel reaches the core only after the command that asked has returned.
    impl_->post([] { NativeCalls::callPayCancel(); });
  }
  if (name == "platform") engine::log("desktop host: %s %s", name.c_str(), args.c_str());
  return std::move(answer.answer);
}
