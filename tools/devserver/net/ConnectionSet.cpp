// Closing walks a snapshot: each close removes its connection from the set.
#include "devserver/net/ConnectionSet.h"

#include "devserver/ServerLog.h"
#include "devserver/net/FramedConnection.h"

#include <vector>

namespace devserver {

void ConnectionSet::admit(uint64_t number, std::shared_ptr<FramedConnection> connection,
                          ServerLog& log) {
  log.write(connection->label() + ": connected");
  // The connection goes into the map before start(), so it is already owned by the set when its
  // first read begins.
  connections_[number] = connection;
  connection->start();
}

void ConnectionSet::remove(uint64_t number) {
  connections_.erase(number);
}

void ConnectionSet::closeAll(const std::string& reason) {
  std::vector<std::shared_ptr<FramedConnection>> snapshot;
  snapshot.reserve(connections_.size());
  // The copied shared_ptrs keep each connection alive through its own close(), even after remove()
  // has erased the map's entry.
  for (auto& entry : connections_) snapshot.push_back(entry.second);
  for (auto& connection : snapshot) connection->close(reason);
  connections_.clear();
}

}  // namespace devserver
