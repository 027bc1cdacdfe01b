// The rooms' listeners and the clients they accept.
#include "devserver/table/TableServer.h"

#include "devserver/ServerLog.h"
#include "devserver/lobby/RoomCatalog.h"
#include "devserver/table/TableRoom.h"
#include "devserver/table/TableSession.h"
#include "devserver/table/TableSettings.h"

#include <random>

namespace devserver {

static_assert(kRoomCount == kTableRoomCount, "every room of the catalogue has a table port");

namespace {

uint64_t chooseSeed(const TableSettings& settings) {
  // Tests whether a seed was given, not its value, so a seed of 0 is used as it is.
  if (settings.seed) return *settings.seed;
  std::random_device device;
  // One draw supplies the upper 32 bits and another the lower. The widening must come before the
  // shift, as a 32-bit value cannot be shifted by 32.
  return (uint64_t{device()} << 32) ^ device();
}

}  // namespace

TableServer::TableServer(boost::asio::io_context& io, ServerLog& log, Store& store,
                         const OnlineUsers& users, const TableSettings& settings,
                         std::size_t maxFrameBytes)
    : log_(log),
      maxFrameBytes_(maxFrameBytes),
      services_{log, store, users, settings, io, *this, chooseSeed(settings)} {
  for (int roomId = 1; roomId <= kTableRoomCount; ++roomId) {
    // Room N lives at index N - 1, here and in every lookup by room id.
    Room& room = rooms_[static_cast<std::size_t>(roomId - 1)];
    room.listener = std::make_unique<Listener>(io, "table room " + std::to_string(roomId), log);
    // The catalogue must know every id from 1 to kTableRoomCount, since the result is dereferenced
    // directly. The room keeps a reference to `services_`, which is declared before `rooms_` and
    // so is destroyed after it.
    room.tables = std::make_unique<TableRoom>(services_, *findRoomOrNull(roomId));
  }
  log_.write("table: dealing from seed " + std::to_string(services_.seed) +
             (settings.seed ? "" : " (random; --seed replays it)"));
}

// Defined here because destroying the rooms' unique pointers needs the full TableRoom type, which
// the header only declares.
TableServer::~TableServer() = default;

bool TableServer::bind(uint16_t basePort) {
  // The last room's port must still fit in 16 bits. With eight rooms the highest base is 65528,
  // which gives room 8 port 65535; beyond that the sum would wrap round to 0.
  if (basePort != 0 && basePort > 65535 - (kTableRoomCount - 1)) {
    log_.write("table: base port " + std::to_string(basePort) + " leaves no room for " +
               std::to_string(kTableRoomCount) + " rooms");
    return false;
  }
  for (int index = 0; index < kTableRoomCount; ++index) {
    const uint16_t port = basePort == 0 ? 0 : static_cast<uint16_t>(basePort + index);
    // Stops at the first failure; ports bound before it are not released here.
    if (!rooms_[static_cast<std::size_t>(index)].listener->bind(port)) return false;
  }
  return true;
}

void TableServer::start() {
  for (Room& room : rooms_) {
    // Refers to the room object itself, not to the loop variable, so the callback can use it long
    // after the loop has ended.
    TableRoom& tables = *room.tables;
    room.listener->start([this, &tables](boost::asio::ip::tcp::socket socket) {
      // The number is taken first because the session's closing callback needs it to remove the
      // right entry. Capturing the number instead of the session keeps the session from owning
      // itself.
      const uint64_t number = clients_.nextNumber();
      auto session =
          std::make_shared<TableSession>(std::move(socket), number, tables, maxFrameBytes_, log_,
                                         [this, number] { clients_.remove(number); });
      clients_.admit(number, session, log_);
    });
  }
}

void TableServer::stop() {
  // The listeners stop first, so no client is accepted after the set has been closed.
  for (Room& room : rooms_) room.listener->stop();
  clients_.closeAll("server stopping");
}

uint16_t TableServer::port(int roomId) const {
  if (roomId < 1 || roomId > kTableRoomCount) return 0;
  return rooms_[static_cast<std::size_t>(roomId - 1)].listener->port();
}

std::array<uint16_t, kTableRoomCount> TableServer::ports() const {
  std::array<uint16_t, kTableRoomCount> ports{};
  for (int roomId = 1; roomId <= kTableRoomCount; ++roomId) {
    ports[static_cast<std::size_t>(roomId - 1)] = port(roomId);
  }
  return ports;
}

int TableServer::seatedPlayers(int roomId) const {
  if (roomId < 1 || roomId > kTableRoomCount) return 0;
  return rooms_[static_cast<std::size_t>(roomId - 1)].tables->seatedPlayers();
}

int TableServer::findPlayerRoom(int64_t userId) const {
  for (const Room& room : rooms_) {
    if (room.tables->hasPlayer(userId)) return room.tables->id();
  }
  return 0;
}

}  // namespace devserver
