// Runs every action of every unpaused target once per frame, in the order targets and actions were
// added. Owned by the Director, stepped first in each frame's scheduler update. Engine thread.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
 public:
  ActionManager();
  ~ActionManager() override;

  /// Retains `action` and starts it on `target`. An action already running (on any target) is
  /// stopped there first. Null action or target refused with a log line.
  void addAction(Action* action, Node* target, bool paused);
  /// Steps every action of every unpaused target. An action stopped while it steps (from its own
  /// callback) finishes that step and is removed after it; actions added during the frame first
  /// step in the next one. Targets are kept alive for the duration of their step.
  void update(float dt);

  /// Stops and releases. Warning: releasing may destroy the action.
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  void removeAllActions();

  [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
  [[nodiscard]] std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  [[nodiscard]] std::size_t getNumberOfRunningActions() const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  [[nodiscard]] bool isTargetPaused(const Node* target) const;
  /// Pauses every target with actions and returns them for resumeTargets.
  std::vector<Node*> pauseAllRunningActions();
  void resumeTargets(const std::vector<Node*>& targets);

  /// Drops everything (test fixture).
  void reset();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
