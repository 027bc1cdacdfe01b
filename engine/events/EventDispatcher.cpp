// The event dispatcher. Listeners are kept per dispatch group with a cached delivery order, rebuilt
// when registrations, priorities or the drawing order change. Each dispatch walks a snapshot, and
// listeners removed during a dispatch are released only when the outermost dispatch ends.
// Removal leaves a hole at the listener's registration slot, closed in one pass when holes pile
// up or the order is rebuilt, so tearing down a tree of many listeners stays linear.
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/TransitionScene.h"

namespace engine {
namespace {

// Group names as strings, built once, so that a dispatch allocates nothing to look them up.
const std::string kOneByOneID = EventListenerTouchOneByOne::LISTENER_ID;
const std::string kAllAtOnceID = EventListenerTouchAllAtOnce::LISTENER_ID;
const std::string kKeyboardID = EventListenerKeyboard::LISTENER_ID;
const std::string kAccelerationID = EventListenerAcceleration::LISTENER_ID;

}  // namespace

// Registration stores a listener in its group and, for scene-graph listeners, also under its node;
// dispatch walks only a per-depth copy of the group's sorted list. The group's lists hold one
// reference per listener, which removal drops at once or passes to toRelease.
struct EventDispatcher::State {
  struct Group {
    // Retained, in registration order; null at the slot of a removed listener until compacted.
    std::vector<EventListener*> fixed;
    std::vector<EventListener*> sceneGraph;
    std::size_t holes = 0;               // null slots in the two lists
    // After a removal this may still hold a pointer to a destroyed listener, so it must not be
    // read while dirty is set; snapshotOf sorts first.
    std::vector<EventListener*> sorted;  // delivery order (same references)
    bool dirty = true;
    unsigned long orderGeneration = 0;  // drawing-order generation `sorted` was built against

    [[nodiscard]] std::size_t size() const { return fixed.size() + sceneGraph.size() - holes; }
    [[nodiscard]] bool empty() const { return size() == 0; }
    /// Every registered listener, fixed ones first, each list in registration order.
    [[nodiscard]] std::vector<EventListener*> listeners() const {
      // The result is a copy, which lets callers remove listeners while walking it even though
      // removal punches holes, compacts or erases the group.
      std::vector<EventListener*> all;
      all.reserve(size());
      for (const auto* list : {&fixed, &sceneGraph}) {
        for (EventListener* l : *list) {
          if (l != nullptr) all.push_back(l);
        }
      }
      return all;
    }
    /// Closes the holes, keeping the order of the rest, and renumbers their slots.
    void compact() {
      if (holes == 0) return;
      for (auto* list : {&fixed, &sceneGraph}) {
        // The write position cannot run ahead of the read position, so working in place overwrites
        // only slots already read. With A, null, C, the entry C moves from slot 2 to slot 1 and
        // the list shrinks to two.
        std::size_t next = 0;
        for (EventListener* l : *list) {
          if (l == nullptr) continue;
          l->setRegistrationSlot(next);
          (*list)[next++] = l;
        }
        list->resize(next);
      }
      holes = 0;
    }
  };

  std::unordered_map<std::string, Group> groups;
  std::unordered_map<const Node*, std::vector<EventListener*>> nodeListeners;
  std::unordered_map<const Node*, unsigned> drawOrder;  // nodes with listeners -> drawing index
  unsigned long orderGeneration = 0;
  std::vector<EventListener*> toRelease;  // removed during a dispatch
  int dispatchDepth = 0;
  std::deque<std::vector<EventListener*>> snapshots;  // one per depth; a deque keeps outer ones in place
  std::map<int, Touch*> activeTouches;                 // retained, by touch id

  // Numbers nodes in the order they are drawn: children with a negative z order, then the node,
  // then the remaining children. If a node and its children at z -1 and 0 all have listeners,
  // starting from 1, the child at -1 gets 1, the node 2 and the other child 3.
  void walkDrawingOrder(Node* node, unsigned& next) {
    // The first loop stops at the first child that is not negative, so it depends on the children
    // being sorted.
    node->sortAllChildren();
    const std::vector<Node*>& children = node->getChildren().data();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
      walkDrawingOrder(children[i], next);
    }
    if (node->getSceneGraphListenerCount() > 0) drawOrder[node] = next++;
    for (; i < children.size(); ++i) walkDrawingOrder(children[i], next);
  }

