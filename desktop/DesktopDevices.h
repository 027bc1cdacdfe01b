// The devices of a desktop run besides the network: the software renderer (for the window or
// screenshots) with font metrics that measure labels as they are drawn, the window, and the sound
// output, each set up only when the flags ask for it and torn down in the reverse order.
// Engine thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "desktop/DesktopOptions.h"

class DesktopWindow;
namespace engine {
class Node;
namespace render {
class SdlRenderer;
}
}  // namespace engine

class DesktopDevices {
 public:
  enum class EOpened {
    kReady,
    kNoRenderer,  ///< the renderer could not be made
    kNoWindow,    ///< --window, but no display
  };

  DesktopDevices() = default;
  DesktopDevices(const DesktopDevices&) = delete;
  DesktopDevices& operator=(const DesktopDevices&) = delete;
  /// Removes the sound output, closes the window, takes the renderer off the Director and puts
  /// the engine's font metrics back. Destroy it after the application: its players stop what
  /// they play before their output goes.
  ~DesktopDevices();

  /// Sets up what `options` ask for: the renderer when there is a window or screenshots, the
  /// window (titled `title`, of the frame size) with --window, the sound output when
  /// isSoundOn(options) (no audio device leaves the run mute, with a line). Call once, after the
  /// Director has its view and before anything loads a picture or starts music. Prints through
  /// `print` why it stopped when it returns anything but kReady.
  EOpened open(const SDesktopOptions& options, const std::string& title,
               const std::function<void(const std::string& line)>& print);

  /// The window, or null when the run is headless.
  [[nodiscard]] DesktopWindow* window() const { return window_.get(); }
  /// Writes what the screen shows now to `path` as PNG: the window's pixels in a window, else
  /// the frame drawn last. False (with a log line) when there is nothing to write.
  bool capture(const std::string& path) const;
  /// How a scripted tap reaches the game: a click through the window when there is one (a
  /// direct touch should the window refuse it); null headless, where the runner touches itself.
  [[nodiscard]] std::function<void(engine::Node* target)> tapper() const;
  /// ", window 1311x768, sound on, screenshots in DIR" (or ", headless", ", sound off").
  [[nodiscard]] std::string describe(const SDesktopOptions& options) const;

 private:
  engine::render::SdlRenderer* renderer_ = nullptr;  // the Director's, taken off on teardown
  bool metrics_ = false;
  std::unique_ptr<DesktopWindow> window_;
  bool sound_ = false;
};
