// Event handlers of a layout.
#include "zvk/ZVKEventHandler.h"

namespace zvk {

ZVKEventHandler* ZVKEventHandler::create(const std::string& eventName) {
  auto* handler = new ZVKEventHandler();
  handler->m_sEventName = eventName;
  handler->autorelease();
  return handler;
}

}  // namespace zvk
