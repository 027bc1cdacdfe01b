// The installed host bridge, swapped atomically so host threads never see a half-replaced one.
#include "core/HostBridge.h"

#include <atomic>
#include <utility>

namespace {

std::shared_ptr<HostBridge>& installedBridge() {
  static std::shared_ptr<HostBridge>* bridge = new std::shared_ptr<HostBridge>();  // outlives exit
  return *bridge;
}

}  // namespace

void setHostBridge(std::shared_ptr<HostBridge> bridge) {
  std::atomic_store(&installedBridge(), std::move(bridge));
}

std::shared_ptr<HostBridge> getHostBridge() {
  return std::atomic_load(&installedBridge());
}
