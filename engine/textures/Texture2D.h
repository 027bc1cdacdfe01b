// A texture: the pixel size of a decoded image and, when a drawing back end asks for them, its
// pixels. Engine thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Image;

class Texture2D : public Ref {
 public:
  /// Headless runs keep no pixels; a drawing back end turns this on before it loads textures.
  static void setKeepPixels(bool keep);
  [[nodiscard]] static bool getKeepPixels();
  /// Restores the default (no pixels kept).
  static void resetSettings();

  Texture2D() = default;

  /// Takes the size (and, when kept, the pixels) of a decoded image. False with a log line for a
  /// null or empty image; the texture is then unchanged.
  bool initWithImage(const Image* image);
  /// Replaces size and pixels with width x height RGBA pixels (top row first), kept whatever
  /// getKeepPixels says: a render texture's picture is drawn, not decoded. False with a log line
  /// when the length is not width x height x 4 or a side is not positive; unchanged then.
  bool updateWithPixels(const uint8_t* rgba, std::size_t length, int width, int height);

  [[nodiscard]] int getPixelsWide() const { return pixelsWide_; }
  [[nodiscard]] int getPixelsHigh() const { return pixelsHigh_; }
  /// The size in points (one point per pixel: content scale 1).
  [[nodiscard]] Size getContentSize() const {
    return {static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)};
  }
  [[nodiscard]] bool hasAlpha() const { return hasAlpha_; }
  /// RGBA pixels, top row first; empty unless pixels are kept.
  [[nodiscard]] const std::vector<uint8_t>& getPixels() const { return pixels_; }
  /// Names the current content: a fresh number from a process-wide counter on every successful
  /// init or update, so a drawing back end can cache what it made of the pixels by this id and
  /// notice a change (0 before the first init).
  [[nodiscard]] uint64_t getContentId() const { return contentId_; }
  /// The key the texture cache holds it under ("" when not cached).
  [[nodiscard]] const std::string& getPath() const { return path_; }
  void setPath(const std::string& path) { path_ = path; }

 private:
  int pixelsWide_ = 0;
  int pixelsHigh_ = 0;
  bool hasAlpha_ = false;
  std::vector<uint8_t> pixels_;
  std::string path_;
  uint64_t contentId_ = 0;
};

}  // namespace engine
