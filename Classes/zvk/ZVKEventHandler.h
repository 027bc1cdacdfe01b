// Declarative behaviour of a layout: an event handler names an event of an object (a tap, a key,
// a widget click, an animation's start, end or stop, the layout entering or leaving the stage)
// and the actions to run when it happens, each optionally delayed. The reader keeps every
// handler of its layout and runs the "onEnter" and "onExit" ones itself.
//
// Lifetime: a layout's reader retains its handlers, a handler its actions. Nothing else keeps a
// handler: the listeners it registers reach it through a weak handle, and a delayed run is
// unscheduled when its action goes. So no handler or action outlives its layout, and a listener
// or timer that fires afterwards does nothing. Engine thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "zvk/RefHandle.h"
#include "zvk/ZVKEventAction.h"

namespace engine {
class Node;
}

namespace zvk {

class ZVKReader;

/// The key code the engine's key events carry for a key name of the layout format
/// ("KEY_PAUSE" 1 ... "KEY_PLAY" 165; "KEY_BACK" and "KEY_ESCAPE" are both 6). Any other text
/// gives 0, which answers no key (not even an event carrying the engine's KEY_NONE).
[[nodiscard]] int32_t getKeyCode(const std::string& keyName);

/// Created with create() (autoreleased) or by the "EventHandler" element.
class ZVKEventHandler : public engine::Ref {
 public:
  /// A handler for `eventName` that registers nothing (the layout's enter and exit events, or
  /// handlers made in code). Never null.
  static ZVKEventHandler* create(const std::string& eventName);

  [[nodiscard]] const std::string& getEventName() const { return m_sEventName; }
  void setEventName(const std::string& eventName) { m_sEventName = eventName; }
  [[nodiscard]] const std::string& getKeyName() const { return m_sKeyName; }
  void setKeyName(const std::string& keyName) { m_sKeyName = keyName; }
  /// The object whose events it handles, or null when none or a node that is gone.
  [[nodiscard]] engine::Ref* getTarget() const { return m_target.get(); }
  /// The reader the handler's layout belongs to (not retained), set by the layout elements;
  /// kept alive while the handler's actions run.
  void setReader(ZVKReader* reader) { m_pReader = reader; }
  [[nodiscard]] ZVKReader* getReader() const { return m_pReader; }

  /// Appends and retains `action`, giving it the handler's reader. Null is ignored.
  void addAction(ZVKEventAction* action);
  [[nodiscard]] const engine::Vector<ZVKEventAction*>& getActions() const { return m_vActions; }

  /// Stores `target` and `eventName` and registers a listener for that event on the target:
  /// "onTouch" and the key events need a node, "onWidgetClick" a widget, the animation events an
  /// animation. Returns whether a listener was registered; an empty or unknown name, or a target
  /// that does not fit, registers nothing ("onEnter" and "onExit" are run by the reader).
  bool handleNodeEvent(engine::Ref* target, const std::string& eventName);

  /// Runs each action, in order, for the target. The handler and its reader stay alive until
  /// the call returns, even when an action removes the layout.
  virtual void handleActions();
  /// handleActions when `keyCode` is that of the key name. Returns whether it matched.
  bool doKeyEvent(int32_t keyCode);
  void clickEvent(engine::Ref* sender);

 protected:
  ZVKEventHandler();
  ~ZVKEventHandler() override;

 private:
  void registerTouch(engine::Node* node);
  void registerKey(engine::Node* node, bool pressed);
  bool registerAnimation(engine::Ref* target, const char* animationEvent);

  std::string m_sEventName;
  std::string m_sKeyName;
  RefHandle m_target;  // nodes weakly, so the handler keeps no node of its layout alive
  engine::Vector<ZVKEventAction*> m_vActions;  // retained, in declaration order
  ZVKReader* m_pReader = nullptr;              // not retained
};

}  // namespace zvk
