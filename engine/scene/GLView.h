// The view: frame size, design resolution with its policy, visible size and origin, and the
// conversion of frame pixels to GL points. Headless; a window back end may subclass it.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

enum class ResolutionPolicy {
  EXACT_FIT = 0,     ///< both axes stretched; visible = design
  NO_BORDER = 1,     ///< larger scale; the design is cropped on one axis, visible origin > 0
  SHOW_ALL = 2,      ///< smaller scale; borders on one axis, visible = design
  FIXED_HEIGHT = 3,  ///< scale = frame height / design height; visible width follows the frame
  FIXED_WIDTH = 4,   ///< scale = frame width / design width; visible height follows the frame
  UNKNOWN = 5,
};

/// Colour, depth and stencil bits asked of the GL context (recorded, nothing draws).
struct GLContextAttrs {
  int redBits = 8;
  int greenBits = 8;
  int blueBits = 8;
  int alphaBits = 8;
  int depthBits = 24;
  int stencilBits = 8;
  int multisamplingCount = 0;
};

enum class TouchPhase;

class GLView : public Ref {
 public:
  /// A view with a 1024 x 768 frame. Never null.
  static GLView* create(const std::string& viewName);
  /// A view whose frame is `rect`'s size (the origin is the window's place on the desktop).
  /// Refused (null, log line) for a non-positive size.
  static GLView* createWithRect(const std::string& viewName, const Rect& rect,
                                float frameZoomFactor = 1.f);

  [[nodiscard]] const std::string& getViewName() const { return viewName_; }
  /// Frame size in pixels. Refused (log line, unchanged) for a non-positive size.
  virtual void setFrameSize(float width, float height);
  [[nodiscard]] const Size& getFrameSize() const { return frameSize_; }
  [[nodiscard]] float getFrameZoomFactor() const { return frameZoomFactor_; }
  void setFrameZoomFactor(float zoom) { frameZoomFactor_ = zoom; }
  /// Design size in points and how it maps onto the frame. Refused (log line, unchanged) for a
  /// non-positive size or UNKNOWN. Until set, the design size is the frame size (EXACT_FIT).
  virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  [[nodiscard]] const Size& getDesignResolutionSize() const { return designSize_; }
  [[nodiscard]] ResolutionPolicy getResolutionPolicy() const { return policy_; }
  /// The part of the design space that the frame shows, in points. With fixed height, a
  /// 1024 x 768 design on a 1024 x 600 frame shows 1310.72 x 768 (not rounded).
  [[nodiscard]] const Size& getVisibleSize() const { return visibleSize_; }
  /// Bottom-left of the visible part in design points: (0, 0) except with NO_BORDER.
  [[nodiscard]] const Vec2& getVisibleOrigin() const { return visibleOrigin_; }
  [[nodiscard]] Rect getVisibleRect() const { return {visibleOrigin_, visibleSize_}; }
  /// Frame pixels per design point.
  [[nodiscard]] float getScaleX() const { return scaleX_; }
  [[nodiscard]] float getScaleY() const { return scaleY_; }
  /// Where the design rectangle lies on the frame, in pixels, y down from the frame's top.
  [[nodiscard]] const Rect& getViewPortRect() const { return viewPort_; }
  /// A frame point (pixels, y down) in GL design points (y up).
  [[nodiscard]] Vec2 convertFrameToGL(float frameX, float frameY) const;
  /// Feeds a touch at a frame point to the event dispatcher (the desktop host's entry).
  void handleTouch(TouchPhase phase, int id, float frameX, float frameY);

  /// Window hooks for a back end; headless they do nothing.
  virtual void pollEvents() {}
  virtual void swapBuffers() {}
  [[nodiscard]] virtual bool windowShouldClose() const { return false; }
  virtual void end() {}
  [[nodiscard]] virtual bool isOpenGLReady() const { return true; }

  /// Process-wide context attributes, set by Application::initGLContextAttrs.
  static void setGLContextAttrs(const GLContextAttrs& attrs);
  [[nodiscard]] static GLContextAttrs getGLContextAttrs();
  /// Back to the default attributes (test fixture).
  static void resetGLContextAttrs();

 protected:
  GLView() = default;
  bool initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor);

 private:
  void updateDesignResolution();

  std::string viewName_;
  Size frameSize_{1024.f, 768.f};
  float frameZoomFactor_ = 1.f;
  Size designSize_{1024.f, 768.f};
  bool designSizeSet_ = false;
  ResolutionPolicy policy_ = ResolutionPolicy::EXACT_FIT;
  Size visibleSize_{1024.f, 768.f};
  Vec2 visibleOrigin_;
  float scaleX_ = 1.f;
  float scaleY_ = 1.f;
  Rect viewPort_{0.f, 0.f, 1024.f, 768.f};
};

}  // namespace engine
