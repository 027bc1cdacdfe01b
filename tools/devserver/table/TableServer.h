// The table server: one port per room (the room list and the room-address lookup name it, since
// REnterRequest names no room), each accepting table clients for that room's tables. Classic
// rooms 1 to 4 seat players, fill empty seats with bots and play hands; the wildcard rooms 5 to
// 8 listen but refuse to seat (ROOMERROR, logged) until the wildcard table exists. Network
// thread only.
#pragma once

#include "devserver/ListeningLine.h"
#include "devserver/net/ConnectionSet.h"
#include "devserver/net/Listener.h"
#include "devserver/table/TableServices.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace devserver {

class OnlineUsers;
class ServerLog;
class Store;
class TableRoom;
struct TableSettings;

class TableServer {
 public:
  /// The host every table address names.
  static constexpr const char* kHost = "127.0.0.1";

  /// `maxFrameBytes` is the largest table envelope read. The seed is settings.seed, or a random
  /// one (logged, so a run can be replayed).
  TableServer(boost::asio::io_context& io, ServerLog& log, Store& store, const OnlineUsers& users,
              const TableSettings& settings, std::size_t maxFrameBytes);
  TableServer(const TableServer&) = delete;
  TableServer& operator=(const TableServer&) = delete;
  ~TableServer();

  /// Binds room N's port on 127.0.0.1: `basePort` + N - 1, or one the OS picks for each room
  /// when `basePort` is 0; false, logged, when any cannot be had.
  bool bind(uint16_t basePort);
  void start();
  /// Stops accepting and closes every client.
  void stop();

  /// Room `roomId`'s port (0 for no such room or before bind()).
  [[nodiscard]] uint16_t port(int roomId) const;
  /// Every room's port, room N at index N - 1.
  [[nodiscard]] std::array<uint16_t, kTableRoomCount> ports() const;
  /// Players seated in `roomId` now (bots not counted).
  [[nodiscard]] int seatedPlayers(int roomId) const;
  /// The room where `userId` holds a seat, 0 when none.
  [[nodiscard]] int findPlayerRoom(int64_t userId) const;
  [[nodiscard]] std::size_t clientCount() const { return clients_.size(); }
  /// The seed of the deals.
  [[nodiscard]] uint64_t seed() const { return services_.seed; }

 private:
  struct Room {
    std::unique_ptr<Listener> listener;
    std::unique_ptr<TableRoom> tables;
  };

  ServerLog& log_;
  std::size_t maxFrameBytes_ = 0;
  TableServices services_;
  std::array<Room, kTableRoomCount> rooms_;
  ConnectionSet clients_;
};

}  // namespace devserver
