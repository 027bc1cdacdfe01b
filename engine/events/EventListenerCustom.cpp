// The custom-event listener: construction, availability and cloning.
#include "engine/events/EventListenerCustom.h"

#include "engine/base/Log.h"

namespace engine {

// Ties one callback to a named event by passing the name to the base as the listener ID, so
// listeners with the same name share a dispatch group.
EventListenerCustom::EventListenerCustom(const std::string& eventName)
    : EventListener(Type::CUSTOM, eventName) {}

EventListenerCustom* EventListenerCustom::create(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
  if (eventName.empty() || !callback) {
    log("EventListenerCustom::create: give an event name and a callback");
    return nullptr;
  }
  auto* listener = new EventListenerCustom(eventName);
  listener->onCustomEvent = callback;
  return autoreleaseIfInitialised(listener, true);
}

bool EventListenerCustom::checkAvailable() const {
  if (!onCustomEvent) {
    log("EventListenerCustom: the callback is empty");
    return false;
  }
  return true;
}

// Repeats create's checks, so a listener whose callback was cleared clones to null; the enabled
// flag is not carried over.
EventListenerCustom* EventListenerCustom::clone() const {
  return EventListenerCustom::create(getEventName(), onCustomEvent);
}

}  // namespace engine
