// The desktop window: an SDL2 window that shows the renderer's frames, turns mouse and touch
// input into the engine's touches, Escape and Backspace into the back key, and reports a close.
// Engine thread only (SDL wants its window calls on one thread).
//
// A host's loop, at 60 frames a second:
//   auto window = RenderWindow::open({});          // sets the view's frame size
//   SdlRenderer* renderer = installRenderer();
//   while (!window->isCloseRequested()) {
//     window->pollEvents();                        // input and resizes reach the engine
//     Director::getInstance()->mainLoop(1.f / 60);  // updates, then draws the frame
//     window->present(*renderer);
//   }
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace engine::render {

class SdlRenderer;

struct WindowSettings {
  std::string title = "Dou Di Zhu";
  /// The frame size in pixels (the design size at scale 1 by default).
  int width = 1311;
  int height = 768;
  /// The player may resize it; the view's resolution policy maps the design onto the new size.
  bool resizable = true;
  /// Opened without showing (tests).
  bool hidden = false;
};

class RenderWindow {
 public:
  /// Opens the window and sets the Director's view frame size to its size (the view must be set
  /// already). Null with a log line when there is no view, no display or SDL refuses.
  static std::unique_ptr<RenderWindow> open(const WindowSettings& settings);
  ~RenderWindow();
  RenderWindow(const RenderWindow&) = delete;
  RenderWindow& operator=(const RenderWindow&) = delete;

  /// Handles every pending window event: a resize sets the view's frame size; the left mouse
  /// button is touch 0 (pressed: began, moved while held, released: ended); each finger is a
  /// touch of its own (ids from 1); Escape and Backspace (and the Android back key) press and
  /// release the engine's back key; a close request is remembered. Events go to the engine as
  /// they come, so the next frame sees them.
  void pollEvents();
  /// Feeds one SDL event as pollEvents would (tests inject events here).
  void handleEvent(const SDL_Event& event);
  /// Whether the player asked to close the window (or the host to quit).
  [[nodiscard]] bool isCloseRequested() const { return closeRequested_; }

  /// Shows the renderer's last frame (nothing before its first frame).
  void present(const SdlRenderer& renderer);
  /// The pixels the window shows now, RGBA top row first; false before the first present.
  bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);

  [[nodiscard]] int getWidth() const { return width_; }
  [[nodiscard]] int getHeight() const { return height_; }

 private:
  RenderWindow() = default;
  void resize(int width, int height);
  int touchIdOf(int64_t finger, bool allocate);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  SDL_Texture* shown_ = nullptr;  // the last frame, streamed in
  int shownWidth_ = 0;
  int shownHeight_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool mouseDown_ = false;
  bool closeRequested_ = false;
  bool videoStarted_ = false;
  std::map<int64_t, int> fingers_;  // SDL finger id -> engine touch id
  std::vector<uint32_t> frame_;     // scratch for the frame's pixels
};

}  // namespace engine::render
