// Acceleration listener: device acceleration samples.
#pragma once

#include <functional>

#include "engine/events/EventListener.h"

namespace engine {

class Event;
struct Acceleration;

class EventListenerAcceleration : public EventListener {
 public:
  static constexpr const char* LISTENER_ID = "__engine_acceleration";
  /// Null (log line) for an empty callback.
  static EventListenerAcceleration* create(
      const std::function<void(Acceleration*, Event*)>& callback);

  std::function<void(Acceleration*, Event*)> onAccelerationEvent;

  [[nodiscard]] bool checkAvailable() const override;
  [[nodiscard]] EventListenerAcceleration* clone() const override;

 protected:
  EventListenerAcceleration();
};

}  // namespace engine
