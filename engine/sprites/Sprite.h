// A sprite: a node showing a rectangle of a texture, usually a sprite frame of an atlas.
// Engine thread only.
#pragma once

#include <string>

#include "engine/actions/InstantActions.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

/// Anchor (0.5, 0.5); the content size is the frame's original (untrimmed) size, or the texture
/// rectangle's size. A missing file or frame never gives null: the sprite stays empty (no
/// texture, no frame, 0 x 0) and exactly one line names what was missing, so a missing asset
/// shows in the log rather than as a crash.
class Sprite : public Node, public Flippable {
 public:
  /// An empty sprite.
  static Sprite* create();
  /// The whole image file (through the texture cache), or an empty sprite.
  static Sprite* create(const std::string& filename);
  /// A rectangle (points) of an image file, or an empty sprite.
  static Sprite* create(const std::string& filename, const Rect& rect);
  /// The whole texture, or an empty sprite for null.
  static Sprite* createWithTexture(Texture2D* texture);
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
  /// The frame, or an empty sprite (one log line) for null.
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  /// The cached frame of that name, or an empty sprite (one log line naming it).
  static Sprite* createWithSpriteFrameName(const std::string& frameName);

  /// The sprite defaults: anchor (0.5, 0.5), nothing shown.
  bool init() override;
  /// Each init... on a sprite that has not been initialised yet (a subclass made with new and no
  /// init()) first gives it the defaults of init(), so every way of making a sprite starts from
  /// the same state; on an initialised sprite it changes only the picture. Each returns false
  /// (one log line) when the file, texture or frame is missing; the picture is then left as it
  /// was.
  virtual bool initWithFile(const std::string& filename);
  virtual bool initWithFile(const std::string& filename, const Rect& rect);
  virtual bool initWithTexture(Texture2D* texture);
  virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
  virtual bool initWithSpriteFrame(SpriteFrame* frame);
  virtual bool initWithSpriteFrameName(const std::string& frameName);

  /// Shows the whole texture (retained); the content size becomes its size and the sprite no
  /// longer shows a frame. Null empties the sprite.
  virtual void setTexture(Texture2D* texture);
  /// The image file through the texture cache; a missing file logs once and changes nothing.
  void setTexture(const std::string& filename);
  [[nodiscard]] Texture2D* getTexture() const { return texture_; }
  /// The part of the texture shown (points); the content size becomes the rectangle's size.
  void setTextureRect(const Rect& rect);
  void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
  [[nodiscard]] const Rect& getTextureRect() const { return rect_; }
  [[nodiscard]] bool isTextureRectRotated() const { return rectRotated_; }

  /// Shows the frame (retained): its texture, rectangle and rotation; the content size becomes
  /// its original size. Null logs once and changes nothing.
  virtual void setSpriteFrame(SpriteFrame* frame);
  /// The cached frame of that name; a missing name logs once and changes nothing.
  void setSpriteFrame(const std::string& frameName);
  /// The frame shown, or null (a texture or nothing shown).
  [[nodiscard]] SpriteFrame* getSpriteFrame() const { return frame_; }
  [[nodiscard]] bool isFrameDisplayed(const SpriteFrame* frame) const { return frame != nullptr && frame == frame_; }
  /// The offset of the trimmed rectangle inside the untrimmed picture (from the frame).
  [[nodiscard]] const Vec2& getOffsetPosition() const { return offset_; }

  /// Mirrors the picture; FlipX and FlipY actions reach these through Flippable.
  void setFlippedX(bool flipped) override { flippedX_ = flipped; }
  [[nodiscard]] bool isFlippedX() const override { return flippedX_; }
  void setFlippedY(bool flipped) override { flippedY_ = flipped; }
  [[nodiscard]] bool isFlippedY() const override { return flippedY_; }

 protected:
  Sprite();
  ~Sprite() override;

  /// Replaces what the sprite shows; every public setter ends here. `frame` may be null.
  void show(Texture2D* texture, SpriteFrame* frame, const Rect& rect, bool rotated,
            const Vec2& offset, const Size& contentSize);
  /// Called when a picture of untrimmed size `pictureSize` is shown; returns the content size to
  /// take (the sprite: that size).
  virtual Size onPictureShown(const Size& pictureSize) { return pictureSize; }

 private:
  /// Sprite::init() unless it (or an init... form) has run already.
  void initDefaultsOnce();

  bool defaultsApplied_ = false;
  RefPtr<Texture2D> texture_;
  RefPtr<SpriteFrame> frame_;  // null when a bare texture is shown
  Rect rect_;
  bool rectRotated_ = false;
  Vec2 offset_;
  bool flippedX_ = false;
  bool flippedY_ = false;
};

}  // namespace engine
