// Whether the core still accepts what the host delivers (connection reports, received bytes,
// platform results, inward commands). Teardown closes the gate and waits for the deliveries
// already inside before it purges the singletons, so no host thread is half-way through a
// queue, a stream or the client state while they are torn down.
#pragma once

#include <chrono>

class HostDeliveryGate {
 public:
  /// Held by one delivery for its whole run. Test it before doing anything: false means the
  /// gate was closed and the delivery must be dropped. Any thread; may nest on one thread.
  class Pass {
   public:
    Pass();
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    explicit operator bool() const { return m_bAdmitted; }

   private:
    bool m_bAdmitted = false;
  };

  /// Longest wait of close() for the deliveries inside: a host thread that is stuck inside the
  /// host itself must not hang the teardown for ever.
  static constexpr std::chrono::milliseconds kMaxCloseWait{2000};

  /// Stops admitting deliveries (later ones are dropped with one log line per gate closing) and
  /// waits until those already inside have left, at most kMaxCloseWait. Returns false (with a
  /// log line) when some were still inside after the wait. Engine thread.
  static bool close();
  /// Admits deliveries again (a new launch). Engine thread.
  static void open();
  [[nodiscard]] static bool isOpen();
  /// Deliveries inside right now. Any thread; the answer may be stale at once.
  [[nodiscard]] static int getInsideCount();
};
