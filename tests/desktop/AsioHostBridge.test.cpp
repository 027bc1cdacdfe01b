// The desktop host's connections against a fake server on 127.0.0.1: connect and failure
// reports, send order, a frame received in pieces, loss reports, and the closes that must report
// nothing. What reaches the core is read from its event queue, as the lobby scene reads it.
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <array>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "MasterMessage.pb.h"
#include "RoomMessage.pb.h"
#include "core/EventManager.h"
#include "core/GameEvent.h"
#include "core/GameMessage.h"
#include "core/HostDeliveryGate.h"
#include "core/NetworkManager.h"
#include "desktop/AsioHostBridge.h"
#include "desktop/HostRecord.h"
#include "support/FrameLoop.h"
#include "support/LoopbackServer.h"
#include "tests/core/support/Frames.h"

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using test_support::waitUntil;

constexpr double kWait = 5.0;

// A server that records what each accepted connection receives and can send to it or close it.
// Its io thread owns the sockets; the test reaches them only by posting to it.
class FakeServer {
 public:
  FakeServer() {
    server_.start([this](tcp::socket socket) {
      auto connection = std::make_shared<Connection>(std::move(socket));
      {
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.push_back(connection);
      }
      read(connection);
    });
  }
  ~FakeServer() {
    server_.stop();
    // The io thread has ended: close the sockets here, while their io_context still exists.
    for (const auto& connection : connections_) {
      boost::system::error_code ignored;
      connection->socket.close(ignored);
    }
    connections_.clear();
  }

  [[nodiscard]] int port() const { return server_.port(); }
  [[nodiscard]] std::size_t accepted() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_.size();
  }
  /// Waits until `count` connections have been accepted (the client may learn of its connect
  /// before the server's accept has run).
  [[nodiscard]] bool waitAccepted(std::size_t count) const {
    return waitUntil([this, count] { return accepted() >= count; }, kWait);
  }
  [[nodiscard]] std::string received(std::size_t index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return index < connections_.size() ? connections_[index]->received : std::string();
  }
  [[nodiscard]] bool closedByPeer(std::size_t index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return index < connections_.size() && connections_[index]->peerClosed;
  }
  void send(std::size_t index, std::string bytes) {
    auto connection = at(index);
    asio::post(server_.io(), [connection, data = std::make_shared<std::string>(std::move(bytes))] {
      asio::async_write(connection->socket, asio::buffer(*data),
                        [data](boost::system::error_code, std::size_t) {});
    });
  }
  void close(std::size_t index) {
    auto connection = at(index);
    asio::post(server_.io(), [connection] {
      boost::system::error_code ignored;
      connection->socket.shutdown(tcp::socket::shutdown_both, ignored);
      connection->socket.close(ignored);
    });
  }

 private:
  struct Connection {
    explicit Connection(tcp::socket s) : socket(std::move(s)) {}
    tcp::socket socket;
    std::array<char, 4096> buffer{};
    std::string received;  // guarded by the server's mutex
    bool peerClosed = false;
  };

  std::shared_ptr<Connection> at(std::size_t index) {
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_.at(index);
  }

  void read(const std::shared_ptr<Connection>& connection) {
    connection->socket.async_read_some(
        asio::buffer(connection->buffer),
        [this, connection](boost::system::error_code error, std::size_t size) {
          std::lock_guard<std::mutex> lock(mutex_);
          if (error) {
            connection->peerClosed = error == asio::error::eof;
            return;
          }
          connection->received.append(connection->buffer.data(), size);
          asio::post(server_.io(), [this, connection] { read(connection); });
        });
  }

  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Connection>> connections_;
  test_support::LoopbackServer server_;  // last: stopped first, before what its handlers use
};

// The kinds of the events queued so far, taken out of the queue: "local 0", "master 32 count=3".
std::vector<std::string> takeEvents() {
  std::vector<std::string> kinds;
  while (GameEvent* event = EventManager::sharedEventManager()->out()) {
    if (event->getGameEventType() == kEventLocal) {
      const GameMessage& message = *event->getGameMessage();
      kinds.push_back("local " + std::to_string(message.getMessageType()) +
                      (message.getMessageBody().empty() ? "" : " " + message.getMessageBody()));
    } else if (event->getGameEventType() == kEventMaster) {
      kinds.push_back("master " + std::to_string(event->getMasterMessage()->messagetype()) +
                      " count=" + std::to_string(event->getMasterMessage()->fuliresult().count()));
    } else {
      kinds.push_back("room " + std::to_string(event->getRoomMessage()->messagetype()));
    }
    delete event;
  }
  return kinds;
}

bool queued(std::size_t count) {
  return waitUntil([count] { return EventManager::sharedEventManager()->size() >= count; }, kWait);
}

