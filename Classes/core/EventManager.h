// The one hand-off from host threads to the engine thread: a first-in first-out queue of
// GameEvents under one mutex. Producers (receive and callback paths) call in() on any thread;
// the running scene calls out() once per frame on the engine thread.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

class GameEvent;

class EventManager {
 public:
  /// The one queue, created on first use (logs "Event Manager Init"). Never destroyed, so a host
  /// thread that queues late still finds it. Any thread.
  static EventManager* sharedEventManager();
  /// Logs "Event Manager Destroy" and nothing else: queued events stay, and the accessor keeps
  /// returning the same queue.
  static void purgeEventManager();

  /// Takes ownership of `event` and appends it. A null event, or one without its payload, is
  /// refused: logged once, deleted, and the queue is left as it was. Any thread.
  void in(GameEvent* event);
  /// Takes ownership of every event in `events` and appends them in order under one hold of
  /// the lock, so a receive that completed many frames queues them at once; each is checked as
  /// by in(). `events` is left empty.
  void in(std::vector<GameEvent*>& events);
  /// Removes and returns the oldest event, or null when the queue is empty. The caller owns the
  /// event and deletes it when done. Any thread (by design the engine thread).
  [[nodiscard]] GameEvent* out();
  /// Kept for the interface; does nothing. The queue's lock lives as long as the process,
  /// because destroying it under a producer would be undefined.
  void release();

  /// Number of queued events. Any thread; the answer may be stale at once.
  [[nodiscard]] std::size_t size() const;
  /// Deletes every queued event (test fixtures and a full reset use it). Any thread.
  void clear();

  EventManager(const EventManager&) = delete;
  EventManager& operator=(const EventManager&) = delete;

 private:
  EventManager() = default;
  ~EventManager();

  mutable std::mutex m_mMutex;       // guards m_dEvents only; no other lock is taken under it
  std::deque<GameEvent*> m_dEvents;  // owned, oldest at the front; no length limit
};
