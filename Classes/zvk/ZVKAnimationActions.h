// The engine actions that keyframe channels are built from besides the engine's own: the end
// marker of a channel, a named callback, a delayed z-order change and the hold-then-jump ease.
// Engine thread only.
#pragma once

#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/EaseActions.h"
#include "engine/base/WeakPtr.h"

namespace zvk {

class ZVKAnimationManager;

/// A manager as the actions of its animations see it: null once the manager is gone, so an
/// action kept past its layout never reaches a destroyed manager.
using AnimationManagerLink = engine::WeakPtr<ZVKAnimationManager>;

/// Closes a channel's sequence; it does nothing visible. clone() and reverse() give null.
class ChannelEndAction : public engine::ActionInstant {
 public:
  /// Autoreleased; never null.
  static ChannelEndAction* create();
  void update(float t) override;
  [[nodiscard]] ChannelEndAction* clone() const override;
  [[nodiscard]] ChannelEndAction* reverse() const override;

 protected:
  ChannelEndAction() = default;
};

/// Runs a callback registered on the manager under a name, once, when its time comes: the
/// manager's function for the name with (target node, name), then the manager's instant action
/// for the name on the target. A manager that is gone, or a name registered nowhere, does
/// nothing. clone() and reverse() give null.
class CallbackAction : public engine::ActionInterval {
 public:
  /// Autoreleased; never null.
  static CallbackAction* create(AnimationManagerLink manager, const std::string& name,
                                const std::string& argument);
  void startWithTarget(engine::Node* target) override;
  void update(float t) override;
  [[nodiscard]] CallbackAction* clone() const override;
  [[nodiscard]] CallbackAction* reverse() const override;
  [[nodiscard]] const std::string& getName() const { return m_sName; }
  [[nodiscard]] const std::string& getArgument() const { return m_sArgument; }

 protected:
  CallbackAction() = default;

 private:
  AnimationManagerLink m_manager;
  std::string m_sName;
  std::string m_sArgument;
  bool m_bDone = false;  // acted in this run
};

/// Takes `duration` seconds in a sequence and sets the target's local z order when they are
/// over. clone() and reverse() give null.
class ZOrderAction : public engine::ActionInstant {
 public:
  /// Autoreleased; never null. A negative duration is taken as 0.
  static ZOrderAction* create(float duration, int zOrder);
  void update(float t) override;
  [[nodiscard]] ZOrderAction* clone() const override;
  [[nodiscard]] ZOrderAction* reverse() const override;
  [[nodiscard]] int getZOrder() const { return m_iZOrder; }

 protected:
  ZOrderAction() = default;

 private:
  int m_iZOrder = 0;
};

/// Holds the inner action at its start for the whole segment and jumps to its end at the end:
/// inner progress 0 before the end, 1 at the end.
class ZVKEaseInstant : public engine::ActionEase {
 public:
  /// Autoreleased; null (log line) for a null action.
  static ZVKEaseInstant* create(engine::ActionInterval* action);
  [[nodiscard]] ZVKEaseInstant* clone() const override;
  [[nodiscard]] ZVKEaseInstant* reverse() const override;

 protected:
  ZVKEaseInstant() = default;
  [[nodiscard]] float ease(float t) const override;
};

}  // namespace zvk
