// stb_image and stb_image_write compiled into this file only (static functions, so no other copy
// of stb in the program can clash). The JPEG encoder shifts negative values left, which is
// defined on every compiler we use but flagged by the undefined-behaviour sanitizer, so the build
// turns that one check off for this file (engine/CMakeLists.txt); every other check stays.
#include "engine/textures/StbCodec.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#include <stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace engine::stb_codec {
namespace {

void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool readInfo(const uint8_t* data, int length, int& width, int& height, int& channels) {
  return stbi_info_from_memory(data, length, &width, &height, &channels) != 0;
}

bool decodeRgba(const uint8_t* data, int length, int& width, int& height, int& channels,
                std::vector<uint8_t>& out) {
  stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
  if (pixels == nullptr) return false;
  out.assign(pixels,
             pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(pixels);
  return true;
}

const char* failureReason() {
  const char* reason = stbi_failure_reason();
  return reason ? reason : "unknown";
}

bool encodePng(const uint8_t* pixels, int width, int height, int channels,
               std::vector<uint8_t>& out) {
  return stbi_write_png_to_func(appendBytes, &out, width, height, channels, pixels,
                                width * channels) != 0;
}

bool encodeJpeg(const uint8_t* pixels, int width, int height, int channels,
                std::vector<uint8_t>& out) {
  return stbi_write_jpg_to_func(appendBytes, &out, width, height, channels, pixels, 90) != 0;
}

}  // namespace engine::stb_codec
