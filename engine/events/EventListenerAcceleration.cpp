// The acceleration listener: construction, availability and cloning.
#include "engine/events/EventListenerAcceleration.h"

#include "engine/base/Log.h"

namespace engine {

// Wraps a single std::function for acceleration samples; create refuses an empty one, and
// checkAvailable tests it again because the member is public and may be cleared or replaced
// afterwards.
EventListenerAcceleration::EventListenerAcceleration()
    : EventListener(Type::ACCELERATION, LISTENER_ID) {}

EventListenerAcceleration* EventListenerAcceleration::create(
    const std::function<void(Acceleration*, Event*)>& callback) {
  if (!callback) {
    log("EventListenerAcceleration::create: the callback is empty");
    return nullptr;
  }
  auto* listener = new EventListenerAcceleration();
  listener->onAccelerationEvent = callback;
  return autoreleaseIfInitialised(listener, true);
}

bool EventListenerAcceleration::checkAvailable() const {
  if (!onAccelerationEvent) {
    log("EventListenerAcceleration: the callback is empty");
    return false;
  }
  return true;
}

// Returns null, with create's log line, if the callback has been cleared since; a copy of a
// disabled listener starts enabled.
EventListenerAcceleration* EventListenerAcceleration::clone() const {
  return EventListenerAcceleration::create(onAccelerationEvent);
}

}  // namespace engine
