// Connections, framing and reassembly.
#include "core/NetworkManager.h"

#include <memory>
#include <vector>

#include "MasterMessage.pb.h"
#include "RoomMessage.pb.h"
#include "core/EventManager.h"
#include "core/GameConfig.h"
#include "core/GameEvent.h"
#include "core/GameMessage.h"
#include "core/HostBridge.h"
#include "core/URL.h"
#include "engine/base/Log.h"
#include "platform/analytics/MtaServiceCC.h"
#include "protocol/FrameWriter.h"
#include "zvk/StringUtil.h"

namespace {

constexpr int kMinPort = 1;
constexpr int kMaxPort = 65535;

// True until the first access after start-up or a purge, which logs the fresh manager's creation.
std::atomic<bool> g_bFresh{true};

const char* connectionName(bool room) {
  return room ? "Room" : "Master";
}

// The events one receive call has parsed, queued once the stream's lock is released. Per
// thread and reused, since a fresh list per chunk costs allocations that showed in the
// reassembly benchmark; reached only when a frame completes, so byte-sized chunks skip it.
std::vector<GameEvent*>& parsedEvents() {
  thread_local std::vector<GameEvent*> events;
  return events;
}

// Parses one frame's envelope into a new event, or null when it does not parse or misses a
// required field. Partial parsing plus our own completeness check keeps the runtime from
// writing its own error line for every bad frame.
template <typename Envelope>
std::unique_ptr<GameEvent> parseEnvelope(const unsigned char* bytes, std::size_t size) {
  auto envelope = std::make_unique<Envelope>();
  if (!envelope->ParsePartialFromArray(bytes, static_cast<int>(size)) ||
      !envelope->IsInitialized()) {
    return nullptr;
  }
  return std::make_unique<GameEvent>(envelope.release());
}

template <typename Envelope, typename Send>
void sendEnvelope(Envelope* raw, const char* what, Send send) {
  std::unique_ptr<Envelope> envelope(raw);  // deleted on every path
  if (!envelope) {
    engine::log("%s refused a null envelope", what);
    return;
  }
  std::vector<unsigned char> frame = protocol::buildFrame(*envelope);
  if (frame.empty()) {
    engine::log("%s refused an envelope too large to frame", what);
    return;
  }
  if (std::shared_ptr<HostBridge> host = getHostBridge()) send(*host, frame);
}

}  // namespace

NetworkManager& NetworkManager::instance() {
  static NetworkManager* manager = new NetworkManager();  // never destroyed: host threads may
  return *manager;                                        // deliver bytes until the process ends
}

NetworkManager* NetworkManager::sharedNetworkManager() {
  NetworkManager& manager = instance();
  if (g_bFresh.load(std::memory_order_acquire) && g_bFresh.exchange(false))
    engine::log("Network Manager Init");
  return &manager;
}

void NetworkManager::purgeNetworkManager() {
  engine::log("Network Manager Destroy");
  NetworkManager& manager = instance();
  manager.dropMasterPending();
  manager.dropRoomPending();
  manager.m_iMaxFrameSize.store(kDefaultMaxFrameSize, std::memory_order_relaxed);
  g_bFresh.store(true, std::memory_order_release);
}

void NetworkManager::release() {}

void NetworkManager::connectMaster() {
  const std::string host = GameConfig::g_sMasterServerIp;
  const int port = GameConfig::g_iMasterServerPort;
  engine::log("connect master %s %d", host.c_str(), port);
  dropMasterPending();
  if (std::shared_ptr<HostBridge> bridge = getHostBridge()) bridge->connectMaster(host, port);
  Tencent::MtaServiceCC::trackCustomBeginKVEvent("connectMaster",
                                                 {{"address", host + ":" + std::to_string(port)}});
}

void NetworkManager::quitMaster() {}

void NetworkManager::connectRoom(const std::string& address) {
  Tencent::MtaServiceCC::trackCustomBeginKVEvent("connectRoom", {{"address", address}});
  engine::log("connectRoom %s", address.c_str());
  dropRoomPending();

  int port = 0;
  std::string host;
  const bool socketAddress = zvk::StringUtil::startWidth(address, "socket");
  if (socketAddress) {
    const URL url(address.c_str());
    host = url.getHost();
    port = zvk::StringUtil::stringToInt(url.getPort());
  }
  openRoom(host, socketAddress ? port : 0, "need a \"socket\" address with a port in 1..65535");
}

void NetworkManager::connectRoom(int roomNumber) {
  const SRoominfo* room = m_fRoomLookup ? m_fRoomLookup(roomNumber) : nullptr;
  if (room == nullptr) {
    openRoom("", 0, "no room lookup is installed");
    return;
  }
  const std::string host = room->roomip;  // copied: the record goes with the next room list
  const int port = room->roomport;
  Tencent::MtaServiceCC::trackCustomBeginKVEvent("connectRoom",
                                                 {{"address", host + ":" + std::to_string(port)}});
  engine::log("connectRoom %d %s %d", room->roomid, host.c_str(), port);
  dropRoomPending();
  openRoom(host, port, "the room has no port in 1..65535 (room list not received yet?)");
}

