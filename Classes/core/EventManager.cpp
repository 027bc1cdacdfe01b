// The event queue between host threads and the engine thread.
#include "core/EventManager.h"

#include <memory>

#include "core/GameEvent.h"
#include "engine/base/Log.h"

EventManager* EventManager::sharedEventManager() {
  // A leaked function-local instance: created once under the language's own guard, and never
  // destroyed at exit while a host thread might still queue.
  static EventManager* instance = [] {
    engine::log("Event Manager Init");
    return new EventManager();
  }();
  return instance;
}

void EventManager::purgeEventManager() { engine::log("Event Manager Destroy"); }

EventManager::~EventManager() { clear(); }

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
