// Internal to the layout runtime: the builders of the event-handler elements ("EventHandler",
// "Action", "ActionScene", "KeyboardEvent"), entered in the reader's element table.
#pragma once

#include <tinyxml2.h>

#include "engine/base/Ref.h"

namespace zvk {

class ZVKReader;

namespace elements {

/// A handler of its parent object's "event", with one action when "action" is given; yields
/// the handler, so that its child elements add to it.
engine::Ref* buildEventHandler(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
/// Inside an "EventHandler": appends an action ("name" required). Yields the action, or null
/// when nothing was added.
engine::Ref* buildAction(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
/// Inside an "EventHandler": appends a scene change ("name" required) whose params are the
/// "transition" and, when above 0, the "duration" text as written.
engine::Ref* buildActionScene(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
/// Inside an "EventHandler": "name" (the key event) and "keyCode" (the key name), both
/// required; registers the handler for that key on its target. Yields the handler.
engine::Ref* buildKeyboardEvent(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);

}  // namespace elements
}  // namespace zvk
