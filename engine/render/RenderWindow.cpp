// The SDL window: frames streamed into a window texture, window events into the engine.
#include "engine/render/RenderWindow.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/KeyCode.h"
#include "engine/events/Touch.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"

namespace engine::render {
namespace {

// Looked up on each call, not kept, so a view set later is picked up; it may be null, and callers
// test for that.
GLView* view() {
  return Director::getInstance()->getOpenGLView();
}

bool isBackKey(SDL_Keycode key) {
  return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

}  // namespace

// Builds the window in stages: video subsystem, driver check, SDL window, renderer, frame size.
// Each early return drops the half-built object, and its destructor releases just the stages that
// were reached.
std::unique_ptr<RenderWindow> RenderWindow::open(const WindowSettings& settings) {
  if (view() == nullptr) {
    log("RenderWindow: no view; set the Director's view before opening the window");
    return nullptr;
  }
  if (settings.width < 1 || settings.height < 1) {
    log("RenderWindow: %d x %d refused; give a positive width and height", settings.width,
        settings.height);
    return nullptr;
  }
  std::unique_ptr<RenderWindow> window(new RenderWindow());
  // Video is started here only if the host has not done so already; videoStarted_ then makes the
  // destructor quit it, and a host's own SDL video stays up.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      log("RenderWindow: no display (%s); run headless or under xvfb-run", SDL_GetError());
      return nullptr;
    }
    window->videoStarted_ = true;
  }
  // Without a display SDL falls back to drivers that show nothing; a window there would be
  // invisible, so it counts as no display unless SDL_VIDEODRIVER asked for such a driver.
  const std::string driver =
      SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // The null test must come before the comparison, since a std::string cannot be compared with a
  // null pointer. With "dummy" in use, an unset variable is refused, while SDL_VIDEODRIVER=dummy
  // goes on.
  if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
    log("RenderWindow: no display (SDL found only its '%s' driver); run headless or under xvfb-run",
        driver.c_str());
    return nullptr;
  }
  Uint32 flags = settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  window->window_ =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       settings.width, settings.height, flags);
  if (window->window_ == nullptr) {
    log("RenderWindow: no window: %s", SDL_GetError());
    return nullptr;
  }
  // Any renderer SDL offers only has to show a finished frame; software when nothing else works.
  window->sdl_ = SDL_CreateRenderer(window->window_, -1, 0);
  if (window->sdl_ == nullptr)
    window->sdl_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
  if (window->sdl_ == nullptr) {
    log("RenderWindow: no window renderer: %s", SDL_GetError());
    return nullptr;
  }
  // Gives the view its frame size now, without waiting for a size event to be polled.
  window->resize(settings.width, settings.height);
  return window;
}

