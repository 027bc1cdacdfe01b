// What the widget tests share: real PNG files of a chosen size written into the fixture's
// resource root (encoded here, uncompressed, so no image library is needed to make them), sprite
// frames of a chosen size, and a scene to put widgets in.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {

namespace png_detail {

inline uint32_t crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void appendBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFFu);
}

inline void appendChunk(std::string& out, const std::string& type, const std::string& data) {
  appendBigEndian(out, static_cast<uint32_t>(data.size()));
  const std::string body = type + data;
  out += body;
  appendBigEndian(out, crc32(body));
}

}  // namespace png_detail

/// A width x height opaque grey RGBA PNG (zlib "stored" blocks: valid and simple).
inline std::string encodePng(int width, int height) {
  using namespace png_detail;
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // filter: none
    for (int x = 0; x < width; ++x) raw += std::string("\x80\x80\x80\xff", 4);
  }
  std::string zlib = "\x78\x01";
  uint32_t a = 1, b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521u;
    b = (b + a) % 65521u;
  }
  for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + length >= raw.size();
    zlib += static_cast<char>(last ? 1 : 0);
    zlib += static_cast<char>(length & 0xFFu);
    zlib += static_cast<char>((length >> 8) & 0xFFu);
    zlib += static_cast<char>(~length & 0xFFu);
    zlib += static_cast<char>((~length >> 8) & 0xFFu);
    zlib += raw.substr(at, length);
    if (last) break;
  }
  appendBigEndian(zlib, (b << 16) | a);
  std::string header;
  appendBigEndian(header, static_cast<uint32_t>(width));
  appendBigEndian(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  appendChunk(png, "IHDR", header);
  appendChunk(png, "IDAT", zlib);
  appendChunk(png, "IEND", "");
  return png;
}

/// The widget tests' fixture: a running scene and helpers to make pictures.
class WidgetTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene_ = Scene::create();
    runScene(scene_);
  }

  /// Writes a width x height PNG under the resource root and returns its name.
  std::string picture(const std::string& name, int width, int height) {
    writeResource(name, encodePng(width, height));
    return name;
  }

  /// Caches a width x height sprite frame under `name` and returns the name.
  std::string frame(const std::string& name, int width, int height) {
    const std::string sheet = picture(name + ".sheet.png", width, height);
    Texture2D* texture = TextureCache::getInstance()->addImage(sheet);
    EXPECT_NE(texture, nullptr);
    SpriteFrame* spriteFrame = SpriteFrame::createWithTexture(
        texture, Rect(0.f, 0.f, static_cast<float>(width), static_cast<float>(height)));
    SpriteFrameCache::getInstance()->addSpriteFrame(spriteFrame, name);
    return name;
  }

  Scene* scene_ = nullptr;
};

}  // namespace engine::testing
