// A sprite frame: a rectangle of a texture with the trim data of an atlas (rotated flag, offset
// of the trimmed rectangle, original untrimmed size). Engine thread only.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
 public:
  /// A frame of an image file loaded through the texture cache; the original size is the
  /// rectangle's size. Null with a log line when the file is missing or does not decode.
  static SpriteFrame* create(const std::string& filename, const Rect& rect);
  static SpriteFrame* create(const std::string& filename, const Rect& rect, bool rotated,
                             const Vec2& offset, const Size& originalSize);
  /// A frame of a texture (retained by the frame). Null with a log line for a null texture.
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                        const Vec2& offset, const Size& originalSize);

  SpriteFrame() = default;
  ~SpriteFrame() override;

  bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize);
  bool initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated,
                               const Vec2& offset, const Size& originalSize);

  [[nodiscard]] Texture2D* getTexture() const { return texture_; }
  /// Retains the new texture and releases the old one.
  void setTexture(Texture2D* texture);
  /// The rectangle in the texture, in points (one point per pixel).
  [[nodiscard]] const Rect& getRect() const { return rect_; }
  void setRect(const Rect& rect) { rect_ = rect; }
  /// True when the atlas stores the picture turned 90 degrees clockwise.
  [[nodiscard]] bool isRotated() const { return rotated_; }
  void setRotated(bool rotated) { rotated_ = rotated; }
  /// Offset of the trimmed rectangle's centre from the original picture's centre.
  [[nodiscard]] const Vec2& getOffset() const { return offset_; }
  void setOffset(const Vec2& offset) { offset_ = offset; }
  /// The picture's size before trimming; a sprite's content size.
  [[nodiscard]] const Size& getOriginalSize() const { return originalSize_; }
  void setOriginalSize(const Size& size) { originalSize_ = size; }

  /// A new autoreleased frame with the same values (sharing the texture).
  [[nodiscard]] SpriteFrame* clone() const;

 private:
  RefPtr<Texture2D> texture_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
};

}  // namespace engine
