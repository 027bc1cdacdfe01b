// The Director: settings, scene stack, frame loop and the cross-thread function queue.
#include "engine/scene/Director.h"

#include <mutex>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TransitionScene.h"

namespace engine {

// Keeps the scene stack and runs the frame. Requests such as pushScene and replaceScene change the
// stack at once but only record the scene to show in `next`; after the updates mainLoop calls
// applyNextScene, which runs the exit and enter hooks and moves `running`. A frame has a fixed
// order: queued functions, scheduler, scene change or purge, drawing, after-draw event, pool
// drain. State holds what reset throws away, while the queue and the three subsystems are emptied
// in place. State has no lock, so it belongs to the engine thread.
struct Director::State {
  RefPtr<GLView> view;
  Vector<Scene*> stack;  // the scene stack, bottom first
  // Has its own reference, since a request may already have taken this scene off the stack while
  // it still has to exit.
  RefPtr<Scene> running;
  RefPtr<Scene> next;  // applied after the frame's updates
  bool sendCleanupToScene = false;
  bool paused = false;
  bool animating = true;
  bool endRequested = false;
  bool ended = false;
  Projection projection = Projection::DEFAULT;
  bool depthTest = false;
  float contentScaleFactor = 1.f;
  bool displayStats = false;
  float animationInterval = 1.f / 60.f;
  PixelFormat defaultPixelFormat = PixelFormat::RGBA8888;
  unsigned long totalFrames = 0;
  float deltaTime = 0.f;
  std::unique_ptr<Renderer> renderer;

  void setNext(Scene* scene) { next = scene; }
};

// Kept apart from State because reset replaces State while other threads may still be posting; the
// mutex has to outlive that.
struct Director::Shared {
  std::mutex mutex;
  std::vector<std::function<void()>> queue;  // guarded by mutex
  std::vector<std::function<void()>> running;  // engine thread only, reused each frame
};

Director* Director::getInstance() {
  static Director* instance = new Director();  // never destroyed: nodes may outlive statics
  return instance;
}

Director::Director()
    : state_(std::make_unique<State>()),
      shared_(std::make_unique<Shared>()),
      scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      eventDispatcher_(new EventDispatcher()) {
  ActionManager* actions = actionManager_;
  scheduler_->setSystemUpdate(actions, [actions](float dt) { actions->update(dt); });
}

Director::~Director() = default;

void Director::reset() {
  Director* d = getInstance();
  // Scenes first, while the scheduler, action manager and dispatcher they use still hold entries.
  d->purgeScenes();
  AutoreleasePool::getInstance().clear();
  d->actionManager_->reset();
  d->scheduler_->reset();
  // The reset has emptied the scheduler, so the constructor's hook goes in again; without it no
  // action would advance.
  ActionManager* actions = d->actionManager_;
  d->scheduler_->setSystemUpdate(actions, [actions](float dt) { actions->update(dt); });
  d->eventDispatcher_->reset();
  {
    std::lock_guard<std::mutex> lock(d->shared_->mutex);
    d->shared_->queue.clear();
  }
  // A fresh State restores the defaults, lets go of the view and renderer, and clears `ended`, so
  // mainLoop runs full frames again.
  d->state_ = std::make_unique<State>();
}

// --- view and sizes -----------------------------------------------------------------------------

GLView* Director::getOpenGLView() const { return state_->view; }

void Director::setOpenGLView(GLView* view) {
  state_->view = view;
}

Size Director::getWinSize() const {
  return state_->view != nullptr ? state_->view->getDesignResolutionSize() : Size::ZERO;
}

Size Director::getWinSizeInPixels() const { return getWinSize() * state_->contentScaleFactor; }

Size Director::getVisibleSize() const {
  return state_->view != nullptr ? state_->view->getVisibleSize() : getWinSize();
}

Vec2 Director::getVisibleOrigin() const {
  return state_->view != nullptr ? state_->view->getVisibleOrigin() : Vec2::ZERO;
}

// Mirrors y within the design height: with a height of 768, y 100 becomes 668. Without a view the
// height is 0, so y only changes sign.
Vec2 Director::convertToGL(const Vec2& viewPoint) const {
  return {viewPoint.x, getWinSize().height - viewPoint.y};
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
  return {glPoint.x, getWinSize().height - glPoint.y};
}

// --- settings -----------------------------------------------------------------------------------

void Director::setProjection(Projection projection) { state_->projection = projection; }
Projection Director::getProjection() const { return state_->projection; }
void Director::setDepthTest(bool on) { state_->depthTest = on; }
bool Director::isDepthTest() const { return state_->depthTest; }

void Director::setContentScaleFactor(float scale) {
  // Written as a negated comparison so that NaN, for which `>` is false, is refused as well.
  if (!(scale > 0.f)) {
    log("Director::setContentScaleFactor: %f refused; give a positive factor",
        static_cast<double>(scale));
    return;
  }
  state_->contentScaleFactor = scale;
}

float Director::getContentScaleFactor() const { return state_->contentScaleFactor; }
void Director::setDisplayStats(bool on) { state_->displayStats = on; }
bool Director::isDisplayStats() const { return state_->displayStats; }

void Director::setAnimationInterval(float seconds) {
  if (!(seconds > 0.f)) {
    log("Director::setAnimationInterval: %f refused; give a positive interval",
        static_cast<double>(seconds));
    return;
  }
  state_->animationInterval = seconds;
}

float Director::getAnimationInterval() const { return state_->animationInterval; }
void Director::setDefaultPixelFormat(PixelFormat format) { state_->defaultPixelFormat = format; }
PixelFormat Director::getDefaultPixelFormat() const { return state_->defaultPixelFormat; }

Scheduler* Director::getScheduler() const { return scheduler_; }
ActionManager* Director::getActionManager() const { return actionManager_; }
EventDispatcher* Director::getEventDispatcher() const { return eventDispatcher_; }
Renderer* Director::getRenderer() const { return state_->renderer.get(); }
void Director::setRenderer(std::unique_ptr<Renderer> renderer) { state_->renderer = std::move(renderer); }

// --- scenes -------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
  if (scene == nullptr) {
    log("Director::runWithScene: the scene is null");
    return;
  }
  // Both are tested because `running` stays null until the first frame applies the change, while
  // the stack is filled at once.
  if (state_->running != nullptr || !state_->stack.empty()) {
    log("Director::runWithScene: a scene is already running; use replaceScene or pushScene");
    return;
  }
  pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
  if (scene == nullptr) {
    log("Director::replaceScene: the scene is null");
    return;
  }
  State& s = *state_;
  if (s.stack.empty()) {
    runWithScene(scene);
    return;
  }
  // With another change pending the running scene is accepted, which lets a caller take that
  // change back; applyNextScene then finds nothing to do.
  if (scene == s.running && s.next == nullptr) {
    log("Director::replaceScene: the scene is already running");
    return;
  }
  s.sendCleanupToScene = true;
  s.setNext(scene);
  s.stack.replace(s.stack.size() - 1, scene);
}

