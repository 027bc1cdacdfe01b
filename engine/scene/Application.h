// The application base the client derives from: launch and background hooks, and the frame loop
// the desktop host runs.
#pragma once

namespace engine {

class Application {
 public:
  /// Registers this object as the process's application (the last constructed wins).
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  /// The registered application, or null.
  static Application* getInstance();

  /// Sets the GL context attributes (GLView::setGLContextAttrs). Default: keeps the defaults.
  virtual void initGLContextAttrs() {}
  /// Builds the first scene; false aborts run().
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  /// The desktop loop: initGLContextAttrs, applicationDidFinishLaunching, then one
  /// Director::mainLoop per animation interval while animation is running, until the Director
  /// has ended or the view asks to close, or `maxFrames` frames ran (0: no limit).
  /// Returns 0, or 1 when launching failed. Sleeps between frames; tests step frames directly.
  int run(unsigned long maxFrames = 0);
};

}  // namespace engine
