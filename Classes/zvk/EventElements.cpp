// The event-handler elements of a layout.
#include "zvk/detail/EventElements.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "zvk/ZVKEventHandler.h"
#include "zvk/ZVKReader.h"
#include "zvk/detail/ElementBuilders.h"

namespace zvk::elements {
namespace {

/// The handler an action element belongs to; logs and gives null when its parent is none.
ZVKEventHandler* enclosingHandler(engine::Ref* parent, const tinyxml2::XMLElement& element) {
  // Action elements find their handler through the parent object alone, so they must be direct
  // children of an element whose builder returned a handler. A null parent fails the cast as well.
  auto* handler = dynamic_cast<ZVKEventHandler*>(parent);
  if (handler == nullptr) {
    engine::log("%s outside an EventHandler: ignored", element.Name());
  }
  return handler;
}

/// Appends an action named by the element's required "name"; null when it is absent.
ZVKEventAction* appendAction(engine::Ref* parent, const tinyxml2::XMLElement& element,
                             const std::string& params) {
  // The handler is checked first, so a misplaced element logs only that fault and not a missing
  // name too.
  ZVKEventHandler* handler = enclosingHandler(parent, element);
  if (handler == nullptr) return nullptr;
  const char* name = attributeText(element, "name");
  if (name == nullptr) {
    engine::log("%s without a name: no action added", element.Name());
    return nullptr;
  }
  ZVKEventAction* action = ZVKEventAction::create(name, textOf(element, "target"), params,
                                                  floatAttribute(element, "delay"));
  handler->addAction(action);
  return action;
}

}  // namespace

// Actions can come from two places: a single one written as attributes of the handler element, and
// others from child elements. The attribute form is added here, before the children are built, so
// it comes first in the handler. Returning the handler is what lets those children find it as
// their parent.
engine::Ref* buildEventHandler(ZVKReader& reader, engine::Ref* parent,
                               const tinyxml2::XMLElement& element) {
  ZVKEventHandler* handler = ZVKEventHandler::create("");
  handler->setReader(&reader);
  // The event is tied to the object that encloses the handler element.
  handler->handleNodeEvent(parent, textOf(element, "event"));
  if (const char* action = attributeText(element, "action")) {
    handler->addAction(ZVKEventAction::create(action, textOf(element, "target"),
                                              textOf(element, "params"),
                                              floatAttribute(element, "delay")));
  }
  reader.addEventHandler(handler);
  return handler;
}

engine::Ref* buildAction(ZVKReader&, engine::Ref* parent, const tinyxml2::XMLElement& element) {
  return appendAction(parent, element, textOf(element, "params"));
}

// Packs the transition and its duration into the one params text that an action carries. A
// transition "Fade" with duration "0.5" gives "Fade 0.5", with duration "0" it gives "Fade", and a
// duration without a transition is ignored.
engine::Ref* buildActionScene(ZVKReader&, engine::Ref* parent,
                              const tinyxml2::XMLElement& element) {
  std::string params;
  if (const char* transition = attributeText(element, "transition")) {
    params = transition;
    // The duration's own text, so that the params read back exactly as the file wrote them.
    const char* duration = attributeText(element, "duration");
    if (duration != nullptr && floatValue(duration) > 0.f) params += std::string(" ") + duration;
  }
  return appendAction(parent, element, params);
}

// Changes the enclosing handler instead of making a new one: it gives the handler a key and
// registers it for one more event. The same handler is returned, so elements nested in this one
// still reach it.
engine::Ref* buildKeyboardEvent(ZVKReader&, engine::Ref* parent,
                                const tinyxml2::XMLElement& element) {
  ZVKEventHandler* handler = enclosingHandler(parent, element);
  if (handler == nullptr) return nullptr;
  const char* name = attributeText(element, "name");
  const char* keyCode = attributeText(element, "keyCode");
  if (name == nullptr || keyCode == nullptr) {
    engine::log("KeyboardEvent needs a name and a keyCode: nothing registered");
    return nullptr;
  }
  // The key name goes in first, so the handler already holds it when the event is registered.
  handler->setKeyName(keyCode);
  // The parent here is the handler itself, so the object to listen on has to come from the
  // handler's target.
  handler->handleNodeEvent(handler->getTarget(), name);
  return handler;
}

}  // namespace zvk::elements
