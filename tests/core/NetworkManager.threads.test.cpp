// NetworkManager across threads: receives on host threads against resets, sends and bridge
// swaps from the engine thread. Also runs under the thread sanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/core/support/NetworkFixture.h"

namespace {

using testing_support::frame;
using testing_support::masterFuli;
using testing_support::roomChupai;
using Lines = std::vector<std::string>;

class NetworkManagerThreadsTest : public testing_support::NetworkFixture {};

TEST_F(NetworkManagerThreadsTest, BothConnectionsFedInParallelKeepTheirOwnOrder) {
  constexpr int kFrames = 300;
  std::string room, master;
  for (int i = 0; i < kFrames; ++i) {
    room += frame(roomChupai(i));
    master += frame(masterFuli(i));
  }
  // Chunk sizes cycle through 1..13 bytes so frames split everywhere.
  auto feed = [](const std::string& stream, auto recv) {
    std::size_t pos = 0, step = 1;
    while (pos < stream.size()) {
      const std::size_t n = std::min(step, stream.size() - pos);
      recv(stream.data() + pos, static_cast<unsigned>(n));
      pos += n;
      step = step % 13 + 1;
    }
  };
  std::thread roomHost([&] {
    feed(room,
         [](const char* b, unsigned n) { NetworkManager::sharedNetworkManager()->recvRoom(b, n); });
  });
  std::thread masterHost([&] {
    feed(master, [](const char* b, unsigned n) {
      NetworkManager::sharedNetworkManager()->recvMaster(b, n);
    });
  });
  roomHost.join();
  masterHost.join();

  int nextRoom = 0, nextMaster = 0;
  for (const std::string& line : drain()) {
    if (line.rfind("room", 0) == 0) {
      EXPECT_EQ(line, "room 25 seat=" + std::to_string(nextRoom++));
    } else {
      EXPECT_EQ(line, "master 32 count=" + std::to_string(nextMaster++));
    }
  }
  EXPECT_EQ(nextRoom, kFrames);
  EXPECT_EQ(nextMaster, kFrames);
  EXPECT_TRUE(m_log->getLines().empty());
}

TEST_F(NetworkManagerThreadsTest, ResetsFromTheEngineThreadAreSafeAgainstAReceiveInProgress) {
  const std::string wire = frame(roomChupai(1));
  std::atomic<bool> stop{false};
  std::thread host([&] {
    // One-byte chunks keep a frame pending most of the time.
    while (!stop.load()) {
      for (char c : wire) NetworkManager::sharedNetworkManager()->recvRoom(&c, 1);
    }
  });
  for (int i = 0; i < 2000; ++i) {
    NetworkManager::sharedNetworkManager()->dropRoomPending();
    (void)NetworkManager::sharedNetworkManager()->getRoomPendingSize();
  }
  stop.store(true);
  host.join();
  // A reset in mid-frame makes the following bytes a new stream, so frames may be lost or fail
  // to parse; what is queued is still a complete table envelope.
  while (GameEvent* event = EventManager::sharedEventManager()->out()) {
    EXPECT_EQ(event->getGameEventType(), kEventRoom);
    EXPECT_TRUE(event->getRoomMessage()->IsInitialized());
    delete event;
  }
  NetworkManager::sharedNetworkManager()->dropRoomPending();
  recvRoom(wire);
  EXPECT_EQ(drain(), Lines{"room 25 seat=1"});
}

TEST_F(NetworkManagerThreadsTest, SendsFromTwoThreadsAndABridgeSwapAreSafe) {
  constexpr int kSends = 500;
  auto other = std::make_shared<testing_support::RecordingHostBridge>();
  std::thread host([&] {
    for (int i = 0; i < kSends; ++i)
      NetworkManager::sharedNetworkManager()->sendMaster(
          new protocol::MMessageWrapper(masterFuli(i)));
  });
  for (int i = 0; i < kSends; ++i) {
    NetworkManager::sharedNetworkManager()->sendRoom(new protocol::RMessageWrapper(roomChupai(i)));
    if (i == kSends / 2) setHostBridge(other);
  }
  host.join();
  const std::size_t masterFrames =
      m_bridge->getMasterFrames().size() + other->getMasterFrames().size();
  const std::size_t roomFrames = m_bridge->getRoomFrames().size() + other->getRoomFrames().size();
  EXPECT_EQ(masterFrames,
            static_cast<std::size_t>(kSends));  // each frame reached exactly one bridge
  EXPECT_EQ(roomFrames, static_cast<std::size_t>(kSends));
}

}  // namespace
