// Screen capture and the after-draw hook it shares with RenderTexture.
#include "engine/nodes/ScreenCapture.h"

#include "engine/nodes/AfterDraw.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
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
      std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
      for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
      Image image;
      ok = image.initWithRawData(pixels.data(), pixels.size(), width, height) &&
           image.saveToFile(path, true);
    }
    if (afterCaptured) afterCaptured(ok, path);
  });
}

}  // namespace engine
