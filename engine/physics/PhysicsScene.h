// A scene with a physics world, which its frame loop steps. Engine thread only.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

class PhysicsWorld;

/// Stepping: while the scene is running, a per-frame callback of the scene (key kStepKey) steps
/// its world by the frame's time, after actions and node updates.
class PhysicsScene : public Scene {
 public:
  /// The scheduler key of the world's per-frame step.
  static constexpr const char* kStepKey = "engine.physics.step";

  /// A window-sized scene with an empty world. Never null.
  static PhysicsScene* createWithPhysics();
  /// A scene of `size` with an empty world.
  static PhysicsScene* createWithSize(const Size& size);
  /// Two-step construction hooks; subclasses call the base.
  virtual bool initWithPhysics();
  bool initWithSize(const Size& size) override;

  [[nodiscard]] PhysicsWorld* getPhysicsWorld() const { return world_; }

  void onEnter() override;

 protected:
  PhysicsScene() = default;
  ~PhysicsScene() override;

 private:
  RefPtr<PhysicsWorld> world_;
};

}  // namespace engine