std::string fuliFrame(int count) {
  protocol::MMessageWrapper envelope;
  envelope.set_messagetype(protocol::MMessageWrapper_MMessageType_MFuliResult);
  envelope.mutable_fuliresult()->set_userid(7);
  envelope.mutable_fuliresult()->set_count(count);
  return testing_support::frame(envelope);
}

void send(AsioHostBridge& bridge, const std::string& frame, bool room = false) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(frame.data());
  if (room) {
    bridge.sendRoom(bytes, frame.size());
  } else {
    bridge.sendMaster(bytes, frame.size());
  }
}

// A port on 127.0.0.1 where nothing listens: bound by the OS, then released.
int closedPort() {
  asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  const int port = acceptor.local_endpoint().port();
  acceptor.close();
  return port;
}

const std::string kLocal = "local ";
const std::string kConnected = kLocal + std::to_string(kMsgMasterConnected);
const std::string kDisconnected = kLocal + std::to_string(kMsgMasterDisconnected);
const std::string kConnectFailed = kLocal + std::to_string(kMsgMasterConnectFailed);
// The payment cancel the bridge posts to its network thread: a marker that everything the
// thread did before it has been reported.
const std::string kSentinel = kLocal + std::to_string(kMsgRemoveChargeLoading);

class AsioHostBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostDeliveryGate::open();
    NetworkManager::purgeNetworkManager();
    EventManager::sharedEventManager()->clear();
  }
  void TearDown() override {
    if (bridge_) bridge_->stop();
    EventManager::sharedEventManager()->clear();
    NetworkManager::purgeNetworkManager();
  }

  AsioHostBridge& bridge(SAsioHostSettings settings = {}) {
    bridge_ = std::make_unique<AsioHostBridge>(std::move(settings), record_);
    bridge_->start();
    return *bridge_;
  }
  // Opens the lobby connection to `server` (its `nth`) and waits until both ends know it.
  bool openLobby(AsioHostBridge& host, FakeServer& server, std::size_t nth = 1) {
    host.connectMaster("127.0.0.1", server.port());
    return queued(nth) && server.waitAccepted(nth);
  }
  // Everything the network thread did so far has reached the queue once this returns.
  std::vector<std::string> eventsAfterSentinel() {
    (void)bridge_->callLocalString("pay", "pay order0001");
    std::vector<std::string> events;
    EXPECT_TRUE(waitUntil(
        [&events] {
          for (const std::string& e : takeEvents()) events.push_back(e);
          return !events.empty() && events.back() == kSentinel;
        },
        kWait));
    if (!events.empty() && events.back() == kSentinel) events.pop_back();
    return events;
  }

  std::shared_ptr<HostRecord> record_ = std::make_shared<HostRecord>();
  std::unique_ptr<AsioHostBridge> bridge_;
};

TEST_F(AsioHostBridgeTest, ConnectsToTheLobbyGivenByTheHostAndWritesFramesInOrder) {
  FakeServer server;
  AsioHostBridge& host = bridge({"127.0.0.1", server.port()});
  // The core asks for its built-in address; the host's setting decides where the socket goes.
  host.connectMaster("lobby.invalid", 3411);
  // Sent while the connection is still opening: they wait and go out in order.
  const std::string frames = fuliFrame(1) + fuliFrame(2) + fuliFrame(3);
  send(host, fuliFrame(1));
  send(host, fuliFrame(2));
  send(host, fuliFrame(3));

  ASSERT_TRUE(queued(1));
  EXPECT_EQ(takeEvents(), std::vector<std::string>{kConnected});
  ASSERT_TRUE(waitUntil([&] { return server.received(0).size() >= frames.size(); }, kWait));
  EXPECT_EQ(server.received(0), frames);
  EXPECT_EQ(server.accepted(), 1u);
  EXPECT_GE(record_->find("connect master lobby.invalid:3411 -> 127.0.0.1:" +
                          std::to_string(server.port())),
            0);
  EXPECT_GE(record_->find("send master MFuliResult"), 0);
}

TEST_F(AsioHostBridgeTest, AFrameArrivingInPiecesIsQueuedOnceWhenItsLastByteArrives) {
  FakeServer server;
  AsioHostBridge& host = bridge();
  ASSERT_TRUE(openLobby(host, server));
  ASSERT_EQ(takeEvents(), std::vector<std::string>{kConnected});

  // Split inside the size prefix's neighbourhood and inside the body; each piece is known to
  // have reached the core (its unfinished frame grew) before the next is sent.
  const std::string frame = fuliFrame(3);
  const std::size_t cuts[] = {1, frame.size() / 2, frame.size()};
  std::size_t sent = 0;
  NetworkManager* net = NetworkManager::sharedNetworkManager();
  for (std::size_t cut : cuts) {
    server.send(0, frame.substr(sent, cut - sent));
    sent = cut;
    if (sent < frame.size()) {
      ASSERT_TRUE(waitUntil([&] { return net->getMasterPendingSize() == sent; }, kWait))
          << "piece ending at " << sent;
      EXPECT_EQ(EventManager::sharedEventManager()->size(), 0u);
    }
  }
  ASSERT_TRUE(queued(1));
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"master 32 count=3"});
  EXPECT_EQ(net->getMasterPendingSize(), 0u);
  EXPECT_GE(record_->find("recv master MFuliResult"), 0);
}

