// Event handlers of a layout: the listeners they register and the key-name table.
#include "zvk/ZVKEventHandler.h"

#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/KeyCode.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"
#include "zvk/ZVKReader.h"
#include "zvk/detail/ZVKEventAnimation.h"

namespace zvk {
namespace {

/// Whether `node` and every node above it are visible: a tap on a hidden branch is not the
/// node's, even though the node itself is flagged visible.
bool visibleUpwards(const engine::Node* node) {
  // A visible button inside a hidden panel gives false. A null node gives true, since the loop
  // body never runs.
  for (; node != nullptr; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

bool insideNode(const engine::Node& node, const engine::Touch& touch) {
  // The touch is brought into the node's own space, so position, scale and rotation are already
  // accounted for and a plain rectangle test is enough. Edges count as inside: for a size of 100 x
  // 50, (100, 50) hits and (101, 20) misses.
  const engine::Vec2 point = node.convertTouchToNodeSpace(&touch);
  const engine::Size& size = node.getContentSize();
  return point.x >= 0.f && point.y >= 0.f && point.x <= size.width && point.y <= size.height;
}

engine::EventDispatcher* dispatcher() {
  return engine::Director::getInstance()->getEventDispatcher();
}

}  // namespace

// --- key names ------------------------------------------------------------------------------------

int32_t getKeyCode(const std::string& keyName) {
// Makes the text and the code from one token, so a table key cannot differ in spelling from its
// enum constant.
#define K(name) \
  { #name, static_cast < int32_t>(engine::KeyCode::name) }
  // Built once, on the first call. The match is exact and case-sensitive: "key_a" is not found,
  // and KEY_A and KEY_CAPITAL_A are separate entries.
  static const std::unordered_map<std::string, int32_t> kCodes = {
      K(KEY_PAUSE),
      K(KEY_SCROLL_LOCK),
      K(KEY_PRINT),
      K(KEY_SYSREQ),
      K(KEY_BREAK),
      K(KEY_ESCAPE),
      K(KEY_BACK),
      K(KEY_BACKSPACE),
      K(KEY_TAB),
      K(KEY_BACK_TAB),
      K(KEY_RETURN),
      K(KEY_CAPS_LOCK),
      K(KEY_SHIFT),
      K(KEY_CTRL),
      K(KEY_ALT),
      K(KEY_MENU),
      K(KEY_HYPER),
      K(KEY_INSERT),
      K(KEY_HOME),
      K(KEY_PG_UP),
      K(KEY_DELETE),
      K(KEY_END),
      K(KEY_PG_DOWN),
      K(KEY_LEFT_ARROW),
      K(KEY_RIGHT_ARROW),
      K(KEY_UP_ARROW),
      K(KEY_DOWN_ARROW),
      K(KEY_NUM_LOCK),
      K(KEY_KP_PLUS),
      K(KEY_KP_MINUS),
      K(KEY_KP_MULTIPLY),
      K(KEY_KP_DIVIDE),
      K(KEY_KP_ENTER),
      K(KEY_KP_HOME),
      K(KEY_KP_UP),
      K(KEY_KP_PG_UP),
      K(KEY_KP_LEFT),
      K(KEY_KP_FIVE),
      K(KEY_KP_RIGHT),
      K(KEY_KP_END),
      K(KEY_KP_DOWN),
      K(KEY_KP_PG_DOWN),
      K(KEY_KP_INSERT),
      K(KEY_KP_DELETE),
      K(KEY_F1),
      K(KEY_F2),
      K(KEY_F3),
      K(KEY_F4),
      K(KEY_F5),
      K(KEY_F6),
      K(KEY_F7),
      K(KEY_F8),
      K(KEY_F9),
      K(KEY_F10),
      K(KEY_F11),
      K(KEY_F12),
      K(KEY_SPACE),
      K(KEY_EXCLAM),
      K(KEY_QUOTE),
      K(KEY_NUMBER),
      K(KEY_DOLLAR),
      K(KEY_PERCENT),
      K(KEY_CIRCUMFLEX),
      K(KEY_AMPERSAND),
      K(KEY_APOSTROPHE),
      K(KEY_LEFT_PARENTHESIS),
      K(KEY_RIGHT_PARENTHESIS),
      K(KEY_ASTERISK),
      K(KEY_PLUS),
      K(KEY_COMMA),
      K(KEY_MINUS),
      K(KEY_PERIOD),
      K(KEY_SLASH),
      K(KEY_0),
      K(KEY_1),
      K(KEY_2),
      K(KEY_3),
      K(KEY_4),
      K(KEY_5),
      K(KEY_6),
      K(KEY_7),
      K(KEY_8),
      K(KEY_9),
      K(KEY_COLON),
      K(KEY_SEMICOLON),
      K(KEY_LESS_THAN),
      K(KEY_EQUAL),
      K(KEY_GREATER_THAN),
      K(KEY_QUESTION),
      K(KEY_AT),
      K(KEY_CAPITAL_A),
      K(KEY_CAPITAL_B),
      K(KEY_CAPITAL_C),
      K(KEY_CAPITAL_D),
      K(KEY_CAPITAL_E),
      K(KEY_CAPITAL_F),
      K(KEY_CAPITAL_G),
      K(KEY_CAPITAL_H),
      K(KEY_CAPITAL_I),
      K(KEY_CAPITAL_J),
      K(KEY_CAPITAL_K),
      K(KEY_CAPITAL_L),
      K(KEY_CAPITAL_M),
      K(KEY_CAPITAL_N),
      K(KEY_CAPITAL_O),
      K(KEY_CAPITAL_P),
      K(KEY_CAPITAL_Q),
      K(KEY_CAPITAL_R),
      K(KEY_CAPITAL_S),
      K(KEY_CAPITAL_T),
      K(KEY_CAPITAL_U),
      K(KEY_CAPITAL_V),
      K(KEY_CAPITAL_W),
      K(KEY_CAPITAL_X),
      K(KEY_CAPITAL_Y),
      K(KEY_CAPITAL_Z),
      K(KEY_LEFT_BRACKET),
      K(KEY_BACK_SLASH),
      K(KEY_RIGHT_BRACKET),
      K(KEY_UNDERSCORE),
      K(KEY_GRAVE),
      K(KEY_A),
      K(KEY_B),
      K(KEY_C),
      K(KEY_D),
      K(KEY_E),
      K(KEY_F),
      K(KEY_G),
      K(KEY_H),
      K(KEY_I),
      K(KEY_J),
      K(KEY_K),
      K(KEY_L),
      K(KEY_M),
      K(KEY_N),
      K(KEY_O),
      K(KEY_P),
      K(KEY_Q),
      K(KEY_R),
      K(KEY_S),
      K(KEY_T),
      K(KEY_U),
      K(KEY_V),
      K(KEY_W),
      K(KEY_X),
      K(KEY_Y),
      K(KEY_Z),
      K(KEY_LEFT_BRACE),
      K(KEY_BAR),
      K(KEY_RIGHT_BRACE),
      K(KEY_TILDE),
      K(KEY_EURO),
      K(KEY_POUND),
      K(KEY_YEN),
      K(KEY_MIDDLE_DOT),
      K(KEY_SEARCH),
      K(KEY_DPAD_LEFT),
      K(KEY_DPAD_RIGHT),
      K(KEY_DPAD_UP),
      K(KEY_DPAD_DOWN),
      K(KEY_DPAD_CENTER),
      K(KEY_ENTER),
      K(KEY_PLAY),
  };
#undef K
  const auto found = kCodes.find(keyName);
  // Both registerKey and doKeyEvent rely on 0 meaning "no such key", so no listed name may have
  // that code.
  return found != kCodes.end() ? found->second : 0;
}

// --- handlers ----------------------------------------------------------------------------------

ZVKEventHandler::ZVKEventHandler() = default;

// Releases the actions; one whose last reference goes here unschedules its own delayed run.
// Listeners stay registered, but find their weak handle empty.
ZVKEventHandler::~ZVKEventHandler() = default;

// Sets the name only. Until handleNodeEvent stores a target, handleActions returns without running
// anything.
ZVKEventHandler* ZVKEventHandler::create(const std::string& eventName) {
  auto* handler = new ZVKEventHandler();
  handler->m_sEventName = eventName;
  handler->autorelease();
  return handler;
}

void ZVKEventHandler::addAction(ZVKEventAction* action) {
  if (action == nullptr) return;
  // The reader is copied at this moment, so setReader must come before addAction: a later
  // setReader does not reach actions already in the list.
  action->setReader(m_pReader);
  m_vActions.pushBack(action);
}

// A further call adds a listener and leaves earlier ones in place; each of them runs the actions
// for the target stored last.
bool ZVKEventHandler::handleNodeEvent(engine::Ref* target, const std::string& eventName) {
  // Stored before any check, because "onEnter" and "onExit" register nothing and return false, yet
  // handleActions needs their target when the reader runs them.
  m_target = RefHandle(target);
  m_sEventName = eventName;
  if (eventName.empty() || target == nullptr) return false;
  auto* node = dynamic_cast<engine::Node*>(target);
  if (eventName == "onTouch") {
    if (node == nullptr) return false;
    registerTouch(node);
    return true;
  }
  if (eventName == "onKeyPressed" || eventName == "onKeyReleased") {
    if (node == nullptr) return false;
    // setKeyName must have been called by now, since the listener takes its key code during
    // registration.
    registerKey(node, eventName == "onKeyPressed");
    return true;
  }
  if (eventName == "onWidgetClick") {
    auto* widget = dynamic_cast<engine::ui::Widget*>(target);
    if (widget == nullptr) return false;
    // The widget keeps the lambda and may outlive this handler, so a captured `this` could dangle;
    // the weak pointer just turns null.
    const engine::WeakPtr<ZVKEventHandler> alive(this);
    widget->addClickEventListener([alive](engine::Ref* sender) {
      if (ZVKEventHandler* handler = alive.get()) handler->clickEvent(sender);
    });
    return true;
  }
  // The short names are what the listener compares with the event text an animation sends, so they
  // must match it exactly.
  if (eventName == "onAnimationStart") return registerAnimation(target, "Start");
  if (eventName == "onAnimationEnd") return registerAnimation(target, "End");
  if (eventName == "onAnimationStop") return registerAnimation(target, "Stop");
  return false;
}

void ZVKEventHandler::registerTouch(engine::Node* node) {
  auto* listener = engine::EventListenerTouchOneByOne::create();
  // A touch that onTouchBegan accepts is not passed on to the listeners behind this one.
  listener->setSwallowTouches(true);
  const engine::WeakPtr<ZVKEventHandler> alive(this);
  // The node owns the listener (scene-graph priority), so the raw node pointer lives as long.
  listener->onTouchBegan = [node](engine::Touch* touch, engine::Event*) {
    // Returning true claims the touch, and only a claimed touch reaches onTouchEnded.
    return visibleUpwards(node) && insideNode(*node, *touch);
  };
  listener->onTouchEnded = [node, alive](engine::Touch* touch, engine::Event*) {
    // Dragging off the node cancels the tap: on a node 100 wide, a press at x = 10 released at x =
    // 200 runs nothing.
    if (!insideNode(*node, *touch)) return;
    if (ZVKEventHandler* handler = alive.get()) handler->handleActions();
  };
  // Scene-graph priority ties the listener to the node's place in the scene, so nodes drawn in
  // front get the touch first.
  dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

void ZVKEventHandler::registerKey(engine::Node* node, bool pressed) {
  auto* listener = engine::EventListenerKeyboard::create();
  const engine::WeakPtr<ZVKEventHandler> alive(this);
  // Each listener answers the key named when it was registered, even if the handler is later
  // registered again for another key.
  const int32_t code = getKeyCode(m_sKeyName);
  auto onKey = [alive, code](engine::KeyCode key, engine::Event* event) {
    // The codes are compared, not the names: a handler for "KEY_BACK" holds 6 and so also answers
    // KEY_ESCAPE.
    if (code == 0 || static_cast<int32_t>(key) != code) return;
    // Only a matched key is taken from the listeners behind this one.
    if (event != nullptr) event->stopPropagation();
    // Checked after propagation has been stopped, so a matching key is consumed even when the
    // handler is already gone.
    if (ZVKEventHandler* handler = alive.get()) handler->handleActions();
  };
  if (pressed) {
    // Just one of the two callbacks is set, so a press handler ignores the release of its key and
    // the other way round.
    listener->onKeyPressed = onKey;
  } else {
    listener->onKeyReleased = onKey;
  }
  dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

bool ZVKEventHandler::registerAnimation(engine::Ref* target, const char* animationEvent) {
  const engine::WeakPtr<ZVKEventHandler> alive(this);
  // listen() takes the event name as a std::string and so keeps its own copy. It returns false
  // when the target is not an animation, and that becomes handleNodeEvent's result.
  return eventanimation::listen(target, animationEvent, [alive]() {
    if (ZVKEventHandler* handler = alive.get()) handler->handleActions();
  });
}

// Taps, keys, widget clicks and animation events all end here, as does doKeyEvent.
void ZVKEventHandler::handleActions() {
  engine::Ref* target = m_target.get();
  // The handle gives null once a target node is gone, and then no action runs, not even one that
  // needs no node.
  if (target == nullptr) return;
  // An action may remove the layout, which releases the reader, this handler and the target;
  // they are let go in the reverse order.
  const engine::RefPtr<ZVKEventHandler> self(this);
  const engine::RefPtr<ZVKReader> reader(m_pReader);
  const engine::RefPtr<engine::Ref> held(target);
  // A copy, released before this handler: an action may load or drop layouts.
  const engine::Vector<ZVKEventAction*> actions(m_vActions);
  // Delayed actions only start their timer here, so the order is that of starting: with delays 0,
  // 2 and 0, the first and third run now and the second 2 seconds later. If the first removes the
  // layout, the third still runs, on the target held above.
  for (ZVKEventAction* action : actions) action->doDelayAction(target);
}

bool ZVKEventHandler::doKeyEvent(int32_t keyCode) {
  // Looked up on each call, so unlike a registered listener this follows a later setKeyName.
  const int32_t code = getKeyCode(m_sKeyName);
  if (code == 0 || keyCode != code) return false;  // an unknown name answers no key
  handleActions();
  return true;
}

void ZVKEventHandler::clickEvent(engine::Ref*) {
  // The sender is not used: the actions get the target stored by handleNodeEvent.
  handleActions();
}

}  // namespace zvk
