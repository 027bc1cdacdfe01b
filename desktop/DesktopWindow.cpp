/*
 * Wraps the engine's window for the host's frame loop: input is polled before a frame is drawn,
 * and the renderer's result is presented after it. Scripted clicks go the other way, from a world
 * point through the Director's view to a frame pixel and into SDL's queue, where the next poll
 * finds them. Screenshots are read back from the window, so they need a frame to have been
 * presented.
 */
#include "desktop/DesktopWindow.h"

// SDL_PushEvent only: the window itself, its renderer and its event handling are the engine's.
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/RenderWindow.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/textures/Image.h"

engine::Vec2 framePointOf(const engine::GLView& view, const engine::Vec2& worldPoint) {
  // World y grows upward and frame y downward, hence the flip against the design height. With
  // height 768, both scales 0.5 and the viewport at (10, 20), world point (100, 668) becomes pixel
  // (60, 70).
  const engine::Rect& viewPort = view.getViewPortRect();
  const float designHeight = view.getDesignResolutionSize().height;
  return {viewPort.origin.x + worldPoint.x * view.getScaleX(),
          viewPort.origin.y + (designHeight - worldPoint.y) * view.getScaleY()};
}

std::unique_ptr<DesktopWindow> DesktopWindow::open(const std::string& title, int width, int height,
                                                   const engine::render::SdlRenderer& renderer) {
  engine::render::WindowSettings settings;
  settings.title = title;
  settings.width = width;
  settings.height = height;
  settings.resizable = true;
  std::unique_ptr<engine::render::RenderWindow> window =
      engine::render::RenderWindow::open(settings);
  if (window == nullptr) return nullptr;
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<DesktopWindow>(new DesktopWindow(std::move(window), renderer));
}

DesktopWindow::DesktopWindow(std::unique_ptr<engine::render::RenderWindow> window,
                             const engine::render::SdlRenderer& renderer)
    : window_(std::move(window)), renderer_(renderer) {}

// Defined here because the header only forward-declares RenderWindow, and unique_ptr needs the
// complete type to delete it.
DesktopWindow::~DesktopWindow() = default;

void DesktopWindow::pollEvents() {
  window_->pollEvents();
}

void DesktopWindow::present() {
  window_->present(renderer_);
}

bool DesktopWindow::isCloseRequested() const {
  return window_->isCloseRequested();
}

bool DesktopWindow::click(const engine::Vec2& worldPoint) {
  const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  if (view == nullptr) return false;
  const engine::Vec2 at = framePointOf(*view, worldPoint);
  for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<Sint32>(std::lround(at.x));
    event.button.y = static_cast<Sint32>(std::lround(at.y));
    // SDL_PushEvent returns 1 only when the event was queued; 0 means an event filter dropped it
    // and a negative value is an error.
    if (SDL_PushEvent(&event) != 1) {
      engine::log("desktop: the scripted click at (%.0f, %.0f) was not queued: %s", at.x, at.y,
                  SDL_GetError());
      return false;
    }
  }
  return true;
}

bool DesktopWindow::capture(const std::string& path) {
  std::vector<uint8_t> rgba;
  int width = 0;
  int height = 0;
  if (!window_->readPixels(rgba, width, height)) {
    engine::log("desktop: the window shows nothing yet; screenshot '%s' not written", path.c_str());
    return false;
  }
  engine::Image image;
  // The window has no transparency; what its back buffer holds as alpha is not a picture's.
  return image.initWithRawData(rgba.data(), rgba.size(), width, height) &&
         image.saveToFile(path, true);
}

int DesktopWindow::getWidth() const {
  return window_->getWidth();
}

int DesktopWindow::getHeight() const {
  return window_->getHeight();
}
