// Wiring the three servers to the store and the workers.
#include "devserver/DevServer.h"

#include "devserver/OnlineUsers.h"
#include "devserver/http/HttpServer.h"
#include "devserver/lobby/LobbyServer.h"
#include "devserver/lobby/LobbyServices.h"
#include "devserver/store/Store.h"
#include "devserver/table/TableServer.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <csignal>

namespace devserver {

// Builds the lobby, table and HTTP servers over one store and runs them on a single io_context.
// start() binds the three servers before it starts any, run() then serves on the calling thread,
// and stop() posts the shutdown to that same thread. A signal takes the same way out through
// stopOnSignals().
DevServer::DevServer(DevServerConfig config)
    : config_(std::move(config)),
      log_(config_.logSink),
      users_(std::make_unique<OnlineUsers>()),
      hasher_(config_.passwordLimits),
      workers_(std::max(1u, config_.hashThreads)) {}

DevServer::~DevServer() {
  // Workers post their results to io_; none may run once the servers below are gone.
  workers_.stop();
  // stop() drops jobs not yet begun; join() waits for those already running.
  workers_.join();
}

bool DevServer::start() {
  store_ = Store::open(config_.dataDir, log_);
  if (!store_) return false;
  table_ = std::make_unique<TableServer>(io_, log_, *store_, *users_, config_.tables,
                                         config_.maxTableFrameBytes);
  // Takes references to the store and the table server, so both must exist by now.
  services_ = std::make_unique<LobbyServices>(
      LobbyServices{log_, *store_, hasher_, config_.lobby, *table_, *users_, io_, workers_});
  lobby_ = std::make_unique<LobbyServer>(io_, *services_);
  http_ = std::make_unique<HttpServer>(io_, log_, *table_);
  // The chain ends at the first bind that fails, before any server has started.
  if (!lobby_->bind(config_.lobbyPort) || !table_->bind(config_.tablePort) ||
      !http_->bind(config_.httpPort)) {
    return false;
  }
  // Read back after binding, because a configured port of 0 is replaced by the OS's choice.
  ports_ = DevServerPorts{lobby_->port(), table_->ports(), http_->port()};
  lobby_->start();
  table_->start();
  http_->start();
  started_ = true;
  std::string tablePorts;
  for (const uint16_t port : ports_.tables) {
    tablePorts += (tablePorts.empty() ? "" : ",") + std::to_string(port);
  }
  log_.write("serving " + store_->path() + " on 127.0.0.1, lobby port " +
             std::to_string(ports_.lobby) + ", table ports " + tablePorts + " (rooms 1 to " +
             std::to_string(kTableRoomCount) + "), http port " + std::to_string(ports_.http));
  return true;
}

void DevServer::run() {
  if (!started_) return;
  io_.run();
}

void DevServer::stop() {
  // Posting keeps the servers on the network thread whoever calls. The null checks cover a start()
  // that failed early.
  boost::asio::post(io_, [this] {
    if (lobby_) lobby_->stop();
    if (table_) table_->stop();
    if (http_) http_->stop();
    if (signals_) signals_->cancel();
    io_.stop();
  });
}

void DevServer::stopOnSignals() {
  signals_ = std::make_unique<boost::asio::signal_set>(io_, SIGINT, SIGTERM);
  signals_->async_wait([this](const boost::system::error_code& ec, int signal) {
    // A cancelled wait also lands here, with an error and no signal to act on.
    if (ec) return;
    log_.write("stopping on signal " + std::to_string(signal));
    stop();
  });
}

}  // namespace devserver
