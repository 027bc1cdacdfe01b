// The event queue between host threads and the engine thread.
#include "core/EventManager.h"

#include <atomic>
#include <memory>

#include "core/GameEvent.h"
#include "engine/base/Log.h"

namespace {

// True until the first access after start-up or a purge, which logs the queue's (re)creation.
std::atomic<bool> g_bFresh{true};

}  // namespace

EventManager* EventManager::sharedEventManager() {
  // A leaked function-local instance: created once under the language's own guard, and never
  // destroyed at exit while a host thread might still queue. A purge keeps the object (a
  // producer may still hold it), so "Init" marks the first access after each purge.
  static EventManager* instance = new EventManager();
  if (g_bFresh.load(std::memory_order_acquire) && g_bFresh.exchange(false))
    engine::log("Event Manager Init");
  return instance;
}

void EventManager::purgeEventManager() {
  engine::log("Event Manager Destroy");
  g_bFresh.store(true, std::memory_order_release);
}

EventManager::~EventManager() {
  clear();
}

namespace {

// The door check of in(): logs and deletes a refused event, returns whether it may be queued.
bool acceptable(GameEvent* event) {
  if (event == nullptr) {
    engine::log("EventManager::in refused a null event; build the payload and wrap it first");
    return false;
  }
  if (!event->hasPayload()) {
    engine::log("EventManager::in refused an event of kind %d without its payload",
                static_cast<int>(event->getGameEventType()));
    delete event;
    return false;
  }
  return true;
}

}  // namespace

void EventManager::in(GameEvent* event) {
  if (!acceptable(event)) return;
  std::lock_guard<std::mutex> lock(m_mMutex);
  m_dEvents.push_back(event);
}

void EventManager::in(std::vector<GameEvent*>& events) {
  for (GameEvent*& event : events) {
    if (!acceptable(event)) event = nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(m_mMutex);
    for (GameEvent* event : events) {
      if (event != nullptr) m_dEvents.push_back(event);
    }
  }
  events.clear();
}

GameEvent* EventManager::out() {
  std::lock_guard<std::mutex> lock(m_mMutex);
  if (m_dEvents.empty()) return nullptr;
  GameEvent* event = m_dEvents.front();
  m_dEvents.pop_front();
  return event;
}

void EventManager::release() {}

std::size_t EventManager::size() const {
  std::lock_guard<std::mutex> lock(m_mMutex);
  return m_dEvents.size();
}

void EventManager::clear() {
  std::deque<GameEvent*> taken;
  {
    std::lock_guard<std::mutex> lock(m_mMutex);
    taken.swap(m_dEvents);
  }
  for (GameEvent* event : taken) delete event;  // outside the lock: payload destructors may be slow
}
