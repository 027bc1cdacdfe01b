// GIF decoding: frames, delays and compositing from generated files, and refusal of damaged,
// truncated and oversized ones.
#include "platform/gif/GifDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/GifWriter.h"

namespace platform::testing {
namespace {

const uint8_t* bytesOf(const std::string& s) {
  return reinterpret_cast<const uint8_t*>(s.data());
}

bool decode(const std::string& file, GifAnimation& out, std::string& error,
            const GifLimits& limits = {}) {
  return decodeGif(bytesOf(file), file.size(), limits, out, error);
}

/// The RGBA of pixel (x, y) of a frame.
std::vector<uint8_t> pixel(const GifAnimation& animation, int frame, int x, int y) {
  const auto& rgba = animation.frames[static_cast<std::size_t>(frame)].rgba;
  const std::size_t at = (static_cast<std::size_t>(y) * animation.width + x) * 4;
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

const std::vector<uint8_t> kClear = {0, 0, 0, 0};

/// Three frames on a 3 x 2 picture: all red, all green, all blue; 0.1 s, 0.25 s and 0.5 s.
std::string threeFrames() {
  return writeGif(3, 2,
                  {solidFrame(3, 2, 1, 10), solidFrame(3, 2, 2, 25), solidFrame(3, 2, 3, 50)});
}

// --- frames and delays --------------------------------------------------------------------------

TEST(GifDecoderTest, DecodesEveryFrameWithItsDelay) {
  const std::string file = threeFrames();
  ASSERT_FALSE(file.empty());
  GifAnimation animation;
  std::string error;
  ASSERT_TRUE(decode(file, animation, error)) << error;
  EXPECT_EQ(animation.width, 3);
  EXPECT_EQ(animation.height, 2);
  ASSERT_EQ(animation.frames.size(), 3u);
  const float delays[] = {0.1f, 0.25f, 0.5f};
  const int colors[] = {1, 2, 3};
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    EXPECT_FLOAT_EQ(animation.frames[f].delaySeconds, delays[f]);
    EXPECT_EQ(animation.frames[f].rgba.size(), 3u * 2 * 4);
    EXPECT_EQ(pixel(animation, f, 0, 0), rgbaOf(colors[f]));
    EXPECT_EQ(pixel(animation, f, 2, 1), rgbaOf(colors[f]));
  }
}

TEST(GifDecoderTest, ZeroAndTinyDelaysBecomeATenthOfASecond) {
  struct Case {
    int centiseconds;
    bool withControl;
    float seconds;
  };
  // 0 and 1 hundredths are what browsers replace by 0.1 s; 2 is kept; no control block: default.
  const std::vector<Case> cases = {
      {0, true, 0.1f}, {1, true, 0.1f}, {2, true, 0.02f}, {7, false, 0.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.centiseconds);
    GifFrameSpec frame{0, 0, 1, 1, {1}};
    frame.delayCentiseconds = c.centiseconds;
    frame.withControl = c.withControl;
    GifAnimation animation;
    std::string error;
    ASSERT_TRUE(decode(writeGif(1, 1, {frame}), animation, error)) << error;
    EXPECT_FLOAT_EQ(animation.frames[0].delaySeconds, c.seconds);
  }
}

// --- compositing --------------------------------------------------------------------------------

TEST(GifDecoderTest, SmallFramesDrawOverThePictureAndHonourTransparency) {
  // 3 x 1: a red background frame, then a 2 x 1 frame at x = 1 whose first pixel is transparent
  // (index 0) and second green.
  GifFrameSpec background{0, 0, 3, 1, {1, 1, 1}};
  GifFrameSpec patch{1, 0, 2, 1, {0, 2}};
  patch.transparent = 0;
  GifAnimation animation;
  std::string error;
  ASSERT_TRUE(decode(writeGif(3, 1, {background, patch}), animation, error)) << error;
  ASSERT_EQ(animation.frames.size(), 2u);
  EXPECT_EQ(pixel(animation, 1, 0, 0), rgbaOf(1));  // outside the patch
  EXPECT_EQ(pixel(animation, 1, 1, 0), rgbaOf(1));  // transparent: red shows through
  EXPECT_EQ(pixel(animation, 1, 2, 0), rgbaOf(2));
}

TEST(GifDecoderTest, DisposalClearsOrRestoresAfterAFrame) {
  // 2 x 1 picture. Frame 1 red everywhere; frame 2 puts blue at x = 0 and is disposed as the
  // table says; frame 3 puts green at x = 1 only, so x = 0 shows what disposal left.
  struct Case {
    const char* name;
    int disposal;
    std::vector<uint8_t> leftAfter;  // pixel (0, 0) in frame 3
  };
  const std::vector<Case> cases = {
      {"keep", DISPOSE_DO_NOT, rgbaOf(3)},
      {"unspecified keeps", DISPOSAL_UNSPECIFIED, rgbaOf(3)},
      {"to background", DISPOSE_BACKGROUND, kClear},
      {"to previous", DISPOSE_PREVIOUS, rgbaOf(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GifFrameSpec first{0, 0, 2, 1, {1, 1}};
    GifFrameSpec second{0, 0, 1, 1, {3}};
    second.disposal = c.disposal;
    GifFrameSpec third{1, 0, 1, 1, {2}};
    GifAnimation animation;
    std::string error;
    ASSERT_TRUE(decode(writeGif(2, 1, {first, second, third}), animation, error)) << error;
    ASSERT_EQ(animation.frames.size(), 3u);
    EXPECT_EQ(pixel(animation, 1, 0, 0), rgbaOf(3));  // the frame itself always shows
    EXPECT_EQ(pixel(animation, 2, 0, 0), c.leftAfter);
    EXPECT_EQ(pixel(animation, 2, 1, 0), rgbaOf(2));
  }
}

TEST(GifDecoderTest, InterlacedRowsLandInTheirPlaces) {
  // 1 x 8, row y coloured (y % 3) + 1. Interlaced order: rows 0; 4; 2, 6; 1, 3, 5, 7.
  const int order[] = {0, 4, 2, 6, 1, 3, 5, 7};
  GifFrameSpec frame{0, 0, 1, 8, {}};
  frame.interlaced = true;
  for (int row : order) frame.indexes.push_back(static_cast<uint8_t>(row % 3 + 1));
  GifAnimation animation;
  std::string error;
  ASSERT_TRUE(decode(writeGif(1, 8, {frame}), animation, error)) << error;
  for (int y = 0; y < 8; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(pixel(animation, 0, 0, y), rgbaOf(y % 3 + 1));
  }
}

TEST(GifDecoderTest, FramesStickingOutOfThePictureAreClipped) {
  // A 3 x 3 frame at (1, 1) on a 2 x 2 picture: only its top-left pixel lands, at (1, 1).
  GifFrameSpec frame{1, 1, 3, 3, std::vector<uint8_t>(9, 2)};
  GifAnimation animation;
  std::string error;
  ASSERT_TRUE(decode(writeGif(2, 2, {frame}), animation, error)) << error;
  EXPECT_EQ(pixel(animation, 0, 1, 1), rgbaOf(2));
  EXPECT_EQ(pixel(animation, 0, 0, 0), kClear);
  EXPECT_EQ(pixel(animation, 0, 1, 0), kClear);
  EXPECT_EQ(pixel(animation, 0, 0, 1), kClear);
}

// --- refusals -----------------------------------------------------------------------------------

TEST(GifDecoderTest, EveryTruncationIsRefused) {
  const std::string file = threeFrames();
  for (std::size_t length = 0; length < file.size(); ++length) {
    SCOPED_TRACE(length);
    GifAnimation animation;
    std::string error;
    EXPECT_FALSE(decode(file.substr(0, length), animation, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(animation.frames.empty());
    EXPECT_EQ(animation.width, 0);
  }
}

TEST(GifDecoderTest, DamagedAndOversizedFilesAreRefusedWithAReason) {
  const std::string good = threeFrames();
  std::string badCodeSize = good;
  // The LZW minimum code size byte follows the first image descriptor: header 13, colour table
  // 12, control extension 8, image descriptor 10, so it is byte 43. 12 bits is beyond what GIF
  // allows.
  ASSERT_EQ(static_cast<uint8_t>(good[33]), 0x2c);  // the image separator
  badCodeSize[43] = 12;
  std::string unknownRecord = good;
  unknownRecord[33] = 0x55;
  // A 65535 x 65535 picture claimed by a 30-byte file is refused before any pixel is allocated.
  std::string huge = writeGif(1, 1, {GifFrameSpec{0, 0, 1, 1, {1}}});
  huge[6] = huge[7] = huge[8] = huge[9] = static_cast<char>(0xff);
  struct Case {
    const char* name;
    std::string file;
    GifLimits limits;
    std::string reason;  // part of the error text
  };
  auto limitsWith = [](auto change) {
    GifLimits limits;
    change(limits);
    return limits;
  };
  const std::vector<Case> cases = {
      {"empty", "", {}, "no data"},
      {"not a GIF", "hello, world: not a picture", {}, "not a GIF"},
      {"bad LZW code size", badCodeSize, {}, "damaged"},
      {"unknown record", unknownRecord, {}, "damaged"},
      {"no frame", writeGif(2, 2, {}), {}, "no frame"},
      {"no colour table", withoutColorTable(good), {}, "colour table"},
      {"huge picture", huge, {}, "over the limit"},
      {"file bytes", good, limitsWith([](GifLimits& l) { l.maxFileBytes = 20; }), "bytes is over"},
      // 3 x 2 = 6 pixels.
      {"picture pixels", good, limitsWith([](GifLimits& l) { l.maxCanvasPixels = 5; }),
       "3 x 2 pixels is over the limit of 5"},
      {"frame count", good, limitsWith([](GifLimits& l) { l.maxFrames = 2; }), "more than 2"},
      // Each frame is 3 x 2 x 4 = 24 bytes: two fit in 48, the third does not.
      {"decoded bytes", good, limitsWith([](GifLimits& l) { l.maxDecodedBytes = 48; }),
       "more than 48 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GifAnimation animation;
    std::string error;
    EXPECT_FALSE(decode(c.file, animation, error, c.limits));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(animation.frames.empty());
  }
  // The limits are inclusive: exactly enough passes.
  GifAnimation animation;
  std::string error;
  EXPECT_TRUE(decode(good, animation, error, limitsWith([&](GifLimits& l) {
                       l.maxFileBytes = good.size();
                       l.maxCanvasPixels = 6;
                       l.maxFrames = 3;
                       l.maxDecodedBytes = 72;
                     })))
      << error;
}

TEST(GifDecoderTest, ARefusalLeavesNoOldResultBehind) {
  GifAnimation animation;
  std::string error;
  ASSERT_TRUE(decode(threeFrames(), animation, error));
  EXPECT_FALSE(decode("GIF89a", animation, error));
  EXPECT_TRUE(animation.frames.empty());
  EXPECT_EQ(animation.width, 0);
}

}  // namespace
}  // namespace platform::testing
