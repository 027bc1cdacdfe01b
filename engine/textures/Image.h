// Decoded images: PNG, JPEG and GIF (first frame) into 8-bit RGBA, with a pixel-count limit that
// outside files cannot exceed; PNG and JPEG output for captures. Any thread for decoding (the
// limit is an atomic setting).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Image : public Ref {
 public:
  enum class Format { Unknown, Png, Jpeg, Gif, Raw };
  /// Default pixel limit: 4096 x 4096.
  static constexpr std::size_t kDefaultMaxPixelCount = 4096u * 4096u;

  /// Images with more pixels than this (width x height) are refused before they are decoded.
  static void setMaxPixelCount(std::size_t pixels);
  [[nodiscard]] static std::size_t getMaxPixelCount();
  /// Restores the default pixel limit.
  static void resetSettings();

  Image() = default;

  /// Decodes a file found through FileUtils. False with one log line (naming the file) when it is
  /// missing, not PNG/JPEG/GIF, damaged or over the pixel limit; the image is then unchanged.
  bool initWithImageFile(const std::string& path);
  /// Decodes encoded bytes (PNG, JPEG or GIF, told apart by their signature). Same failures and
  /// guarantee as initWithImageFile.
  bool initWithImageData(const uint8_t* data, std::size_t length);
  /// Copies width x height RGBA pixels (4 bytes each, top row first). False with a log line when
  /// the length is not width x height x 4, a side is 0 or less, or the size is over the limit.
  bool initWithRawData(const uint8_t* rgba, std::size_t length, int width, int height);

  [[nodiscard]] int getWidth() const { return width_; }
  [[nodiscard]] int getHeight() const { return height_; }
  /// RGBA pixels, top row first, 4 bytes per pixel.
  [[nodiscard]] const std::vector<uint8_t>& getData() const { return pixels_; }
  [[nodiscard]] std::size_t getDataLen() const { return pixels_.size(); }
  [[nodiscard]] Format getFileType() const { return format_; }
  /// True when the source had an alpha channel (GIF: a transparent colour).
  [[nodiscard]] bool hasAlpha() const { return hasAlpha_; }
  /// The resolved path of the file this image came from ("" for data).
  [[nodiscard]] const std::string& getFilePath() const { return filePath_; }

  /// Writes the image as PNG or JPEG (by the extension of `path`, ".png", ".jpg" or ".jpeg",
  /// any case); a relative path is taken under the writable path. With `isToRGB` the alpha
  /// channel is dropped (always for JPEG). False with a log line on failure.
  bool saveToFile(const std::string& path, bool isToRGB = true) const;

 private:
  bool decode(const uint8_t* data, std::size_t length, const std::string& source);

  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  Format format_ = Format::Unknown;
  bool hasAlpha_ = false;
  std::string filePath_;
};

}  // namespace engine
