// An event handler of a layout: the event it answers and what it does. The reader keeps every
// handler of its layout and runs the "onEnter" and "onExit" ones as the layout enters and leaves
// the stage. The handler elements, their actions and the other events arrive with the handler
// layer; until then handlers are made in code (a subclass overrides handleActions).
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace zvk {

/// Created with create() (autoreleased) or by the handler layer; engine thread only.
class ZVKEventHandler : public engine::Ref {
 public:
  /// A handler for `eventName` (empty: an event nobody raises). Never null.
  static ZVKEventHandler* create(const std::string& eventName);

  [[nodiscard]] const std::string& getEventName() const { return m_sEventName; }
  void setEventName(const std::string& eventName) { m_sEventName = eventName; }

  /// Runs the handler's actions. The base has none.
  /// Warning: actions may remove nodes of the layout, the layout's root included.
  virtual void handleActions() {}

 protected:
  ZVKEventHandler() = default;

 private:
  std::string m_sEventName;
};

}  // namespace zvk
