// What every room and table of the table server may use. Lives as long as the server; network
// thread only.
#pragma once

#include <boost/asio/io_context.hpp>

#include <cstdint>

namespace devserver {

class OnlineUsers;
class ServerLog;
class Store;
class TableServer;
struct TableSettings;

struct TableServices {
  ServerLog& log;
  Store& store;              ///< the lobby's file: coins settle where the lobby reads them
  const OnlineUsers& users;  ///< who is logged in at the lobby
  const TableSettings& settings;
  boost::asio::io_context& io;  ///< timers of bots and turns
  const TableServer& server;    ///< to find a player seated in another room
  uint64_t seed = 0;            ///< the deals' seed (settings.seed or a random one)
  int lastTableId = 0;          ///< table ids are unique across the rooms
};

}  // namespace devserver