void NetworkManager::openRoom(const std::string& host, int port, const char* refusal) {
  if (port < kMinPort || port > kMaxPort) {
    // Report the failure so the table scene does not wait for a connection never asked for.
    engine::log("connectRoom refused: %s", refusal);
    EventManager::sharedEventManager()->in(new GameEvent(new GameMessage(kMsgRoomConnectFailed)));
    return;
  }
  engine::log("connectRoom native %s %d", host.c_str(), port);
  if (std::shared_ptr<HostBridge> bridge = getHostBridge()) bridge->connectRoom(host, port);
}

void NetworkManager::quitRoom() {
  if (std::shared_ptr<HostBridge> bridge = getHostBridge()) bridge->disconnectRoom();
}

void NetworkManager::sendMaster(protocol::MMessageWrapper* envelope) {
  sendEnvelope(envelope, "sendMaster",
               [](HostBridge& host, const std::vector<unsigned char>& frame) {
                 host.sendMaster(frame.data(), frame.size());
               });
}

void NetworkManager::sendRoom(protocol::RMessageWrapper* envelope) {
  sendEnvelope(envelope, "sendRoom", [](HostBridge& host, const std::vector<unsigned char>& frame) {
    host.sendRoom(frame.data(), frame.size());
  });
}

void NetworkManager::recvMaster(const void* bytes, unsigned length) {
  receive(EConnection::kMaster, static_cast<const unsigned char*>(bytes), length);
}

void NetworkManager::recvRoom(const void* bytes, unsigned length) {
  receive(EConnection::kRoom, static_cast<const unsigned char*>(bytes), length);
}

void NetworkManager::receive(EConnection connection, const unsigned char* bytes,
                             std::size_t length) {
  const bool room = connection == EConnection::kRoom;
  if (length == 0) return;
  if (bytes == nullptr) {
    engine::log("recv%s refused a null chunk of %zu bytes", connectionName(room), length);
    return;
  }

  // Parsed events are queued after the stream's lock is released, so no other lock is ever
  // held while the queue's is taken; the host is called unlocked too, since it may report the
  // close at once, which takes this stream's lock again.
  std::vector<GameEvent*>* events = nullptr;
  FrameReader::Result result;
  {
    Stream& s = stream(connection);
    std::lock_guard<std::mutex> lock(s.m_mMutex);
    if (s.m_bDiscarding) return;
    result = s.m_oReader.feed(
        bytes, length, getMaxFrameSize(), [&](const unsigned char* envelope, std::size_t size) {
          std::unique_ptr<GameEvent> event =
              room ? parseEnvelope<protocol::RMessageWrapper>(envelope, size)
                   : parseEnvelope<protocol::MMessageWrapper>(envelope, size);
          if (event) {
            if (events == nullptr) {
              events = &parsedEvents();
              events->clear();
            }
            events->push_back(event.release());
          } else {
            engine::log(room ? "Room message phrase fail" : "Master message phrase fail");
          }
        });
    // After a framing error the stream is untrusted: the next bytes may be the dropped frame's
    // body, whose contents would read as frames. Every byte is ignored until the connection is
    // asked for again or reported lost.
    if (result.status != FrameReader::EStatus::kOk) s.m_bDiscarding = true;
  }

  if (events != nullptr) EventManager::sharedEventManager()->in(*events);

  if (result.status == FrameReader::EStatus::kOk) return;
  const char* consequence = room ? "closing the table connection" : "closing the lobby connection";
  if (result.status == FrameReader::EStatus::kPrefixTooLong) {
    engine::log("%s frame size prefix does not end within %zu bytes; dropped %zu bytes, %s",
                connectionName(room), FrameReader::kMaxPrefixBytes, result.droppedBytes,
                consequence);
  } else {
    engine::log("%s frame of %zu bytes exceeds the %u-byte limit; dropped %zu bytes, %s",
                connectionName(room), result.announcedSize, getMaxFrameSize(), result.droppedBytes,
                consequence);
  }
  if (room) {
    quitRoom();
    return;
  }
  // The lobby connection has no close of its own in the core: report the loss here, so the
  // lobby scene takes its disconnect path, and ask the host to close where it can.
  EventManager::sharedEventManager()->in(new GameEvent(new GameMessage(kMsgMasterDisconnected)));
  if (std::shared_ptr<HostBridge> host = getHostBridge()) host->disconnectMaster();
}

void NetworkManager::dropPending(Stream& s) {
  std::lock_guard<std::mutex> lock(s.m_mMutex);
  s.m_oReader.clear();
  s.m_bDiscarding = false;
}

void NetworkManager::dropMasterPending() {
  dropPending(m_oMaster);
}

void NetworkManager::dropRoomPending() {
  dropPending(m_oRoom);
}

void NetworkManager::setMaxFrameSize(unsigned bytes) {
  if (bytes < 1 || bytes > FrameReader::kMaxPrefixValue) {
    engine::log("setMaxFrameSize refused %u: the limit must lie in 1..%zu bytes", bytes,
                FrameReader::kMaxPrefixValue);
    return;
  }
  m_iMaxFrameSize.store(bytes, std::memory_order_relaxed);
}

std::size_t NetworkManager::getMasterPendingSize() const {
  std::lock_guard<std::mutex> lock(m_oMaster.m_mMutex);
  return m_oMaster.m_oReader.getPendingSize();
}

std::size_t NetworkManager::getRoomPendingSize() const {
  std::lock_guard<std::mutex> lock(m_oRoom.m_mMutex);
  return m_oRoom.m_oReader.getPendingSize();
}

int NetworkManager::computeRawVarint32Size(int value) {
  return protocol::computeRawVarint32Size(value);
}