  void rebuildDrawingOrder() {
    drawOrder.clear();
    unsigned next = 1;  // 0: not on the stage, behind everything
    Scene* scene = Director::getInstance()->getRunningScene();
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) {
      // The outgoing scene is numbered first, so listeners in the incoming scene get higher
      // numbers and come earlier in delivery.
      if (transition->getOutScene() != nullptr) walkDrawingOrder(transition->getOutScene(), next);
      walkDrawingOrder(transition->getInScene(), next);
    } else if (scene != nullptr) {
      walkDrawingOrder(scene, next);
    }
    // One rebuild outdates the sorted list of every group with scene-graph listeners, not just the
    // group that asked for it; each re-sorts when it is next dispatched to.
    ++orderGeneration;
  }

  unsigned orderOf(const EventListener* listener) const {
    auto it = drawOrder.find(listener->getAssociatedNode());
    // Nodes outside the running scene were not visited and get 0, which puts their listeners after
    // the numbered ones.
    return it == drawOrder.end() ? 0u : it->second;
  }

  void sortGroup(Group& group) {
    // Must come first: the comparators below dereference each entry, and a hole would be a null
    // pointer.
    group.compact();
    group.sorted.clear();
    std::vector<EventListener*> fixed = group.fixed;
    std::stable_sort(fixed.begin(), fixed.end(), [](const EventListener* a, const EventListener* b) {
      return a->getFixedPriority() < b->getFixedPriority();
    });
    std::vector<EventListener*> scene = group.sceneGraph;
    std::stable_sort(scene.begin(), scene.end(), [this](const EventListener* a, const EventListener* b) {
      return orderOf(a) > orderOf(b);  // front-most (drawn last) first
    });
    // The sorted fixed list is split where priorities turn positive, and the scene-graph listeners
    // go in between. Fixed priorities 2, -5, 1 with nodes A at 1 and B at 3 give -5, B, A, 1, 2.
    auto firstPositive = std::find_if(fixed.begin(), fixed.end(),
                                      [](const EventListener* l) { return l->getFixedPriority() > 0; });
    group.sorted.insert(group.sorted.end(), fixed.begin(), firstPositive);
    group.sorted.insert(group.sorted.end(), scene.begin(), scene.end());
    group.sorted.insert(group.sorted.end(), firstPositive, fixed.end());
    group.dirty = false;
    group.orderGeneration = orderGeneration;
  }

  /// Copies the delivery order of `listenerID` into this depth's snapshot; null when there is
  /// no such group.
  std::vector<EventListener*>* snapshotOf(const std::string& listenerID, bool& sceneGraphDirty) {
    auto it = groups.find(listenerID);
    if (it == groups.end()) return nullptr;
    Group& group = it->second;
    // The drawing order is walked only when a group needs it, so a key or custom event without
    // scene-graph listeners leaves the flag set for a later group that has some.
    if (!group.sceneGraph.empty() && sceneGraphDirty) {
      rebuildDrawingOrder();
      sceneGraphDirty = false;
    }
    if (group.dirty || (!group.sceneGraph.empty() && group.orderGeneration != orderGeneration)) {
      sortGroup(group);
    }
    // The caller's Scope has already raised the depth, so the outermost dispatch uses index 1 and
    // a dispatch made from one of its listeners uses index 2, leaving the outer list untouched.
    if (snapshots.size() <= static_cast<std::size_t>(dispatchDepth)) snapshots.resize(dispatchDepth + 1);
    std::vector<EventListener*>& snapshot = snapshots[dispatchDepth];
    snapshot.assign(group.sorted.begin(), group.sorted.end());
    return &snapshot;
  }

  static bool isActive(const EventListener* listener) {
    // Tested just before each callback rather than when the snapshot is made, because an earlier
    // listener may have removed, disabled or paused this one.
    return listener->isRegistered() && listener->isEnabled() && !listener->isPaused();
  }

  void finishDispatch() {
    if (--dispatchDepth > 0) return;
    std::vector<EventListener*> released;
    // The list is taken over before any release, since a destructor run by release may start
    // another dispatch that adds to toRelease or ends by emptying it.
    released.swap(toRelease);
    for (EventListener* listener : released) listener->release();
  }

  /// Raises the dispatch depth for its lifetime.
  class Scope {
   public:
    // Tying the depth to a scope lowers it again on every way out of the dispatch, including
    // continue, return and an exception from a callback.
    explicit Scope(State& state) : state_(state) { ++state_.dispatchDepth; }
    ~Scope() { state_.finishDispatch(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    State& state_;
  };
};

EventDispatcher::EventDispatcher() : state_(std::make_unique<State>()) {}

EventDispatcher::~EventDispatcher() { reset(); }

// --- registration -------------------------------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  if (listener == nullptr || node == nullptr) {
    log("EventDispatcher: a scene-graph listener needs a listener and a node");
    return;
  }
  registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
  if (listener == nullptr) {
    log("EventDispatcher: the listener is null");
    return;
  }
  if (fixedPriority == 0) {
    log("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners; use another");
    return;
  }
  registerListener(listener, nullptr, fixedPriority);
}