// Releases in reverse order of creation: the texture belongs to the renderer and the renderer to
// the window, so destroying an owner first would leave a dangling pointer here. The null tests
// cover an open() that stopped midway.
RenderWindow::~RenderWindow() {
  if (shown_ != nullptr) SDL_DestroyTexture(shown_);
  if (sdl_ != nullptr) SDL_DestroyRenderer(sdl_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The size is stored even when there is no view, because finger positions are scaled by it.
void RenderWindow::resize(int width, int height) {
  width_ = width;
  height_ = height;
  if (GLView* v = view()) v->setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

// Returns the touch id already held by the finger. An unknown finger gets a new id when `allocate`
// is set, otherwise -1.
int RenderWindow::touchIdOf(int64_t finger, bool allocate) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  auto taken = [this](int id) {
    for (const auto& entry : fingers_) {
      if (entry.second == id) return true;
    }
    return false;
  };
  // Takes the lowest free id: with ids 1 and 2 held, lifting the first finger makes 1 the next id
  // given out, even while 2 is still down.
  int id = 1;  // 0 is the mouse
  while (taken(id)) ++id;
  fingers_[finger] = id;
  return id;
}

void RenderWindow::pollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handleEvent(event);
}

// The view is needed only for touches; close requests and the back key are handled without one.
void RenderWindow::handleEvent(const SDL_Event& event) {
  GLView* v = view();
  switch (event.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      // An empty size is skipped, so the view keeps its last positive frame size.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && event.window.data1 > 0 &&
          event.window.data2 > 0) {
        resize(event.window.data1, event.window.data2);
      }
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as mouse events; the finger events below carry them.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
          v == nullptr)
        return;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        // A second press while the button is held is dropped, so each BEGAN of touch 0 is followed
        // by an ENDED before the next BEGAN.
        if (mouseDown_) return;
        mouseDown_ = true;
        v->handleTouch(TouchPhase::BEGAN, 0, static_cast<float>(event.button.x),
                       static_cast<float>(event.button.y));
      } else if (mouseDown_) {
        // Reached only after a press was passed on; a release whose press was never seen produces
        // no touch.
        mouseDown_ = false;
        v->handleTouch(TouchPhase::ENDED, 0, static_cast<float>(event.button.x),
                       static_cast<float>(event.button.y));
      }
      return;
    case SDL_MOUSEMOTION:
      // Movement without the button held is mere hovering and has no touch to move.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_ || v == nullptr) return;
      v->handleTouch(TouchPhase::MOVED, 0, static_cast<float>(event.motion.x),
                     static_cast<float>(event.motion.y));
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (v == nullptr) return;
      // Only a finger going down may claim an id. A motion or lift whose start was not recorded,
      // say because no view was set then, gets -1 and is dropped.
      const int id = touchIdOf(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      if (id < 0) return;
      // Finger positions come as fractions of the window.
      const float x = event.tfinger.x * static_cast<float>(width_);
      // With a height of 768, a fraction of 0.25 becomes 192.
      const float y = event.tfinger.y * static_cast<float>(height_);
      const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::BEGAN
                               : event.type == SDL_FINGERUP ? TouchPhase::ENDED
                                                            : TouchPhase::MOVED;
      // The id was copied out above, so the touch can still end with it; erasing the entry frees
      // the number for the next finger.
      if (event.type == SDL_FINGERUP) fingers_.erase(event.tfinger.fingerId);
      v->handleTouch(phase, id, x, y);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A held key sends repeated key-down events; dropping them leaves one press and one release
      // for the engine.
      if (event.key.repeat != 0 || !isBackKey(event.key.keysym.sym)) return;
      Director::getInstance()->getEventDispatcher()->dispatchKey(KeyCode::KEY_BACK,
                                                                 event.type == SDL_KEYDOWN);
      return;
    default:
      return;
  }
}

// Copies the renderer's frame into frame_, uploads it to the texture and draws that over the
// window. When there is no frame to read, the window is left as it was.
void RenderWindow::present(const SdlRenderer& renderer) {
  int width = 0;
  int height = 0;
  if (!renderer.readFrameArgb(frame_, width, height)) return;
  // The texture follows the frame's size, not the window's, and is kept from one frame to the next
  // until that size changes.
  if (shown_ == nullptr || width != shownWidth_ || height != shownHeight_) {
    if (shown_ != nullptr) SDL_DestroyTexture(shown_);
    shown_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width,
                               height);
    shownWidth_ = width;
    shownHeight_ = height;
    // The new size is already recorded, but the null texture alone makes the next call try again.
    if (shown_ == nullptr) {
      log("RenderWindow: no window texture of %d x %d: %s", width, height, SDL_GetError());
      return;
    }
  }
  // The pitch is in bytes, four per ARGB pixel: a frame 1311 wide has rows of 5244 bytes, with no
  // padding between them.
  SDL_UpdateTexture(shown_, nullptr, frame_.data(), width * 4);
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderClear(sdl_);
  // Null rectangles stretch the whole frame over the whole output, so a frame of another shape is
  // scaled to fit, not cropped.
  SDL_RenderCopy(sdl_, shown_, nullptr, nullptr);
  SDL_RenderPresent(sdl_);
}

// The result has the size of the renderer's output, which may differ from the frame's. On failure
// width and height keep their old values, though rgba may already have been resized.
bool RenderWindow::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (shown_ == nullptr) return false;
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  // What was presented is gone from the back buffer: draw it again and read before presenting.
  SDL_RenderClear(sdl_);
  SDL_RenderCopy(sdl_, shown_, nullptr, nullptr);
  // Widened before multiplying, so the byte count is not computed in int.
  rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // RGBA32 names the byte order in memory, red first, whatever the machine's endianness.
  if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0)
    return false;
  width = w;
  height = h;
  return true;
}

}  // namespace engine::render
