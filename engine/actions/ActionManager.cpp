// The action manager. Targets are kept in the order of their first action; removals during a
// frame null the slot (or, for the action that is stepping, mark it) and are compacted after the
// walk, so the walk never sees a container change.
#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <unordered_map>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

struct ActionManager::State {
  struct Element {
    Node* target = nullptr;  // not retained (retained only while its actions step)
    bool paused = false;
    std::vector<Action*> actions;  // retained; null marks a removed slot
    Action* current = nullptr;     // the action inside step(), if any
    bool currentStopped = false;   // it was stopped from inside its own step
    bool currentReadded = false;   // ... and run again, so it must not be unbound afterwards
  };

  std::unordered_map<const Node*, Element*> index;
  std::vector<std::unique_ptr<Element>> elements;  // order of first action
  bool updating = false;
  bool needsCompact = false;

  Element* find(const Node* target) const {
    auto it = index.find(target);
    return it == index.end() ? nullptr : it->second;
  }

  static bool isEmpty(const Element& e) {
    return std::all_of(e.actions.begin(), e.actions.end(), [](Action* a) { return a == nullptr; });
  }

  /// Takes `action` out of `e` (slot j). The action that is stepping is only marked: it ends its
  /// step and is unbound and released afterwards.
  void removeAt(Element& e, std::size_t j) {
    Action* action = e.actions[j];
    e.actions[j] = nullptr;
    needsCompact = true;
    if (action == e.current) {
      e.currentStopped = true;
      return;
    }
    action->stop();
    action->release();  // may destroy it
    compactUnlessUpdating();
  }

  void compactUnlessUpdating() {
    if (updating || !needsCompact) return;
    for (auto& e : elements) {
      e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr),
                       e->actions.end());
    }
    auto emptyElement = [this](const std::unique_ptr<Element>& e) {
      if (!e->actions.empty()) return false;
      index.erase(e->target);
      return true;
    };
    elements.erase(std::remove_if(elements.begin(), elements.end(), emptyElement),
                   elements.end());
    needsCompact = false;
  }

  Element* findRunning(const Action* action, std::size_t* slot) const {
    Element* e = find(action->getTarget());
    if (e == nullptr) return nullptr;
    for (std::size_t j = 0; j < e->actions.size(); ++j) {
      if (e->actions[j] == action) {
        *slot = j;
        return e;
      }
    }
    return nullptr;
  }
};

ActionManager::ActionManager() : state_(std::make_unique<State>()) {}

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (action == nullptr || target == nullptr) {
    log("ActionManager::addAction: refused; give an action and a target");
    return;
  }
  State& s = *state_;
  action->retain();
  // The same object running already (here or elsewhere) stops that run first.
  std::size_t slot = 0;
  if (State::Element* old = s.findRunning(action, &slot)) {
    if (action == old->current) old->currentReadded = true;
    s.removeAt(*old, slot);
  }
  State::Element* e = s.find(target);
  if (e == nullptr) {
    auto owned = std::make_unique<State::Element>();
    e = owned.get();
    e->target = target;
    e->paused = paused;
    s.index.emplace(target, e);
    s.elements.push_back(std::move(owned));
  } else if (State::isEmpty(*e)) {
    e->paused = paused;  // a target whose actions all ended starts afresh
  }
  e->actions.push_back(action);
  action->startWithTarget(target);
}

void ActionManager::update(float dt) {
  State& s = *state_;
  s.updating = true;
  const std::size_t elementCount = s.elements.size();
  for (std::size_t i = 0; i < elementCount; ++i) {
    State::Element* e = s.elements[i].get();
    if (e->paused || State::isEmpty(*e)) continue;
    // Held: a callback may remove the target from its parent. Letting go may destroy it, which
    // removes its remaining actions.
    const RefPtr<Node> target(e->target);
    const std::size_t actionCount = e->actions.size();
    for (std::size_t j = 0; j < actionCount && !e->paused; ++j) {
      Action* action = e->actions[j];
      if (action == nullptr) continue;
      e->current = action;
      e->currentStopped = false;
      e->currentReadded = false;
      action->step(dt);
      e->current = nullptr;
      if (e->currentStopped) {
        if (!e->currentReadded) action->stop();
        action->release();
      } else if (action->isDone()) {
        e->actions[j] = nullptr;
        s.needsCompact = true;
        action->stop();
        action->release();
      }
    }
  }
  s.updating = false;
  s.compactUnlessUpdating();
}

void ActionManager::removeAction(Action* action) {
  if (action == nullptr) return;
  std::size_t slot = 0;
  if (State::Element* e = state_->findRunning(action, &slot)) state_->removeAt(*e, slot);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  State::Element* e = state_->find(target);
  if (e == nullptr) return;
  for (std::size_t j = 0; j < e->actions.size(); ++j) {
    if (e->actions[j] != nullptr && e->actions[j]->getTag() == tag) {
      state_->removeAt(*e, j);
      return;
    }
  }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  State::Element* e = state_->find(target);
  if (e == nullptr) return;
  for (std::size_t j = 0; j < e->actions.size(); ++j) {
    // removeAt may compact and shrink the list; re-find the element each time.
    if (e->actions[j] != nullptr && e->actions[j]->getTag() == tag) {
      state_->removeAt(*e, j);
      e = state_->find(target);
      if (e == nullptr) return;
      j = static_cast<std::size_t>(-1);  // restart: compaction may have moved the slots
    }
  }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  State& s = *state_;
  State::Element* e = s.find(target);
  if (e == nullptr) return;
  // Take the list first: releasing an action may re-enter the manager.
  std::vector<Action*> actions;
  for (std::size_t j = 0; j < e->actions.size(); ++j) {
    Action* action = e->actions[j];
    if (action == nullptr) continue;
    e->actions[j] = nullptr;
    if (action == e->current) {
      e->currentStopped = true;
    } else {
      actions.push_back(action);
    }
  }
  s.needsCompact = true;
  for (Action* action : actions) {
    action->stop();
    action->release();
  }
  s.compactUnlessUpdating();
}

void ActionManager::removeAllActions() {
  std::vector<Node*> targets;
  for (auto& e : state_->elements) targets.push_back(e->target);
  for (Node* target : targets) removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  State::Element* e = state_->find(target);
  if (e == nullptr) return nullptr;
  for (Action* action : e->actions) {
    if (action != nullptr && action->getTag() == tag) return action;
  }
  return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  State::Element* e = state_->find(target);
  if (e == nullptr) return 0;
  return static_cast<std::size_t>(
      std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
  std::size_t count = 0;
  for (auto& e : state_->elements) count += getNumberOfRunningActionsInTarget(e->target);
  return count;
}

void ActionManager::pauseTarget(Node* target) {
  if (State::Element* e = state_->find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (State::Element* e = state_->find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
  State::Element* e = state_->find(target);
  return e != nullptr && e->paused;
}

std::vector<Node*> ActionManager::pauseAllRunningActions() {
  std::vector<Node*> paused;
  for (auto& e : state_->elements) {
    if (!e->paused && !State::isEmpty(*e)) {
      e->paused = true;
      paused.push_back(e->target);
    }
  }
  return paused;
}

void ActionManager::resumeTargets(const std::vector<Node*>& targets) {
  for (Node* target : targets) resumeTarget(target);
}

void ActionManager::reset() { removeAllActions(); }

}  // namespace engine