void EventDispatcher::registerListener(EventListener* listener, Node* node, int fixedPriority) {
  if (!listener->checkAvailable()) return;
  if (listener->isRegistered()) {
    log("EventDispatcher: the listener is already registered; register a clone instead");
    return;
  }
  listener->retain();
  listener->setRegistered(true);
  listener->setFixedPriority(fixedPriority);
  listener->setAssociatedNode(node);
  // A listener on a node that is not yet running starts paused and waits for
  // resumeEventListenersForTarget.
  listener->setPaused(node != nullptr && !node->isRunning());
  State::Group& group = state_->groups[listener->getListenerID()];
  group.dirty = true;
  std::vector<EventListener*>& list = node == nullptr ? group.fixed : group.sceneGraph;
  // Taken before the push, the size is the index the listener is about to occupy; removal uses it
  // to reach the slot without a search.
  listener->setRegistrationSlot(list.size());
  list.push_back(listener);
  if (node == nullptr) return;
  state_->nodeListeners[node].push_back(listener);
  // walkDrawingOrder numbers only nodes with a count above zero, so the count must be raised here
  // and lowered in removeEventListener.
  node->setSceneGraphListenerCount(node->getSceneGraphListenerCount() + 1);
  sceneGraphDirty_ = true;
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
  EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
  if (listener == nullptr) return nullptr;
  addEventListenerWithFixedPriority(listener, 1);
  return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  if (listener == nullptr || !listener->isRegistered()) return;
  State& s = *state_;
  // Cleared before the lists are touched, so a snapshot already being walked skips the listener
  // from here on.
  listener->setRegistered(false);
  auto groupIt = s.groups.find(listener->getListenerID());
  if (groupIt != s.groups.end()) {
    State::Group& group = groupIt->second;
    auto& list = listener->getAssociatedNode() != nullptr ? group.sceneGraph : group.fixed;
    std::size_t slot = listener->getRegistrationSlot();
    if (slot >= list.size() || list[slot] != listener) {  // never expected; a search keeps it safe
      slot = static_cast<std::size_t>(std::find(list.begin(), list.end(), listener) - list.begin());
    }
    if (slot < list.size()) {
      list[slot] = nullptr;
      ++group.holes;
    }
    group.dirty = true;
    if (group.empty() && s.dispatchDepth == 0) {
      s.groups.erase(groupIt);
    } else if (group.holes > 16 && group.holes * 2 > group.fixed.size() + group.sceneGraph.size()) {
      // If 40 slots lose listeners with no sort in between, 20 holes are not enough, as 40 > 40
      // fails; the 21st removal gives 42 > 40 and leaves 19 listeners. Groups with 16 holes or
      // fewer wait for sortGroup.
      group.compact();  // amortised: each compaction follows as many removals as it keeps
    }
  }
  if (Node* node = listener->getAssociatedNode()) {
    auto nodeIt = s.nodeListeners.find(node);
    if (nodeIt != s.nodeListeners.end()) {
      auto& list = nodeIt->second;
      list.erase(std::remove(list.begin(), list.end(), listener), list.end());
      if (list.empty()) s.nodeListeners.erase(nodeIt);
    }
    // sceneGraphDirty_ is not set, because taking a listener away does not change the relative
    // order of the others.
    node->setSceneGraphListenerCount(node->getSceneGraphListenerCount() - 1);
    listener->setAssociatedNode(nullptr);
  }
  if (auto* oneByOne = dynamic_cast<EventListenerTouchOneByOne*>(listener)) {
    // Claims are dropped with the registration, so a listener registered again later does not
    // receive the rest of an old touch.
    while (!oneByOne->getClaimedTouches().empty()) {
      oneByOne->removeClaimedTouch(oneByOne->getClaimedTouches().back());
    }
  }
  // Within a dispatch the listener may be the one whose callback is running, or may still sit in a
  // snapshot, so destroying it now would leave the loops with a dangling pointer.
  if (s.dispatchDepth > 0) {
    s.toRelease.push_back(listener);
  } else {
    listener->release();  // may destroy it
  }
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
  // Removal may erase groups from the map, which would invalidate this iteration, so the matches
  // are gathered first.
  std::vector<EventListener*> matching;
  for (auto& [id, group] : state_->groups) {
    for (EventListener* l : group.listeners()) {
      if (l->getType() == type) matching.push_back(l);
    }
  }
  for (EventListener* listener : matching) removeEventListener(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
  if (node == nullptr) return;
  auto it = state_->nodeListeners.find(node);
  if (it != state_->nodeListeners.end()) {
    // A copy, because each removal edits the node's own list and the last one erases it.
    std::vector<EventListener*> listeners = it->second;
    for (EventListener* listener : listeners) removeEventListener(listener);
  }
  if (recursive) {
    for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
  }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
  auto it = state_->groups.find(eventName);
  if (it == state_->groups.end()) return;
  for (EventListener* listener : it->second.listeners()) removeEventListener(listener);
}

void EventDispatcher::removeAllEventListeners() {
  std::vector<EventListener*> all;
  for (auto& [id, group] : state_->groups) {
    std::vector<EventListener*> listeners = group.listeners();
    all.insert(all.end(), listeners.begin(), listeners.end());
  }
  for (EventListener* listener : all) removeEventListener(listener);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
  setPausedForTarget(node, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
  setPausedForTarget(node, recursive, false);
}

void EventDispatcher::setPausedForTarget(Node* node, bool recursive, bool paused) {
  if (node == nullptr) return;
  auto it = state_->nodeListeners.find(node);
  if (it != state_->nodeListeners.end()) {
    // Paused listeners stay in the sorted list and are skipped by isActive, so no re-sort is
    // needed.
    for (EventListener* listener : it->second) listener->setPaused(paused);
  }
  if (recursive) {
    for (Node* child : node->getChildren()) setPausedForTarget(child, true, paused);
  }
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
  if (listener == nullptr || !listener->isRegistered() || listener->getAssociatedNode() != nullptr) {
    return;
  }
  if (fixedPriority == 0) {
    log("EventDispatcher::setPriority: 0 is reserved for scene-graph listeners; use another");
    return;
  }
  listener->setFixedPriority(fixedPriority);
  auto it = state_->groups.find(listener->getListenerID());
  // The new priority applies from the next snapshot; a dispatch in progress keeps its order.
  if (it != state_->groups.end()) it->second.dirty = true;
}

bool EventDispatcher::hasEventListener(const std::string& listenerID) const {
  auto it = state_->groups.find(listenerID);
  return it != state_->groups.end() && !it->second.empty();
}

// --- dispatch -----------------------------------------------------------------------------------

void EventDispatcher::dispatchEvent(Event* event) {
  if (event == nullptr || !enabled_) return;
  State& s = *state_;
  if (event->getType() == Event::Type::TOUCH) {
    auto* touchEvent = static_cast<EventTouch*>(event);
    // Each touch gets its own snapshot and scope, so listeners changed while handling one touch
    // are taken into account for the next touch of the same event.
    for (Touch* touch : touchEvent->getTouches()) {
      // One-by-one listeners take each touch in turn; all-at-once listeners get the rest.
      State::Scope scope(s);
      bool swallowed = false;
      if (std::vector<EventListener*>* listeners = s.snapshotOf(kOneByOneID, sceneGraphDirty_)) {
        const TouchPhase phase = touchEvent->getEventCode();
        for (EventListener* base : *listeners) {
          if (!State::isActive(base)) continue;
          auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
          event->setCurrentTarget(listener->getAssociatedNode());
          bool claimed = false;
          // Only a began is offered to listeners without a claim; moved, ended and cancelled go to
          // those whose onTouchBegan returned true for this touch.
          if (phase == TouchPhase::BEGAN) {
            claimed = listener->onTouchBegan && listener->onTouchBegan(touch, event);
            // If the callback removed its own listener, removeEventListener has already cleared
            // the claims, and a new one added now would outlast the registration.
            if (claimed && listener->isRegistered()) listener->addClaimedTouch(touch);
          } else if (listener->hasClaimed(touch)) {
            claimed = true;
            if (phase == TouchPhase::MOVED) {
              if (listener->onTouchMoved) listener->onTouchMoved(touch, event);
            } else {
              listener->removeClaimedTouch(touch);
              auto& callback = phase == TouchPhase::ENDED ? listener->onTouchEnded
                                                          : listener->onTouchCancelled;
              if (callback) callback(touch, event);
            }
          }
          // If front listener A claims a began and swallows touches, B behind it is not asked. If
          // A does not swallow, B may claim as well, and the all-at-once listeners can also
          // receive the touch. Stopping the event counts as swallowing.
          if (event->isStopped() || (claimed && listener->isSwallowTouches())) {
            swallowed = true;
            break;
          }
        }
      }
      if (swallowed) continue;
      if (std::vector<EventListener*>* listeners = s.snapshotOf(kAllAtOnceID, sceneGraphDirty_)) {
        const std::vector<Touch*> one{touch};
        for (EventListener* base : *listeners) {
          if (!State::isActive(base)) continue;
          auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
          event->setCurrentTarget(listener->getAssociatedNode());
          switch (touchEvent->getEventCode()) {
            case TouchPhase::BEGAN:
              if (listener->onTouchesBegan) listener->onTouchesBegan(one, event);
              break;
            case TouchPhase::MOVED:
              if (listener->onTouchesMoved) listener->onTouchesMoved(one, event);
              break;
            case TouchPhase::ENDED:
              if (listener->onTouchesEnded) listener->onTouchesEnded(one, event);
              break;
            case TouchPhase::CANCELLED:
              if (listener->onTouchesCancelled) listener->onTouchesCancelled(one, event);
              break;
          }
          if (event->isStopped()) break;
        }
      }
    }
    return;
  }

  const std::string* listenerID = &kKeyboardID;
  if (event->getType() == Event::Type::ACCELERATION) listenerID = &kAccelerationID;
  if (event->getType() == Event::Type::CUSTOM) {
    listenerID = &static_cast<EventCustom*>(event)->getEventName();
  }
  State::Scope scope(s);
  std::vector<EventListener*>* listeners = s.snapshotOf(*listenerID, sceneGraphDirty_);
  if (listeners == nullptr) return;
  for (EventListener* base : *listeners) {
    if (!State::isActive(base)) continue;
    event->setCurrentTarget(base->getAssociatedNode());
    switch (event->getType()) {
      case Event::Type::KEYBOARD: {
        auto* listener = static_cast<EventListenerKeyboard*>(base);
        auto* key = static_cast<EventKeyboard*>(event);
        auto& callback = key->isPressed() ? listener->onKeyPressed : listener->onKeyReleased;
        if (callback) callback(key->getKeyCode(), event);
        break;
      }
      case Event::Type::ACCELERATION: {
        // Each listener gets its own copy, so a change made through the pointer does not reach the
        // next one.
        Acceleration sample = static_cast<EventAcceleration*>(event)->getAcceleration();
        auto& callback = static_cast<EventListenerAcceleration*>(base)->onAccelerationEvent;
        if (callback) callback(&sample, event);
        break;
      }
      case Event::Type::CUSTOM: {
        auto& callback = static_cast<EventListenerCustom*>(base)->onCustomEvent;
        if (callback) callback(static_cast<EventCustom*>(event));
        break;
      }
      case Event::Type::TOUCH:
        break;
    }
    if (event->isStopped()) break;
  }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
  if (!hasEventListener(eventName)) return;
  EventCustom event(eventName);
  event.setUserData(userData);
  dispatchEvent(&event);
}

// --- injection ----------------------------------------------------------------------------------

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& location) {
  State& s = *state_;
  auto it = s.activeTouches.find(id);
  Touch* touch = nullptr;
  if (phase == TouchPhase::BEGAN) {
    if (it != s.activeTouches.end()) {
      log("EventDispatcher::dispatchTouch: touch %d has already begun; end it first", id);
      return;
    }
    touch = Touch::create(id, location);
    // The map's own reference keeps the same Touch object alive from began to ended or cancelled,
    // which lets claims made at began match later phases.
    touch->retain();
    s.activeTouches.emplace(id, touch);
  } else {
    if (it == s.activeTouches.end()) {
      log("EventDispatcher::dispatchTouch: touch %d has not begun; begin it first", id);
      return;
    }
    touch = it->second;
    // Done for every later phase, so an ended or cancelled touch carries its final location.
    touch->moveTo(location);
  }

  // Touches are held back while a transition swaps the scenes.
  if (dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene()) == nullptr) {
    const RefPtr<Touch> keepAlive(touch);  // a listener may reset the dispatcher
    EventTouch event(phase);
    event.setTouches({touch});
    dispatchEvent(&event);
  }

  // This runs even when the event was held back by a transition, so a touch begun before one and
  // ended during it still leaves the map.
  if (phase == TouchPhase::ENDED || phase == TouchPhase::CANCELLED) {
    // No listener keeps a claim on a touch that is gone (paused claimers never saw the end).
    auto group = s.groups.find(kOneByOneID);
    if (group != s.groups.end()) {
      for (auto* list : {&group->second.sceneGraph, &group->second.fixed}) {
        for (EventListener* l : *list) {
          if (l != nullptr) static_cast<EventListenerTouchOneByOne*>(l)->removeClaimedTouch(touch);
        }
      }
    }
    // Looked up again because a callback may have reset the dispatcher or ended this touch, making
    // the earlier iterator invalid. The pointer comparison leaves alone a new touch that a
    // callback began under the same id.
    auto ended = s.activeTouches.find(id);
    if (ended != s.activeTouches.end() && ended->second == touch) {
      s.activeTouches.erase(ended);
      touch->release();
    }
  }
}

