// Screen capture: the renderer's last frame (black without one), written after the frame.
#include "engine/nodes/ScreenCapture.h"

#include "engine/nodes/AfterDraw.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Renderer.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/Image.h"

namespace engine {

void captureScreen(const CaptureCallback& afterCaptured, const std::string& filename) {
  GLView* view = Director::getInstance()->getOpenGLView();
  const int width = view ? static_cast<int>(view->getFrameSize().width) : 0;
  const int height = view ? static_cast<int>(view->getFrameSize().height) : 0;
  std::string path = FileUtils::getInstance()->resolveWritePath(filename);  // logs a refusal
  runAfterDraw([afterCaptured, path, width, height] {
    bool ok = false;
    if (!path.empty() && width > 0 && height > 0) {
      std::vector<uint8_t> pixels;
      int w = width;
      int h = height;
      const Renderer* renderer = Director::getInstance()->getRenderer();
      if (renderer == nullptr || !renderer->readFrame(pixels, w, h)) {
        // Nothing was drawn: an opaque black picture of the frame's size.
        w = width;
        h = height;
        pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
        for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
      }
      Image image;
      ok = image.initWithRawData(pixels.data(), pixels.size(), w, h) && image.saveToFile(path, true);
    }
    if (afterCaptured) afterCaptured(ok, path);
  });
}

}  // namespace engine
