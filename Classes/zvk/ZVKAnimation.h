// A keyframe animation of a layout: channels that run together on one node, with start, end
// and stop reported to listeners and an optional chain to the animations named by "next".
// Engine thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "zvk/RefHandle.h"
#include "zvk/ZVKChannel.h"

namespace engine {
class FiniteTimeAction;
class Node;
}  // namespace engine

namespace zvk {

class ZVKAnimationManager;

class ZVKAnimation : public engine::Ref {
 public:
  /// Called with (animation, "Start" | "End" | "Stop").
  using Listener = std::function<void(ZVKAnimation*, const std::string&)>;

  /// An idle, autoreleased animation with the defaults (unit time 0.1 s, loop 1). Never null.
  static ZVKAnimation* create();

  /// Plays from the start on the object's node, restarting a run in progress. The combined
  /// action is built on the first play and reused. Reports "Start" when the action was really
  /// started; with no node or no action logs "invalid action node" and reports nothing.
  /// Returns whether it started. Called from inside the animation's own run (its end chaining
  /// to itself, a listener replaying it), the run stops now and the new one starts with the
  /// scheduler's next pass, after the current action step (an action cannot be restarted in
  /// the middle of its own step); returns true then. Warning: listeners may release the
  /// layout; the animation stays alive until the call returns.
  virtual bool playAction();
  /// Stops a run on the node (if any) and reports "Stop" in any case.
  virtual void stopAction();
  /// True when there is no combined action yet or it has finished.
  [[nodiscard]] virtual bool isActionDoneOnce() const;
  /// The combined action, built if needed; null when there is no node to check the channels
  /// against. Channels that give no action or do not fit the node are skipped with
  /// "invalid action for %s".
  virtual engine::FiniteTimeAction* createActions();
  /// The object as a node; null when it is none or gone.
  [[nodiscard]] virtual engine::Node* getActionNode() const;
  /// Runs the combined action on the node from the start. False (log "invalid action node")
  /// when either is missing.
  virtual bool runAction();

  /// True while the combined action runs on the node.
  [[nodiscard]] bool isPlaying() const;
  /// Calls every listener with `name` (a copy of the list: listeners may add listeners).
  void fireAnimationEvent(const std::string& name);
  void addListener(const Listener& listener);
  [[nodiscard]] std::size_t getListenerCount() const { return m_vListeners.size(); }

  /// Sets the channel's animation and retains it. Null is ignored.
  void addChannel(ZVKChannel* channel);
  /// The first channel of `type`, or a new one with the animation's loop and unit time and no
  /// delay (added). Never null.
  ZVKChannel* getOrCreateChannel(const std::string& type);
  [[nodiscard]] const engine::Vector<ZVKChannel*>& getChannels() const { return m_vChannels; }

  /// Does nothing; kept as the point where a run's channels begin.
  virtual void onAnimationStart() {}
  /// Reports "End", stops the run when its channels are still going (a "duration" shorter than
  /// the channels, which reports "Stop"), and starts the animations named by "next". All of it
  /// happens once per play, however many times the run reaches an end.
  virtual void onAnimationEnd();

  // --- attributes -----------------------------------------------------------------------------
  void setManager(ZVKAnimationManager* manager) { m_pManager = manager; }
  [[nodiscard]] ZVKAnimationManager* getManager() const { return m_pManager; }
  void setAutoPlay(bool autoPlay) { m_bAutoPlay = autoPlay; }
  [[nodiscard]] bool isAutoPlay() const { return m_bAutoPlay; }
  void setUnitTime(float seconds) { m_fUnitTime = seconds; }
  [[nodiscard]] float getUnitTime() const { return m_fUnitTime; }
  void setName(const std::string& name) { m_sName = name; }
  [[nodiscard]] const std::string& getName() const { return m_sName; }
  void setNext(const std::string& next) { m_sNext = next; }
  [[nodiscard]] const std::string& getNext() const { return m_sNext; }
  void setActionTag(int tag) { m_iTag = tag; }
  [[nodiscard]] int getActionTag() const { return m_iTag; }
  void setLoop(int loop) { m_iLoop = loop; }
  [[nodiscard]] int getLoop() const { return m_iLoop; }
  void setDelay(float seconds) { m_fDelay = seconds; }
  [[nodiscard]] float getDelay() const { return m_fDelay; }
  void setDuration(float seconds) { m_fDuration = seconds; }
  [[nodiscard]] float getDuration() const { return m_fDuration; }
  /// The object it acts on: a node is held weakly, anything else retained.
  void setObject(engine::Ref* object);
  [[nodiscard]] engine::Ref* getObject() const { return m_object.get(); }

 protected:
  ZVKAnimation();
  /// Stops a run still going on a live node, so no callback of it reaches this object.
  ~ZVKAnimation() override;

 private:
  /// The end of a run: its channels are done.
  void onChannelsDone();
  /// Drops a replay waiting for the next frame.
  void cancelReplay();
  /// The end of "duration": the channels are over too when they are no longer than it.
  void onDurationOver();

  ZVKAnimationManager* m_pManager = nullptr;  // not retained: the manager holds this
  bool m_bAutoPlay = false;
  float m_fUnitTime = 0.1f;
  std::string m_sName;
  std::string m_sNext;
  int m_iTag = 0;
  int m_iLoop = 1;
  float m_fDelay = 0.f;
  float m_fDuration = 0.f;
  float m_fChannelSeconds = 0.f;  // the longest channel of the built action
  std::vector<Listener> m_vListeners;
  engine::RefPtr<engine::FiniteTimeAction> m_pAction;  // once built
  RefHandle m_object;
  engine::Vector<ZVKChannel*> m_vChannels;
  bool m_bEnded = false;          // this play has reported its end
  bool m_bChannelsDone = false;   // this play's channels have all finished
  unsigned int m_uPlayCount = 0;  // plays so far: an older play's end stops no newer one
  int m_iStepping = 0;            // the built action is inside its own step
  bool m_bReplayPending = false;  // a play from inside the run waits for the next frame
};

}  // namespace zvk