void Director::pushScene(Scene* scene) {
  if (scene == nullptr) {
    log("Director::pushScene: the scene is null");
    return;
  }
  State& s = *state_;
  if (s.stack.contains(scene)) {
    log("Director::pushScene: the scene is already on the stack");
    return;
  }
  // The covered scene exits without cleanup, so it can enter again when the new one is popped.
  s.sendCleanupToScene = false;
  s.stack.pushBack(scene);
  s.setNext(scene);
}

void Director::popScene() {
  State& s = *state_;
  if (s.stack.empty()) {
    log("Director::popScene: no scene to pop");
    return;
  }
  s.stack.popBack();
  if (s.stack.empty()) {
    end();
    return;
  }
  s.sendCleanupToScene = true;
  s.setNext(s.stack.back());
}

void Director::popToRootScene() { popToSceneStackLevel(1); }

// From a stack of four, level 2 pops the top two and makes the second scene the next one. A level
// at or above the current size changes nothing.
void Director::popToSceneStackLevel(int level) {
  State& s = *state_;
  if (level <= 0) {
    end();
    return;
  }
  if (static_cast<std::size_t>(level) >= s.stack.size()) return;
  while (s.stack.size() > static_cast<std::size_t>(level)) {
    Scene* top = s.stack.back();
    // The running scene exits when the change is applied; the ones below it are finished here.
    if (top != s.running) {
      if (top->isRunning()) top->onExit();
      // A scene covered by pushScene exited without cleanup, so it gets that here.
      top->cleanup();
    }
    // This may drop the last reference, so `top` must not be used afterwards.
    s.stack.popBack();
  }
  s.sendCleanupToScene = true;
  s.setNext(s.stack.back());
}

Scene* Director::getRunningScene() const { return state_->running; }
// Follows requests at once: straight after a push it is one higher, though getRunningScene still
// gives the old scene until the change is applied.
int Director::getSceneStackSize() const { return static_cast<int>(state_->stack.size()); }
bool Director::isSendCleanupToScene() const { return state_->sendCleanupToScene; }

