// A nine-slice sprite: a picture cut by cap insets so that it stretches to any preferred size
// with unscaled corners. Engine thread only.
#pragma once

#include <string>

#include "engine/sprites/Sprite.h"

namespace engine {

/// Anchor (0.5, 0.5). The content size is the preferred size; until one is set it follows the
/// picture's original size. Cap insets are a rectangle inside the picture (points); a zero
/// rectangle means the middle third on each axis. A missing picture gives an empty nine-slice
/// sprite and one log line, as for Sprite.
class Scale9Sprite : public Sprite {
 public:
  static Scale9Sprite* create();
  /// The whole image file with the given cap insets.
  static Scale9Sprite* create(const std::string& filename, const Rect& capInsets = Rect::ZERO);
  /// A rectangle of an image file with the given cap insets.
  static Scale9Sprite* create(const std::string& filename, const Rect& rect, const Rect& capInsets);
  static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame,
                                             const Rect& capInsets = Rect::ZERO);
  static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName,
                                                 const Rect& capInsets = Rect::ZERO);

  /// Sets the content size (every component at least 0) and keeps it across picture changes.
  void setPreferredSize(const Size& size);
  [[nodiscard]] const Size& getPreferredSize() const { return preferredSize_; }
  /// The picture's own size (points).
  [[nodiscard]] const Size& getOriginalSize() const { return originalSize_; }
  void setCapInsets(const Rect& insets) { capInsets_ = insets; }
  /// The insets as given (see the class comment for a zero rectangle).
  [[nodiscard]] const Rect& getCapInsets() const { return capInsets_; }
  /// The insets in effect: the given ones, or the middle third of the picture for a zero rectangle.
  [[nodiscard]] Rect getEffectiveCapInsets() const;
  /// Distances from each edge of the picture to the insets rectangle.
  [[nodiscard]] float getInsetLeft() const;
  [[nodiscard]] float getInsetRight() const;
  [[nodiscard]] float getInsetBottom() const;
  [[nodiscard]] float getInsetTop() const;

 protected:
  Scale9Sprite() = default;
  Size onPictureShown(const Size& pictureSize) override;

 private:
  static Scale9Sprite* make();

  Size preferredSize_;
  bool preferredSizeSet_ = false;
  Size originalSize_;  // of the picture shown
  Rect capInsets_;
};

}  // namespace engine
