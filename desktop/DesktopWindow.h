// The window of ddz-desktop --window: the engine's RenderWindow showing the software renderer's
// frames, its input read before each frame and the frame shown after it. A scripted tap is a left
// click pushed into the window's own event queue, so a road travels the player's path (SDL event,
// window, view, touch). Engine thread.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class GLView;
namespace render {
class RenderWindow;
class SdlRenderer;
}  // namespace render
}  // namespace engine

/// The frame pixel (x right, y down from the frame's top left) that `view` maps onto
/// `worldPoint` (GL points, y up): the inverse of GLView::convertFrameToGL.
[[nodiscard]] engine::Vec2 framePointOf(const engine::GLView& view, const engine::Vec2& worldPoint);

class DesktopWindow {
 public:
  /// Opens a resizable window of `width` x `height` pixels that shows `renderer`'s frames, and
  /// sets the Director's view (which must exist) to that frame size. Null when there is no
  /// display; the engine's log says why. `renderer` must outlive the window.
  static std::unique_ptr<DesktopWindow> open(const std::string& title, int width, int height,
                                             const engine::render::SdlRenderer& renderer);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  /// Hands the pending input (mouse, fingers, back keys, resizes, a close) to the engine.
  void pollEvents();
  /// Shows the frame drawn last.
  void present();
  /// Whether the player closed the window.
  [[nodiscard]] bool isCloseRequested() const;
  /// Queues a left click (button down, then up) at the frame pixel of `worldPoint`; the next
  /// pollEvents delivers it. False with a log line when SDL refuses the events.
  bool click(const engine::Vec2& worldPoint);
  /// Writes what the window shows now to `path` as PNG. False with a log line when it cannot.
  bool capture(const std::string& path);

  [[nodiscard]] int getWidth() const;
  [[nodiscard]] int getHeight() const;

 private:
  DesktopWindow(std::unique_ptr<engine::render::RenderWindow> window,
                const engine::render::SdlRenderer& renderer);

  std::unique_ptr<engine::render::RenderWindow> window_;
  const engine::render::SdlRenderer& renderer_;
};
