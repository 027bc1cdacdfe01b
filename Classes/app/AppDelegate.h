// The application object: what the engine creates when the host loads the library. It starts
// analytics, sets up the view, the asset search paths and the frame loop, creates the core's
// singletons and runs the lobby scene; it pauses and resumes the frame loop and the audio with
// the application; and its destruction tears the core down. Engine thread.
#pragma once

#include "engine/scene/Application.h"

class AppDelegate : public engine::Application {
 public:
  /// Frame size of the window made when the engine has no view yet (desktop builds).
  static constexpr float kDesktopFrameWidth = 1024.f;
  static constexpr float kDesktopFrameHeight = 600.f;
  /// Design resolution, fixed height: 768 design points always fill the screen's height.
  static constexpr float kDesignWidth = 1024.f;
  static constexpr float kDesignHeight = 768.f;

  AppDelegate() = default;
  /// Teardown: stops admitting host deliveries (waiting for those inside), then purges
  /// NetworkManager, EventManager and DataManager in this order and shuts the
  /// music-and-effects player down.
  ~AppDelegate() override;

  /// Asks for 8 bits each of red, green, blue and alpha, a 24-bit depth and an 8-bit stencil.
  void initGLContextAttrs() override;
  /// The launch sequence; always true.
  bool applicationDidFinishLaunching() override;
  /// Stops the frame loop's animation and pauses the music and every effect. Connections, queue
  /// and client state are left as they are.
  void applicationDidEnterBackground() override;
  /// Starts the animation again and resumes the music and every effect.
  void applicationWillEnterForeground() override;

 private:
  // Admits host deliveries, creates DataManager, EventManager and NetworkManager (in this
  // order) and sets both volumes from the stored settings.
  void initInstance();
};

/// The start hook: logs "main: startApplication", registers the lobby's and the table's screens
/// with the core (once), and creates the one application object, which
/// lives for the rest of the process. A second call logs the same line and returns the object
/// made by the first. Engine thread.
AppDelegate* startApplication();
