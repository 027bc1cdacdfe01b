// The keyframe animations of one layout: one manager per reader, created and destroyed with it.
// It holds the animations in parse order, finds them by tag and name, plays the automatic ones
// on load, and keeps the named callbacks that "Callback" key frames run. Engine thread only.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "zvk/ZVKAnimationActions.h"

namespace engine {
class FiniteTimeAction;
}

namespace zvk {

class ZVKAnimation;

class ZVKAnimationManager : public engine::Ref {
 public:
  /// Called with (animated node, callback name) when a "Callback" key frame's time comes.
  using Callback = std::function<void(engine::Ref*, const std::string&)>;

  /// An empty, autoreleased manager. Never null.
  static ZVKAnimationManager* create();

  /// Retains `animation`, sets its manager and enters it under its tag when the tag is greater
  /// than 0 (a later animation with the same tag takes the entry). Null is ignored.
  void addAnimation(ZVKAnimation* animation);
  /// Plays, in parse order, each animation marked "auto", logging "play auto %s".
  virtual void playAuto();
  /// Stops the animation entered under `tag` when there is one and it is playing.
  void stop(int tag);
  /// Plays every animation named `name`, in parse order; returns how many started.
  int playByName(const std::string& name);
  /// Stops every playing animation named `name`; returns how many.
  int stopByName(const std::string& name);
  /// Stops every playing animation; returns how many.
  int stopAll();

  [[nodiscard]] const engine::Vector<ZVKAnimation*>& getAnimations() const { return m_vAnimations; }
  /// The animation entered under `tag`, or null.
  [[nodiscard]] ZVKAnimation* getAnimationByTag(int tag) const;

  /// Whether an ending animation starts the ones named by its "next" (true unless turned off).
  void setChainNext(bool chainNext) { m_bChainNext = chainNext; }
  [[nodiscard]] bool isChainNext() const { return m_bChainNext; }

  /// Registers the function that "Callback" key frames named `name` call; an empty function
  /// removes the entry.
  void setCallback(const std::string& name, const Callback& callback);
  /// The function for `name`, or null; valid until the next setCallback.
  [[nodiscard]] const Callback* findCallback(const std::string& name) const;
  /// Registers (retains) the instant action that "Callback" key frames named `name` run on the
  /// animated node; null removes the entry.
  void setCallFunc(const std::string& name, engine::FiniteTimeAction* action);
  [[nodiscard]] engine::FiniteTimeAction* findCallFunc(const std::string& name) const;

  /// What the manager's key frames and actions hold instead of the manager itself; it reads as
  /// null once the manager is gone.
  [[nodiscard]] const AnimationManagerLink& getLink() const { return m_link; }

 protected:
  ZVKAnimationManager();
  /// Detaches and releases the animations and the registered actions.
  ~ZVKAnimationManager() override;

 private:
  /// Calls `act` on each animation named `name` (all when `name` is null), over a retained copy
  /// of the list, since playing or stopping one may add or release others.
  template <typename Act>
  int forEachNamed(const std::string* name, Act act);

  std::unordered_map<std::string, Callback> m_mapCallbacks;
  std::unordered_map<std::string, engine::RefPtr<engine::FiniteTimeAction>> m_mapCallFuncs;
  engine::Vector<ZVKAnimation*> m_vAnimations;
  std::unordered_map<int, ZVKAnimation*> m_mapAnimationsByTag;  // held by m_vAnimations
  bool m_bChainNext = true;
  AnimationManagerLink m_link;
};

}  // namespace zvk
