// A scene that swaps the running scene for a new one over a duration. Headless, it holds both
// scenes for the duration and then finishes the swap; the named kinds are in Transitions.h.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

/// While it runs it is the Director's running scene: the outgoing scene has started its exit
/// transition, the incoming one has entered. When `duration` seconds have passed it replaces
/// itself with the incoming scene; the outgoing one then exits (and is cleaned up unless it
/// was pushed over). Touches are not dispatched while a transition runs.
class TransitionScene : public Scene {
 public:
  /// Refused (null, log line) for a null scene, a negative duration, or the running scene
  /// itself as the new one. The outgoing scene is the one running at creation (may be none).
  static TransitionScene* create(float duration, Scene* scene);
  virtual bool initWithDuration(float duration, Scene* scene);

  [[nodiscard]] Scene* getInScene() const { return inScene_; }
  [[nodiscard]] Scene* getOutScene() const { return outScene_; }
  [[nodiscard]] float getDuration() const { return duration_; }
  /// Completes the swap now (also called when the duration has passed).
  void finish();

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

 protected:
  TransitionScene() = default;
  ~TransitionScene() override;
  /// Whether the incoming scene is drawn over the outgoing one (default true).
  [[nodiscard]] virtual bool isInSceneOnTop() const { return true; }

 private:
  RefPtr<Scene> inScene_;
  RefPtr<Scene> outScene_;  // may be null
  float duration_ = 0.f;
  bool sendCleanupToOutScene_ = true;
  bool finished_ = false;
};

}  // namespace engine
