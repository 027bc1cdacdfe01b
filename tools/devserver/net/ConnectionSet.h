// The open connections of one server, so that stopping the server closes them all. Network
// thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace devserver {

class FramedConnection;
class ServerLog;

class ConnectionSet {
 public:
  /// Logs "<label>: connected", keeps `connection` under `number` (from nextNumber()) until
  /// remove() or closeAll(), and starts it.
  void admit(uint64_t number, std::shared_ptr<FramedConnection> connection, ServerLog& log);
  void remove(uint64_t number);
  /// Closes every connection with `reason`; remove() calls made meanwhile are harmless.
  void closeAll(const std::string& reason);

  /// A fresh number for the next connection's label.
  [[nodiscard]] uint64_t nextNumber() { return ++lastNumber_; }
  [[nodiscard]] std::size_t size() const { return connections_.size(); }

 private:
  std::map<uint64_t, std::shared_ptr<FramedConnection>> connections_;
  uint64_t lastNumber_ = 0;
};

}  // namespace devserver
