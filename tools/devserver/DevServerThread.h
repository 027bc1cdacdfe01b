// A DevServer serving on a thread of its own, for tests and benchmarks that run the server
// in-process: started in the constructor, stopped and joined in the destructor.
#pragma once

#include "devserver/DevServer.h"

#include <memory>
#include <thread>

namespace devserver {

class DevServerThread {
 public:
  /// Starts the server; isRunning() is false (and the log says why) when it could not start.
  explicit DevServerThread(DevServerConfig config);
  DevServerThread(const DevServerThread&) = delete;
  DevServerThread& operator=(const DevServerThread&) = delete;
  /// Stops the server and joins its thread.
  ~DevServerThread();

  [[nodiscard]] bool isRunning() const { return thread_.joinable(); }
  /// The bound ports (all 0 when not running).
  [[nodiscard]] DevServerPorts ports() const { return server_->ports(); }
  /// The server itself; its store belongs to the server's thread while it runs.
  [[nodiscard]] DevServer& server() { return *server_; }

 private:
  std::unique_ptr<DevServer> server_;
  std::thread thread_;
};

}  // namespace devserver
