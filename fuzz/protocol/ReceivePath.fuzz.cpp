// Feeds arbitrary chunk sequences to both connections' receive paths, with resets and connect
// requests in between. Checks that nothing crashes, that every queued event is a complete
// envelope of its own connection, that pending bytes stay within the frame limit, and that
// the table stream split into the fuzzed chunks yields the same frames as the stream fed whole.
//
// Input: two bytes choose the frame limit (1..65536 bytes); then operations, each one byte:
// low three bits 0-2 a lobby chunk, 3-5 a table chunk (its length in the next byte, its bytes
// after it), 6 a lobby reset, 7 a table reset (bit 3 picks a connect request over a plain drop,
// bit 4 a good table address over one refused).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "MasterMessage.pb.h"
#include "RoomMessage.pb.h"
#include "core/EventManager.h"
#include "protocol/FrameReader.h"
#include "core/GameEvent.h"
#include "core/HostBridge.h"
#include "core/NetworkManager.h"
#include "engine/base/Log.h"
#include "platform/analytics/MtaServiceCC.h"

namespace {

// Counts calls only, so the recording cannot grow over a long fuzz run.
class CountingHost : public HostBridge {
 public:
  void connectMaster(const std::string&, int) override {}
  void connectRoom(const std::string&, int) override {}
  void disconnectRoom() override {}
  void sendMaster(const unsigned char*, std::size_t) override {}
  void sendRoom(const unsigned char*, std::size_t) override {}
  std::string callLocalString(const std::string&, const std::string&) override { return {}; }
};

void check(bool condition) {
  if (!condition) std::abort();
}

std::vector<std::string> framesOf(FrameReader& reader, const std::vector<std::string>& chunks,
                                  std::size_t limit, bool* failed) {
  std::vector<std::string> frames;
  for (const std::string& chunk : chunks) {
    FrameReader::Result result =
        reader.feed(reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size(), limit,
                    [&](const unsigned char* bytes, std::size_t size) {
                      frames.emplace_back(reinterpret_cast<const char*>(bytes), size);
                    });
    if (result.status != FrameReader::EStatus::kOk) *failed = true;
  }
  return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool initialised = [] {
    engine::setLogSink([](const std::string&) {});
    setHostBridge(std::make_shared<CountingHost>());
    return true;
  }();
  (void)initialised;
  if (size < 2) return 0;

  NetworkManager* net = NetworkManager::sharedNetworkManager();
  const unsigned limit = 1u + (static_cast<unsigned>(data[0]) << 8 | data[1]);
  net->setMaxFrameSize(limit);

  std::vector<std::string> roomChunks;
  bool roomReset = false;
  std::size_t pos = 2;
  while (pos < size) {
    const std::uint8_t op = data[pos++];
    const int kind = op & 7;
    if (kind <= 5) {
      if (pos >= size) break;
      std::size_t length = data[pos++];
      if (length > size - pos) length = size - pos;
      const std::uint8_t* chunk = data + pos;
      pos += length;
      if (kind <= 2) {
        net->recvMaster(chunk, static_cast<unsigned>(length));
      } else {
        net->recvRoom(chunk, static_cast<unsigned>(length));
        roomChunks.emplace_back(reinterpret_cast<const char*>(chunk), length);
      }
    } else if (kind == 6) {
      if (op & 8)
        net->connectMaster();
      else
        net->dropMasterPending();
    } else {
      if ((op & 8) == 0) {
        net->dropRoomPending();
      } else {
        net->connectRoom((op & 16) ? "socket://table:4000" : "socket://table:0");
      }
      roomReset = true;
    }
    check(net->getMasterPendingSize() <= limit + FrameReader::kMaxPrefixBytes);
    check(net->getRoomPendingSize() <= limit + FrameReader::kMaxPrefixBytes);
  }

  EventManager* queue = EventManager::sharedEventManager();
  while (GameEvent* event = queue->out()) {
    switch (event->getGameEventType()) {
      case kEventMaster:
        check(event->getMasterMessage()->IsInitialized());
        break;
      case kEventRoom:
        check(event->getRoomMessage()->IsInitialized());
        break;
      case kEventLocal:
        // A table connect refused, or the loss the core reports after a lobby framing error.
        check(event->getGameMessage()->getMessageType() == kMsgRoomConnectFailed ||
              event->getGameMessage()->getMessageType() == kMsgMasterDisconnected);
        break;
    }
    delete event;
  }

  // Any split of a stream without framing errors or resets gives the frames of the whole.
  if (!roomReset && !roomChunks.empty()) {
    FrameReader chunked, whole;
    bool chunkedFailed = false, wholeFailed = false;
    const std::vector<std::string> a = framesOf(chunked, roomChunks, limit, &chunkedFailed);
    std::string all;
    for (const std::string& chunk : roomChunks) all += chunk;
    const std::vector<std::string> b = framesOf(whole, {all}, limit, &wholeFailed);
    if (!chunkedFailed) {
      check(!wholeFailed);
      check(a == b);
      check(chunked.getPendingSize() == whole.getPendingSize());
    }
  }

  // Each input starts from a fresh manager, and leaves no recording behind: memory kept across
  // inputs would make the fuzzer suspect a leak and scan the heap after every one.
  NetworkManager::purgeNetworkManager();
  Tencent::MtaServiceCC::clearRecordedCalls();
  return 0;
}
