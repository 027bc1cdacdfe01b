// Scene construction: full window size, anchor ignored for positioning.
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

// Builds a scene in two steps, construction then an init call whose result goes to
// autoreleaseIfInitialised; the plain init only supplies the Director's window size to
// initWithSize, which does the node setup.
Scene* Scene::create() {
  auto* scene = new Scene();
  return autoreleaseIfInitialised(scene, scene->init());
}

Scene* Scene::createWithSize(const Size& size) {
  auto* scene = new Scene();
  return autoreleaseIfInitialised(scene, scene->initWithSize(size));
}

bool Scene::init() {
  return initWithSize(Director::getInstance()->getWinSize());
}

bool Scene::initWithSize(const Size& size) {
  if (!Node::init()) return false;
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(size);
  return true;
}

}  // namespace engine
