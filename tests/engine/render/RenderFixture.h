// The fixture of the renderer tests: a small frame at one pixel per design point, the SDL
// renderer installed, a running scene to add nodes to, pictures made from colours, and pixel
// probes in design points (y up). Expected colours are worked out by hand beside each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineTest.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace engine::testing {

inline std::ostream& operator<<(std::ostream& out, const Color4B& c) {
  return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

/// Whether two colours are within `tolerance` on every channel (blending rounds).
inline bool near(const Color4B& a, const Color4B& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}
/// The same within 2 on every channel, for EXPECT_PRED2.
inline bool looksLike(const Color4B& a, const Color4B& b) {
  return near(a, b, 2);
}

inline constexpr Color4B kBlack{0, 0, 0, 255};
inline constexpr Color4B kRed{255, 0, 0, 255};
inline constexpr Color4B kGreen{0, 255, 0, 255};
inline constexpr Color4B kBlue{0, 0, 255, 255};
inline constexpr Color4B kWhite{255, 255, 255, 255};
inline constexpr Color4B kYellow{255, 255, 0, 255};

/// An expected colour at a frame pixel (column x, row y from the bottom).
struct Probe {
  int x;
  int y;
  Color4B colour;
};

class RenderTest : public EngineTest {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  void SetUp() override {
    EngineTest::SetUp();
    setFrameSize(kWidth, kHeight);
    setDesignResolution(kWidth, kHeight, ResolutionPolicy::EXACT_FIT);
    renderer_ = render::installRenderer();
    ASSERT_NE(renderer_, nullptr);
    scene_ = Scene::create();
    runScene(scene_);
  }

  /// A texture of width x height pixels coloured by `paint(x, y)` (x right, y down from the top
  /// row), cached under `key`.
  Texture2D* makeTexture(const std::string& key, int width, int height,
                         const std::function<Color4B(int x, int y)>& paint) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Color4B c = paint(x, y);
        rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
      }
    }
    Image image;
    EXPECT_TRUE(image.initWithRawData(rgba.data(), rgba.size(), width, height));
    return TextureCache::getInstance()->addImage(&image, key);
  }
  Texture2D* solidTexture(const std::string& key, int width, int height, Color4B colour) {
    return makeTexture(key, width, height, [colour](int, int) { return colour; });
  }
  /// Left half red, right half blue; the top row of the right half yellow, so flips and turns
  /// show.
  Texture2D* halvesTexture(int width, int height) {
    return makeTexture("halves", width, height, [width](int x, int y) {
      if (x < width / 2) return kRed;
      return y == 0 ? kYellow : kBlue;
    });
  }

  /// Draws one frame and keeps its pixels.
  void draw() {
    step();
    ASSERT_TRUE(renderer_->readFrame(frame_, frameWidth_, frameHeight_));
  }
  /// The frame pixel in column x, row y counted from the bottom (at one pixel per point: the
  /// pixel whose centre is (x + 0.5, y + 0.5) in design points). Transparent outside the frame.
  [[nodiscard]] Color4B pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= frameWidth_ || y >= frameHeight_) return Color4B{0, 0, 0, 0};
    const std::size_t i = (static_cast<std::size_t>(frameHeight_ - 1 - y) * frameWidth_ + x) * 4;
    return Color4B{frame_[i], frame_[i + 1], frame_[i + 2], frame_[i + 3]};
  }
  /// Checks each probe against the last frame drawn.
  void expectPixels(const std::vector<Probe>& probes) const {
    for (const Probe& p : probes)
      EXPECT_PRED2(looksLike, pixel(p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
  }
  /// Pixels that are not the background (black), as (x, y) in design points.
  [[nodiscard]] std::vector<std::pair<int, int>> inkedPixels() const {
    std::vector<std::pair<int, int>> inked;
    for (int y = 0; y < frameHeight_; ++y) {
      for (int x = 0; x < frameWidth_; ++x) {
        if (!near(pixel(x, y), kBlack, 8)) inked.emplace_back(x, y);
      }
    }
    return inked;
  }

  render::SdlRenderer* renderer_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<uint8_t> frame_;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
};

}  // namespace engine::testing
