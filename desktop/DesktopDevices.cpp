/*
 * Brings up the optional devices of a desktop run in the order they depend on each other: renderer
 * and font metrics, then the window that shows the renderer's frame, then sound. A missing
 * renderer or window ends the set-up with a printed reason, while missing sound lets the run go
 * on. The members remember what was set up; capturing, tapping and describing consult them, and
 * the destructor undoes only what they name, so a set-up that stopped half way is cleaned up too.
 */
#include "desktop/DesktopDevices.h"

#include <utility>

#include "desktop/DesktopWindow.h"
#include "desktop/SceneProbe.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/SdlMixerOutput.h"
#include "engine/label/FontMetrics.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TtfFontMetrics.h"
#include "engine/scene/Director.h"

DesktopDevices::~DesktopDevices() {
  // sound_ is set only once an output has been handed over, so a mute run leaves the engine's
  // audio output alone.
  if (sound_) engine::setAudioOutput(nullptr);
  window_.reset();  // it shows the renderer's frame
  if (renderer_ != nullptr) engine::Director::getInstance()->setRenderer(nullptr);
  if (metrics_) engine::resetFontMetrics();
}

DesktopDevices::EOpened DesktopDevices::open(
    const SDesktopOptions& options, const std::string& title,
    const std::function<void(const std::string& line)>& print) {
  if (options.window || !options.screenshotDir.empty()) {
    renderer_ = engine::render::installRenderer();
    if (renderer_ == nullptr) {
      print("the renderer could not be made (the log says why)");
      return EOpened::kNoRenderer;
    }
    // Measured as drawn, the layouts in a headless screenshot fit their texts as the window's do.
    engine::render::installFontMetrics();
    metrics_ = true;
  }
  if (options.window) {
    window_ = DesktopWindow::open(title, static_cast<int>(options.frameWidth),
                                  static_cast<int>(options.frameHeight), *renderer_);
    if (window_ == nullptr) {
      print(
          "--window: no display here (the log says why); run without --window, or under "
          "xvfb-run");
      return EOpened::kNoWindow;
    }
  }
  if (isSoundOn(options)) {
    std::unique_ptr<engine::AudioOutput> output = engine::openSdlMixerOutput();
    if (output == nullptr) {
      print("sound: no audio device, so the run is mute (the log says why)");
    } else {
      engine::setAudioOutput(std::move(output));
      sound_ = true;
    }
  }
  return EOpened::kReady;
}

bool DesktopDevices::capture(const std::string& path) const {
  if (window_ != nullptr) return window_->capture(path);
  // Without a renderer the test stops before the pointer is used and the result is false.
  return renderer_ != nullptr && engine::render::writeFramePng(*renderer_, path);
}

std::function<void(engine::Node* target)> DesktopDevices::tapper() const {
  if (window_ == nullptr) return nullptr;
  // The lambda keeps a plain pointer to the window, so it must not be called after this object is
  // destroyed.
  return [window = window_.get()](engine::Node* target) {
    if (!window->click(tapPointOf(target))) tapNode(target);
  };
}

std::string DesktopDevices::describe(const SDesktopOptions& options) const {
  std::string text = window_ != nullptr ? ", window " + std::to_string(window_->getWidth()) + "x" +
                                              std::to_string(window_->getHeight())
                                        : std::string(", headless");
  text += sound_ ? ", sound on" : ", sound off";
  if (!options.screenshotDir.empty()) text += ", screenshots in " + options.screenshotDir;
  return text;
}
