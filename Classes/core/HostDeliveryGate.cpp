// The gate's state: open flag and the count of deliveries inside, under one lock.
#include "core/HostDeliveryGate.h"

#include <condition_variable>
#include <mutex>

#include "engine/base/Log.h"

namespace {

struct GateState {
  std::mutex mutex;
  std::condition_variable left;  // signalled when the last delivery inside leaves
  bool open = true;
  bool refusalLogged = false;  // one log line per closing, not one per dropped delivery
  int inside = 0;
};

GateState& gate() {
  static GateState* state = new GateState();  // host threads may knock until the process ends
  return *state;
}

}  // namespace

HostDeliveryGate::Pass::Pass() {
  GateState& g = gate();
  bool logRefusal = false;
  {
    std::lock_guard<std::mutex> lock(g.mutex);
    if (g.open) {
      ++g.inside;
      m_bAdmitted = true;
    } else if (!g.refusalLogged) {
      g.refusalLogged = true;
      logRefusal = true;
    }
  }
  if (logRefusal) engine::log("host delivery dropped: the core is shutting down");
}

HostDeliveryGate::Pass::~Pass() {
  if (!m_bAdmitted) return;
  GateState& g = gate();
  std::lock_guard<std::mutex> lock(g.mutex);
  if (--g.inside == 0) g.left.notify_all();
}

bool HostDeliveryGate::close() {
  GateState& g = gate();
  std::unique_lock<std::mutex> lock(g.mutex);
  g.open = false;
  if (g.left.wait_for(lock, kMaxCloseWait, [&g] { return g.inside == 0; })) return true;
  const int inside = g.inside;
  lock.unlock();
  engine::log("host deliveries still running at shutdown: %d", inside);
  return false;
}

void HostDeliveryGate::open() {
  GateState& g = gate();
  std::lock_guard<std::mutex> lock(g.mutex);
  g.open = true;
  g.refusalLogged = false;
}

bool HostDeliveryGate::isOpen() {
  GateState& g = gate();
  std::lock_guard<std::mutex> lock(g.mutex);
  return g.open;
}

int HostDeliveryGate::getInsideCount() {
  GateState& g = gate();
  std::lock_guard<std::mutex> lock(g.mutex);
  return g.inside;
}
