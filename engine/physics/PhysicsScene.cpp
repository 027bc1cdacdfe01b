// The physics scene: owns its world and schedules the world's step while it runs.
#include "engine/physics/PhysicsScene.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"

namespace engine {

PhysicsScene* PhysicsScene::createWithPhysics() {
  auto* scene = new PhysicsScene();
  return autoreleaseIfInitialised(scene, scene->initWithPhysics());
}

PhysicsScene* PhysicsScene::createWithSize(const Size& size) {
  auto* scene = new PhysicsScene();
  return autoreleaseIfInitialised(scene, scene->initWithSize(size));
}

bool PhysicsScene::initWithPhysics() { return init(); }

bool PhysicsScene::initWithSize(const Size& size) {
  if (!Scene::initWithSize(size)) return false;
  if (world_ == nullptr) {
    world_ = PhysicsWorld::create(this);
  }
  return true;
}

PhysicsScene::~PhysicsScene() {
  if (world_ != nullptr) {
    world_->detachOwner();
    world_ = nullptr;
  }
}

void PhysicsScene::onEnter() {
  Scene::onEnter();
  // Scheduled on every entry: cleanup removes the callback, and scheduling a key that exists
  // adds nothing.
  schedule([this](float dt) { world_->update(dt); }, 0.f, kStepKey);
}

}  // namespace engine
