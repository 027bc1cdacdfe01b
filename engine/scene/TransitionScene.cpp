// The headless scene transition: both scenes are held for the duration, then the swap finishes.
#include "engine/scene/TransitionScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {
constexpr const char* kFinishKey = "TransitionScene::finish";
}  // namespace

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
  auto* transition = new TransitionScene();
  return autoreleaseIfInitialised(transition, transition->initWithDuration(duration, scene));
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
  if (scene == nullptr) {
    log("TransitionScene: the new scene is null");
    return false;
  }
  if (duration < 0.f) {
    log("TransitionScene: negative duration %f refused", static_cast<double>(duration));
    return false;
  }
  Scene* running = Director::getInstance()->getRunningScene();
  if (scene == running) {
    log("TransitionScene: the new scene is the running scene; give another scene");
    return false;
  }
  if (!Scene::init()) return false;
  duration_ = duration;
  inScene_ = scene;
  outScene_ = running;
  return true;
}

TransitionScene::~TransitionScene() = default;

void TransitionScene::onEnter() {
  Scene::onEnter();
  // Whether the outgoing scene was replaced (to be cleaned up) or pushed over (kept) is the
  // Director's choice for the change that brought this transition in.
  sendCleanupToOutScene_ = Director::getInstance()->isSendCleanupToScene();
  if (outScene_ != nullptr) outScene_->onExitTransitionDidStart();
  inScene_->onEnter();
  scheduleOnce([this](float) { finish(); }, duration_, kFinishKey);
}

void TransitionScene::finish() {
  if (finished_) return;
  finished_ = true;
  unschedule(kFinishKey);
  Director::getInstance()->replaceScene(inScene_);
}

void TransitionScene::onExit() {
  Scene::onExit();
  if (outScene_ != nullptr && outScene_->isRunning()) outScene_->onExit();
  if (finished_) {
    inScene_->onEnterTransitionDidFinish();
  } else if (inScene_->isRunning()) {
    // Interrupted by another scene change: the incoming scene leaves with the transition.
    inScene_->onExitTransitionDidStart();
    inScene_->onExit();
  }
}

void TransitionScene::cleanup() {
  Scene::cleanup();
  if (outScene_ != nullptr && sendCleanupToOutScene_) outScene_->cleanup();
  if (!finished_) inScene_->cleanup();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform) {
  Scene* under = isInSceneOnTop() ? outScene_ : inScene_;
  Scene* over = isInSceneOnTop() ? inScene_ : outScene_;
  if (under != nullptr) under->visit(renderer, parentTransform);
  if (over != nullptr) over->visit(renderer, parentTransform);
}

}  // namespace engine
