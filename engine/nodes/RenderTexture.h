// A render texture: an off-screen picture that nodes can be drawn into, saved to a file after
// the frame is drawn. The Director's renderer draws what is visited between begin and end into
// the picture; headless (no renderer) the picture holds only its clear colour. Engine thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace engine {

class Image;
class Sprite;

/// Anchor (0, 0), content size width x height. Its sprite (a child) shows the texture.
class RenderTexture : public Node {
 public:
  enum class Format { PNG, JPEG };
  /// Called after the frame in which the save was asked for has been drawn.
  using SaveCallback =
      std::function<void(RenderTexture* texture, const std::string& fullPath, bool succeeded)>;

  /// Width and height in pixels, 1 to 8192 each (others: null and a log line).
  static RenderTexture* create(int width, int height);
  bool initWithWidthAndHeight(int width, int height);

  /// Nodes visited between begin and end (with the Director's renderer) are drawn into the
  /// picture, over what it holds: one point per pixel, (0, 0) at the picture's bottom left.
  /// A second begin before end is ignored.
  void begin();
  /// begin() after clearing to the colour (0..1 each).
  void beginWithClear(float r, float g, float b, float a);
  /// Ends the drawing; the picture (and the sprite showing it) then holds what was drawn.
  void end();
  [[nodiscard]] bool isDrawing() const { return drawing_; }
  /// Fills the picture with the colour (0..1 each, clamped).
  void clear(float r, float g, float b, float a);
  [[nodiscard]] const Color4F& getClearColor() const { return clearColor_; }

  /// A new image of the picture (the caller owns it: release it when done).
  [[nodiscard]] Image* newImage() const;
  /// The picture: RGBA, top row first, width x height pixels.
  [[nodiscard]] const std::vector<uint8_t>& getPixels() const { return pixels_; }
  /// Replaces the picture (the renderer's endTarget hands over what it drew). False with a log
  /// line, the picture unchanged, when the length is not width x height x 4.
  bool updatePixels(const uint8_t* rgba, std::size_t length);
  /// Asks for the picture to be written, after the current frame is drawn, to `fileName` under
  /// the writable path (".png" or ".jpg"/".jpeg" as `format` says; with isRGBA false the alpha
  /// channel is dropped). The callback gets the full path and whether the write succeeded; a
  /// refused name (empty, "..") reports failure the same way. Returns false when refused.
  bool saveToFile(const std::string& fileName, Format format = Format::PNG, bool isRGBA = true,
                  const SaveCallback& callback = nullptr);

  [[nodiscard]] Sprite* getSprite() const { return sprite_; }
  [[nodiscard]] int getPixelsWide() const { return width_; }
  [[nodiscard]] int getPixelsHigh() const { return height_; }

  static constexpr int kMaxSide = 8192;

 protected:
  RenderTexture() = default;

 private:
  int width_ = 0;
  int height_ = 0;
  void showPicture();

  Color4F clearColor_{0.f, 0.f, 0.f, 0.f};
  std::vector<uint8_t> pixels_;  // the picture, RGBA top row first
  bool drawing_ = false;
  Sprite* sprite_ = nullptr;  // a child
};

}  // namespace engine