// Called once the scheduler has finished, so a scene that asks to be replaced from its own update
// is not exited or destroyed inside that callback.
void Director::applyNextScene() {
  State& s = *state_;
  if (s.next == nullptr) return;
  Scene* old = s.running;
  // Emptying `next` first means a scene requested by the hooks below is kept for the following
  // frame.
  RefPtr<Scene> incoming = std::move(s.next);  // our reference moves to `running`
  if (incoming == old) return;  // replaced and then put back before the frame ended
  // A transition exits the old scene itself once it has finished.
  const bool incomingIsTransition = dynamic_cast<TransitionScene*>(incoming.get()) != nullptr;
  if (old != nullptr && !incomingIsTransition) {
    if (old->isRunning()) {
      old->onExitTransitionDidStart();
      old->onExit();
    }
    if (s.sendCleanupToScene) old->cleanup();
  }
  Scene* entering = incoming;
  s.running = std::move(incoming);  // lets go of the old scene: may destroy it
  // The scene a finished transition hands over has already entered.
  if (!entering->isRunning()) {
    entering->onEnter();
    entering->onEnterTransitionDidFinish();
  }
}

void Director::purgeScenes() {
  State& s = *state_;
  if (s.running != nullptr) {
    // Cleared before the hooks run, so getRunningScene gives null during them; the local reference
    // keeps the scene alive.
    const RefPtr<Scene> running = std::move(s.running);  // let go at the end of this block
    auto* transition = dynamic_cast<TransitionScene*>(running.get());
    if (running->isRunning()) {
      running->onExitTransitionDidStart();
      running->onExit();
    }
    running->cleanup();
    // During a transition the incoming scene can be on the stage as well, and it needs its own
    // exit and cleanup.
    if (transition != nullptr && transition->getInScene()->isRunning()) {
      transition->getInScene()->onExit();
      transition->getInScene()->cleanup();
    }
  }
  s.next = nullptr;
  // Pushed scenes below the running one are off the stage already; clean them up too.
  Vector<Scene*> stack(std::move(s.stack));
  for (Scene* scene : stack) {
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
  }
}

// --- frame loop ---------------------------------------------------------------------------------

void Director::mainLoop() { mainLoop(state_->animationInterval); }

void Director::mainLoop(float dt) {
  State& s = *state_;
  // After the end only the pool is drained; the frame count, updates and after-draw event stand
  // still.
  if (s.ended) {
    AutoreleasePool::getInstance().clear();
    return;
  }
  s.deltaTime = dt;
  ++s.totalFrames;
  runQueuedFunctions();
  if (!s.paused) scheduler_->update(dt);
  // Tested after the updates, so an end() called by them or by a queued function takes effect in
  // this same frame, and wins over a pending scene change.
  if (s.endRequested) {
    purgeScenes();
    s.endRequested = false;
    s.ended = true;
  } else {
    applyNextScene();
  }
  if (s.renderer != nullptr && s.running != nullptr) {
    s.renderer->beginFrame();
    s.running->visit(*s.renderer, AffineTransform::IDENTITY);
    s.renderer->endFrame();
  }
  static const std::string kAfterDraw = EVENT_AFTER_DRAW;  // built once: no per-frame allocation
  eventDispatcher_->dispatchCustomEvent(kAfterDraw);
  // Comes last, so objects autoreleased during the frame stay valid through drawing and the event.
  AutoreleasePool::getInstance().clear();
}

void Director::runQueuedFunctions() {
  Shared& shared = *shared_;
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (shared.queue.empty()) return;
    // Swapping keeps the lock short and lets a function post another without deadlock; the new one
    // waits for the next frame.
    shared.running.swap(shared.queue);
  }
  for (auto& fn : shared.running) {
    if (fn) fn();
  }
  shared.running.clear();
}

void Director::performFunctionInEngineThread(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->queue.push_back(std::move(fn));
}

void Director::pause() { state_->paused = true; }
void Director::resume() { state_->paused = false; }
bool Director::isPaused() const { return state_->paused; }
void Director::stopAnimation() { state_->animating = false; }
void Director::startAnimation() { state_->animating = true; }
bool Director::isAnimationRunning() const { return state_->animating; }
void Director::end() { state_->endRequested = true; }
bool Director::isEnded() const { return state_->ended; }
unsigned long Director::getTotalFrames() const { return state_->totalFrames; }
float Director::getDeltaTime() const { return state_->deltaTime; }

}  // namespace engine
