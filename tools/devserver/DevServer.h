// The dev server in one process: the lobby server, the table server and the HTTP room-address
// lookup on one io_context, over one store. start() binds, run() serves on the calling thread
// until stop(); credential hashing runs on a small worker pool beside it.
#pragma once

#include "devserver/DevServerConfig.h"
#include "devserver/ListeningLine.h"
#include "devserver/ServerLog.h"
#include "devserver/store/PasswordHasher.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/thread_pool.hpp>

#include <memory>

namespace devserver {

class HttpServer;
class LobbyServer;
class OnlineUsers;
class Store;
class TableServer;
struct LobbyServices;

class DevServer {
 public:
  explicit DevServer(DevServerConfig config);
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;
  /// Stops the workers; call stop() and let run() return first.
  ~DevServer();

  /// Opens the store and binds the ports; false, with log lines saying why, when any of
  /// it fails (nothing is served then). Call once, before run().
  [[nodiscard]] bool start();
  /// Serves on the calling thread until stop(). Returns at once if start() failed.
  void run();
  /// Stops accepting, closes every connection and makes run() return. Any thread; idempotent.
  void stop();
  /// Makes SIGINT and SIGTERM call stop(). Call before run().
  void stopOnSignals();

  /// The bound ports, valid after a successful start().
  [[nodiscard]] DevServerPorts ports() const { return ports_; }
  /// The store; only on the network thread once run() has begun.
  [[nodiscard]] Store& store() { return *store_; }
  [[nodiscard]] ServerLog& log() { return log_; }

 private:
  DevServerConfig config_;
  ServerLog log_;
  std::unique_ptr<OnlineUsers> users_;  // before io_: handlers destroyed with it may refer to it
  boost::asio::io_context io_;          // before everything that owns sockets or posts to it
  PasswordHasher hasher_;
  boost::asio::thread_pool workers_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<TableServer> table_;
  std::unique_ptr<LobbyServices> services_;
  std::unique_ptr<LobbyServer> lobby_;
  std::unique_ptr<HttpServer> http_;
  std::unique_ptr<boost::asio::signal_set> signals_;
  DevServerPorts ports_;
  bool started_ = false;
};

}  // namespace devserver