void EventDispatcher::tap(const Vec2& location) {
  // If touch 0 is already active, the began is refused and the ended finishes that earlier touch.
  dispatchTouch(TouchPhase::BEGAN, 0, location);
  dispatchTouch(TouchPhase::ENDED, 0, location);
}

void EventDispatcher::press(KeyCode key) {
  dispatchKey(key, true);
  dispatchKey(key, false);
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
  EventKeyboard event(key, pressed);
  dispatchEvent(&event);
}

void EventDispatcher::dispatchAcceleration(const Acceleration& acceleration) {
  EventAcceleration event(acceleration);
  dispatchEvent(&event);
}

std::size_t EventDispatcher::getActiveTouchCount() const { return state_->activeTouches.size(); }

void EventDispatcher::reset() {
  // Listeners go first, which empties their claims before the touches are released.
  removeAllEventListeners();
  State& s = *state_;
  for (auto& [id, touch] : s.activeTouches) touch->release();
  s.activeTouches.clear();
  // A reset from inside a callback keeps the maps; the running dispatch then finds the remaining
  // listeners of its snapshot unregistered, and finishDispatch releases them later.
  if (s.dispatchDepth == 0) {
    s.groups.clear();
    s.nodeListeners.clear();
    s.drawOrder.clear();
  }
  enabled_ = true;
  sceneGraphDirty_ = true;
}

}  // namespace engine
