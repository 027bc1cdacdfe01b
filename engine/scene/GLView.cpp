// The view's resolution policies and frame-to-GL conversion.
#include "engine/scene/GLView.h"

#include <algorithm>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

// Works out how a design space is shown on a frame of another size. Each accepted change of frame
// or design size ends in updateDesignResolution, which turns the two sizes and the policy into
// scales, visible area and viewport. Touches take the way back: handleTouch sends a frame point
// through convertFrameToGL to the Director's dispatcher. The context attributes belong to no view;
// they are one process-wide record behind a mutex.
struct ContextAttrsState {
  std::mutex mutex;  // hosts may set the attributes before the engine thread starts
  GLContextAttrs attrs;
};

// Built on first use, which C++ makes thread-safe, so a host may call in early from its own
// thread.
ContextAttrsState& contextAttrs() {
  static ContextAttrsState state;
  return state;
}

}  // namespace

GLView* GLView::create(const std::string& viewName) {
  return createWithRect(viewName, Rect(0.f, 0.f, 1024.f, 768.f));
}

GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect,
                               float frameZoomFactor) {
  auto* view = new GLView();
  return autoreleaseIfInitialised(view, view->initWithRect(viewName, rect, frameZoomFactor));
}

bool GLView::initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor) {
  // The negated test also refuses NaN. updateDesignResolution divides by the design size, so it
  // must not be zero.
  if (!(rect.size.width > 0.f && rect.size.height > 0.f)) {
    log("GLView: frame size %.1f x %.1f refused; give a positive width and height", rect.size.width,
        rect.size.height);
    return false;
  }
  viewName_ = viewName;
  frameZoomFactor_ = frameZoomFactor;
  frameSize_ = rect.size;
  designSize_ = rect.size;
  updateDesignResolution();
  return true;
}

void GLView::setFrameSize(float width, float height) {
  if (!(width > 0.f && height > 0.f)) {
    log("GLView::setFrameSize: %.1f x %.1f refused; give a positive width and height", width,
        height);
    return;
  }
  frameSize_ = Size(width, height);
  // Until a design size is given it follows the frame, so the scale stays 1.
  if (!designSizeSet_) designSize_ = frameSize_;
  updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  if (!(width > 0.f && height > 0.f) || policy == ResolutionPolicy::UNKNOWN) {
    log("GLView::setDesignResolutionSize: %.1f x %.1f with policy %d refused; give a positive "
        "size and a known policy",
        width, height, static_cast<int>(policy));
    return;
  }
  designSize_ = Size(width, height);
  designSizeSet_ = true;
  policy_ = policy;
  updateDesignResolution();
}

void GLView::updateDesignResolution() {
  // Computed in double so that e.g. 1024 * 768 / 600 gives the float nearest 1310.72.
  const double fw = frameSize_.width, fh = frameSize_.height;
  const double dw = designSize_.width, dh = designSize_.height;
  double sx = fw / dw, sy = fh / dh;
  double visibleW = dw, visibleH = dh, originX = 0.0, originY = 0.0;
  // Viewport: where the design rectangle lies on the frame (pixels, y down from the top).
  double vpX = 0.0, vpY = 0.0;
  switch (policy_) {
    case ResolutionPolicy::EXACT_FIT:
    case ResolutionPolicy::UNKNOWN:
      break;
    // A 1024 x 768 design on a 1024 x 600 frame has scales 1 and 0.78125; taking 1 shows 1024 x
    // 600 points from origin (0, 84), with the viewport starting at y -84.
    case ResolutionPolicy::NO_BORDER:
      sx = sy = std::max(sx, sy);
      visibleW = fw / sx;
      visibleH = fh / sy;
      originX = (dw - visibleW) / 2.0;
      originY = (dh - visibleH) / 2.0;
      vpX = (fw - dw * sx) / 2.0;
      vpY = (fh - dh * sy) / 2.0;
      break;
    // The same sizes take 0.78125 here: the design covers 800 x 600 pixels, with borders of 112
    // pixels left and right.
    case ResolutionPolicy::SHOW_ALL:
      sx = sy = std::min(sx, sy);
      vpX = (fw - dw * sx) / 2.0;
      vpY = (fh - dh * sy) / 2.0;
      break;
    case ResolutionPolicy::FIXED_HEIGHT:
      // The design's left edge stays at the frame's left edge; the extra width is visible on the
      // right, so the visible origin stays (0, 0).
      sx = sy;
      visibleW = fw / sx;
      break;
    case ResolutionPolicy::FIXED_WIDTH:
      // The design's bottom stays at the frame's bottom; the extra height is visible above.
      sy = sx;
      visibleH = fh / sy;
      // On a 768 x 1024 frame that design has scale 0.75 and is 576 pixels high, so it starts 448
      // pixels down.
      vpY = fh - dh * sy;
      break;
  }
  scaleX_ = static_cast<float>(sx);
  scaleY_ = static_cast<float>(sy);
  visibleSize_ = Size(static_cast<float>(visibleW), static_cast<float>(visibleH));
  visibleOrigin_ = Vec2(static_cast<float>(originX), static_cast<float>(originY));
  viewPort_ = Rect(static_cast<float>(vpX), static_cast<float>(vpY), static_cast<float>(dw * sx),
                   static_cast<float>(dh * sy));
}

// Undoes the viewport offset and scale, then turns y upwards. In the SHOW_ALL example frame point
// (112, 600) gives (0, 0), and a point in the left border gives a negative x.
Vec2 GLView::convertFrameToGL(float frameX, float frameY) const {
  float viewX = (frameX - viewPort_.origin.x) / scaleX_;
  float viewY = (frameY - viewPort_.origin.y) / scaleY_;
  return {viewX, designSize_.height - viewY};
}

void GLView::handleTouch(TouchPhase phase, int id, float frameX, float frameY) {
  Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, id,
                                                               convertFrameToGL(frameX, frameY));
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
  std::lock_guard<std::mutex> lock(contextAttrs().mutex);
  contextAttrs().attrs = attrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
  std::lock_guard<std::mutex> lock(contextAttrs().mutex);
  // The copy is made before the lock is let go, so the caller gets a consistent set.
  return contextAttrs().attrs;
}

void GLView::resetGLContextAttrs() {
  setGLContextAttrs(GLContextAttrs{});
}

}  // namespace engine
