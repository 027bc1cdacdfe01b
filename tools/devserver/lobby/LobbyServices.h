// What every lobby request handler may use. Lives as long as the server; network thread only,
// except `hasher` and `workers`, which exist to run slow work off it.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>

namespace devserver {

class OnlineUsers;
class PasswordHasher;
class ServerLog;
class Store;
class TableServer;
struct LobbySettings;

struct LobbyServices {
  ServerLog& log;
  Store& store;
  const PasswordHasher& hasher;  ///< thread-safe
  const LobbySettings& settings;
  const TableServer& table;           ///< its ports and its seated players, for the room list
  OnlineUsers& users;                 ///< logins, which the table server checks before seating
  boost::asio::io_context& io;        ///< where results of slow work come back to
  boost::asio::thread_pool& workers;  ///< credential hashing runs here
};

}  // namespace devserver
