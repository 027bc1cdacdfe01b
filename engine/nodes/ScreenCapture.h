// Screen capture to a file, written after the current frame is drawn: the pixels the renderer
// drew, or, headless (no renderer), an opaque black image of the view's frame size. Engine
// thread only.
#pragma once

#include <functional>
#include <string>

namespace engine {

/// Called after the frame with whether the file was written and its full path.
using CaptureCallback = std::function<void(bool succeeded, const std::string& outputFile)>;

/// Captures the screen into `filename` (".png", ".jpg" or ".jpeg"): an absolute path as it is,
/// otherwise under the writable path. After the current frame has been drawn the file is written
/// and `afterCaptured` is called; a refused name (empty, "..", another extension) or a missing
/// view reports failure through the callback at the same moment.
void captureScreen(const CaptureCallback& afterCaptured, const std::string& filename);

}  // namespace engine
