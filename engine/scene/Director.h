// The Director: the view, window and visible sizes, recorded GL settings, the scene stack, the
// frame loop and the hand-off from worker threads. One per process.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;

enum class Projection { _2D, _3D, CUSTOM, DEFAULT = _3D };

/// Pixel formats a texture may be created in (a recorded setting headless).
enum class PixelFormat { AUTO, RGBA8888, RGB888, RGB565, A8, I8, AI88, RGBA4444, RGB5A1 };

class Director {
 public:
  /// Name of the custom event dispatched after each frame is drawn (screen capture hangs here).
  static constexpr const char* EVENT_AFTER_DRAW = "director_after_draw";

  /// Created on first use, never destroyed. Engine thread, except
  /// performFunctionInEngineThread.
  static Director* getInstance();
  /// Purges the scenes (exit, cleanup, release), empties the scheduler, action manager and
  /// dispatcher, drops the view and restores every setting (test fixture).
  static void reset();

  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  // --- view and sizes -------------------------------------------------------------------------
  [[nodiscard]] GLView* getOpenGLView() const;
  /// Retains `view` (releasing the previous one).
  void setOpenGLView(GLView* view);
  /// The design size of the view (0 x 0 without a view).
  [[nodiscard]] Size getWinSize() const;
  [[nodiscard]] Size getWinSizeInPixels() const;
  /// From the view's resolution policy; the window size without a view.
  [[nodiscard]] Size getVisibleSize() const;
  [[nodiscard]] Vec2 getVisibleOrigin() const;
  /// A view point (design points, y down from the top) in GL points (y up), and back.
  [[nodiscard]] Vec2 convertToGL(const Vec2& viewPoint) const;
  [[nodiscard]] Vec2 convertToUI(const Vec2& glPoint) const;

  // --- recorded settings (nothing draws headless) ---------------------------------------------
  void setProjection(Projection projection);
  [[nodiscard]] Projection getProjection() const;
  void setDepthTest(bool on);
  [[nodiscard]] bool isDepthTest() const;
  void setContentScaleFactor(float scale);
  [[nodiscard]] float getContentScaleFactor() const;
  void setDisplayStats(bool on);
  [[nodiscard]] bool isDisplayStats() const;
  /// Seconds per frame for the driving loop (default 1/60).
  void setAnimationInterval(float seconds);
  [[nodiscard]] float getAnimationInterval() const;
  void setDefaultPixelFormat(PixelFormat format);
  [[nodiscard]] PixelFormat getDefaultPixelFormat() const;

  // --- subsystems -----------------------------------------------------------------------------
  /// Stable for the life of the process (reset empties them in place).
  [[nodiscard]] Scheduler* getScheduler() const;
  [[nodiscard]] ActionManager* getActionManager() const;
  [[nodiscard]] EventDispatcher* getEventDispatcher() const;
  /// The drawing back end, or null (headless: the frame loop visits nothing).
  [[nodiscard]] Renderer* getRenderer() const;
  void setRenderer(std::unique_ptr<Renderer> renderer);

  // --- scenes ---------------------------------------------------------------------------------
  /// Every change takes effect after the updates of the next (or current) frame: the old scene
  /// exits (and is cleaned up and released when replaced or popped), the new one enters.
  /// First scene. Refused (log line) for null or when a scene already runs.
  void runWithScene(Scene* scene);
  /// Replaces the top of the stack (runWithScene when there is none). Null refused.
  void replaceScene(Scene* scene);
  /// Suspends the running scene (exit without cleanup) and runs `scene`. Null refused.
  void pushScene(Scene* scene);
  /// Back to the scene below; with none below, ends the Director.
  void popScene();
  void popToRootScene();
  /// Pops down to `level` scenes (1: the root). 0 ends the Director.
  void popToSceneStackLevel(int level);
  /// The scene that is on the stage (a transition while one runs), or null.
  [[nodiscard]] Scene* getRunningScene() const;
  [[nodiscard]] int getSceneStackSize() const;
  /// Whether the scene being replaced will be cleaned up.
  [[nodiscard]] bool isSendCleanupToScene() const;

  // --- frame loop -----------------------------------------------------------------------------
  /// One frame of `dt` seconds: queued functions from other threads; unless paused, the
  /// scheduler (actions, per-frame updates, keyed callbacks); a pending scene change; drawing
  /// through the renderer (none headless) and the after-draw event; the autorelease pool drain.
  void mainLoop(float dt);
  /// One frame of the animation interval.
  void mainLoop();
  /// Updates stop (scenes, input and queued functions still work).
  void pause();
  void resume();
  [[nodiscard]] bool isPaused() const;
  /// The driving loop skips mainLoop while stopped.
  void stopAnimation();
  void startAnimation();
  [[nodiscard]] bool isAnimationRunning() const;
  /// Ends at the next frame: the scenes are purged and the driving loop stops.
  void end();
  [[nodiscard]] bool isEnded() const;
  [[nodiscard]] unsigned long getTotalFrames() const;
  /// dt of the current (or last) frame.
  [[nodiscard]] float getDeltaTime() const;

  /// Queues `fn` to run on the engine thread at the start of the next frame, in call order.
  /// Thread-safe: the only way for worker threads to reach the engine.
  void performFunctionInEngineThread(std::function<void()> fn);

 private:
  Director();
  ~Director();
  void applyNextScene();
  void purgeScenes();
  void runQueuedFunctions();

  struct State;
  struct Shared;
  std::unique_ptr<State> state_;
  std::unique_ptr<Shared> shared_;  // cross-thread queue, with its own lock
  Scheduler* scheduler_ = nullptr;  // owned (one reference)
  ActionManager* actionManager_ = nullptr;
  EventDispatcher* eventDispatcher_ = nullptr;
};

}  // namespace engine
