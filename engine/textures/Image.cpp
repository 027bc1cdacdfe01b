// Image decoding and encoding: signature checks and the pixel limit here, the codecs in
// StbCodec.cpp.
#include "engine/textures/Image.h"

#include <atomic>
#include <cctype>
#include <climits>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/StbCodec.h"

namespace engine {
namespace {

std::atomic<std::size_t>& maxPixels() {
  static std::atomic<std::size_t> limit{Image::kDefaultMaxPixelCount};
  return limit;
}

// Each length test comes before the bytes are read, so input shorter than a signature falls
// through to Unknown instead of being read past its end.
Image::Format sniff(const uint8_t* data, std::size_t length) {
  static const uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (length >= sizeof png && std::memcmp(data, png, sizeof png) == 0) return Image::Format::Png;
  if (length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
    return Image::Format::Jpeg;
  }
  if (length >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0)) {
    return Image::Format::Gif;
  }
  return Image::Format::Unknown;
}

// Widening to 64 bits keeps the product exact: 65536 x 65536 is 4294967296, which a 32-bit int
// can't hold. Callers rule out sides of 0 or less first, as a negative side would convert to a
// huge unsigned value. A size equal to the limit passes, so 4096 x 4096 is accepted by default.
bool overLimit(long long width, long long height) {
  return static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) >
         maxPixels().load();
}

std::string lowerExtension(const std::string& path) {
  std::size_t dot = path.find_last_of('.');
  std::size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a folder name, so "shots.d/view" has no extension,
  // while "shots/view.PNG" gives ".png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  // The cast to unsigned char is required because tolower is undefined for negative values, which
  // bytes above 127 become where char is signed.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

void Image::setMaxPixelCount(std::size_t pixels) {
  maxPixels().store(pixels);
}

std::size_t Image::getMaxPixelCount() {
  return maxPixels().load();
}

void Image::resetSettings() {
  maxPixels().store(kDefaultMaxPixelCount);
}

bool Image::initWithImageFile(const std::string& path) {
  std::string full = FileUtils::getInstance()->fullPathForFilename(path);
  if (full.empty()) return false;
  std::string bytes;
  if (!FileUtils::getInstance()->getContents(full, bytes)) return false;
  if (!decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), full)) return false;
  // Set only after decoding succeeds, so a failed load keeps the previous path along with the
  // previous pixels.
  filePath_ = full;
  return true;
}

bool Image::initWithImageData(const uint8_t* data, std::size_t length) {
  if (!decode(data, length, "image data")) return false;
  filePath_.clear();
  return true;
}

// Works on local variables and touches the members only after the last check, which is what leaves
// the image unchanged on failure. The path is left to the callers, since only they know whether
// the bytes came from a file.
bool Image::decode(const uint8_t* data, std::size_t length, const std::string& source) {
  // The codec takes the length as an int, so anything above INT_MAX has to be refused before the
  // cast below.
  if (data == nullptr || length == 0 || length > static_cast<std::size_t>(INT_MAX)) {
    log("Image: %s refused: %zu bytes is empty or too large", source.c_str(), length);
    return false;
  }
  Format format = sniff(data, length);
  if (format == Format::Unknown) {
    log("Image: %s refused: not a PNG, JPEG or GIF image", source.c_str());
    return false;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  const int size = static_cast<int>(length);
  // Reads only the dimensions at this point, so that the pixel limit can be applied before the
  // full decode produces a buffer of width x height x 4 bytes.
  if (!stb_codec::readInfo(data, size, width, height, channels) || width <= 0 || height <= 0) {
    log("Image: %s is damaged: %s", source.c_str(), stb_codec::failureReason());
    return false;
  }
  if (overLimit(width, height)) {
    log("Image: %s refused: %d x %d is over the limit of %zu pixels", source.c_str(), width, height,
        maxPixels().load());
    return false;
  }
  int decodedWidth = 0;
  int decodedHeight = 0;
  std::vector<uint8_t> pixels;
  if (!stb_codec::decodeRgba(data, size, decodedWidth, decodedHeight, channels, pixels)) {
    log("Image: %s is damaged: %s", source.c_str(), stb_codec::failureReason());
    return false;
  }
  // The limit was checked against the header's size, so pixels of another size must not be
  // accepted under it.
  if (decodedWidth != width || decodedHeight != height) {
    log("Image: %s is damaged: its header and its data disagree on the size", source.c_str());
    return false;
  }
  pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
  format_ = format;
  // Counts the channels of the source, not of the RGBA result: 2 is grey with alpha and 4 is RGBA,
  // while 1 and 3 carry no alpha.
  hasAlpha_ = channels == 2 || channels == 4;
  return true;
}

bool Image::initWithRawData(const uint8_t* rgba, std::size_t length, int width, int height) {
  // The sides are tested before the multiplication because a negative int would turn into a huge
  // size_t. A 2 x 3 image needs exactly 24 bytes; both shorter and longer input is refused.
  if (width <= 0 || height <= 0 || rgba == nullptr ||
      length != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    log("Image: raw data refused: %zu bytes do not make %d x %d RGBA pixels", length, width,
        height);
    return false;
  }
  if (overLimit(width, height)) {
    log("Image: raw data refused: %d x %d is over the limit of %zu pixels", width, height,
        maxPixels().load());
    return false;
  }
  pixels_.assign(rgba, rgba + length);
  width_ = width;
  height_ = height;
  format_ = Format::Raw;
  // True for raw input even if every pixel is opaque, as the alpha bytes are not inspected.
  hasAlpha_ = true;
  filePath_.clear();
  return true;
}

bool Image::saveToFile(const std::string& path, bool isToRGB) const {
  if (pixels_.empty()) {
    log("Image: can't save '%s': the image is empty", path.c_str());
    return false;
  }
  std::string ext = lowerExtension(path);
  bool jpeg = ext == ".jpg" || ext == ".jpeg";
  if (!jpeg && ext != ".png") {
    log("Image: can't save '%s': only .png, .jpg and .jpeg are written", path.c_str());
    return false;
  }
  // JPEG has no alpha channel, so it takes 3 channels whatever `isToRGB` says; PNG keeps 4 only
  // when the flag is false.
  const int channels = (jpeg || isToRGB) ? 3 : 4;
  std::vector<uint8_t> source;
  if (channels == 3) {
    source.reserve(pixels_.size() / 4 * 3);
    // Copies the first three bytes of each four-byte pixel, so 8 bytes become 6. Alpha is dropped
    // without blending, and a transparent pixel shows its stored colour.
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
      source.insert(source.end(), pixels_.begin() + static_cast<long>(i),
                    pixels_.begin() + static_cast<long>(i) + 3);
    }
  }
  // Points into `source` or `pixels_` without copying, so neither may change until encoding is
  // done.
  const uint8_t* input = channels == 3 ? source.data() : pixels_.data();
  std::vector<uint8_t> encoded;
  bool ok = jpeg ? stb_codec::encodeJpeg(input, width_, height_, channels, encoded)
                 : stb_codec::encodePng(input, width_, height_, channels, encoded);
  if (!ok) {
    log("Image: can't encode '%s'", path.c_str());
    return false;
  }
  // Reached only with a complete encoding, so an encoder failure never touches a file already at
  // that path.
  return FileUtils::getInstance()->writeDataToFile(encoded, path);
}

}  // namespace engine