TEST_F(AsioHostBridgeTest, ALobbyClosedByTheServerIsReportedLostOnce) {
  FakeServer server;
  AsioHostBridge& host = bridge();
  ASSERT_TRUE(openLobby(host, server));
  server.close(0);
  ASSERT_TRUE(queued(2));
  EXPECT_EQ(eventsAfterSentinel(), (std::vector<std::string>{kConnected, kDisconnected}));
  EXPECT_GE(record_->find("master lost: closed by the peer"), 0);
  // Nothing is written on a lost connection.
  send(host, fuliFrame(1));
  EXPECT_TRUE(waitUntil([&] { return record_->find("dropped: not connected") >= 0; }, kWait));
}

TEST_F(AsioHostBridgeTest, ASecondLobbyConnectClosesTheFirstWithoutALossReport) {
  FakeServer server;
  AsioHostBridge& host = bridge();
  ASSERT_TRUE(openLobby(host, server));
  host.connectMaster("127.0.0.1", server.port());
  ASSERT_TRUE(waitUntil([&] { return server.accepted() == 2 && server.closedByPeer(0); }, kWait));
  ASSERT_TRUE(queued(2));
  EXPECT_EQ(eventsAfterSentinel(), (std::vector<std::string>{kConnected, kConnected}));
  // The new connection is the one in use.
  send(host, fuliFrame(5));
  ASSERT_TRUE(waitUntil([&] { return server.received(1) == fuliFrame(5); }, kWait));
  EXPECT_EQ(server.received(0), "");
}

TEST_F(AsioHostBridgeTest, DisconnectMasterClosesWithoutAReport) {
  FakeServer server;
  AsioHostBridge& host = bridge();
  ASSERT_TRUE(openLobby(host, server));
  host.disconnectMaster();
  ASSERT_TRUE(waitUntil([&] { return server.closedByPeer(0); }, kWait));
  EXPECT_EQ(eventsAfterSentinel(), std::vector<std::string>{kConnected});
}

TEST_F(AsioHostBridgeTest, ALobbyWhereNothingListensIsReportedAsAFailedConnect) {
  AsioHostBridge& host = bridge();
  host.connectMaster("127.0.0.1", closedPort());
  ASSERT_TRUE(queued(1));
  EXPECT_EQ(eventsAfterSentinel(), std::vector<std::string>{kConnectFailed});
  EXPECT_GE(record_->find("master connect failed"), 0);
}

TEST_F(AsioHostBridgeTest, TheTableConnectionReportsItsCloseAndItsLossApart) {
  FakeServer server;
  AsioHostBridge& host = bridge();
  const std::string roomConnected = kLocal + std::to_string(kMsgRoomConnected);
  const std::string roomClosed = kLocal + std::to_string(kMsgRoomDisconnected);

  host.connectRoom("127.0.0.1", server.port());
  ASSERT_TRUE(queued(1));
  host.disconnectRoom();  // asked by the core: flagged
  ASSERT_TRUE(queued(2));
  host.connectRoom("127.0.0.1", server.port());
  ASSERT_TRUE(queued(3));
  ASSERT_TRUE(server.waitAccepted(2));
  server.close(1);  // lost: not flagged
  ASSERT_TRUE(queued(4));
  host.disconnectRoom();  // nothing open: nothing to report
  EXPECT_EQ(eventsAfterSentinel(), (std::vector<std::string>{roomConnected, roomClosed + " true",
                                                             roomConnected, roomClosed}));
}

TEST_F(AsioHostBridgeTest, APaymentIsCancelledAfterTheCommandReturns) {
  AsioHostBridge& host = bridge();
  EXPECT_EQ(host.callLocalString("pay", "pay order12345"), "");
  EXPECT_EQ(host.callLocalString("weixin", "checkInstalled"), "false");
  ASSERT_TRUE(queued(1));
  EXPECT_EQ(takeEvents(), std::vector<std::string>{kSentinel});
  EXPECT_GE(record_->find("command pay pay order12345 -> \"\" (payment cancelled)"), 0);
  EXPECT_GE(record_->find("command weixin checkInstalled -> \"false\" (not installed)"), 0);
}

}  // namespace
