// The GIF sprite: created from a file through the search paths, frames played by the frame loop,
// and an empty sprite with one log line for anything it cannot show.
#include "platform/gif/CacheGif.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/EngineTest.h"
#include "engine/textures/Image.h"
#include "tests/platform/GifWriter.h"

namespace platform::testing {
namespace {

/// Three frames on a 4 x 3 picture, up for 0.1 s, 0.2 s and 0.1 s: one pass takes 0.4 s.
std::string emoticon() {
  return writeGif(4, 3,
                  {solidFrame(4, 3, 1, 10), solidFrame(4, 3, 2, 20), solidFrame(4, 3, 3, 10)});
}

class CacheGifTest : public engine::testing::EngineTest {
 protected:
  void TearDown() override {
    CacheGif::resetLimits();
    EngineTest::TearDown();
  }

  /// A sprite of `file` on a running scene.
  CacheGif* onStage(const std::string& file) {
    engine::Scene* scene = engine::Scene::create();
    runScene(scene);
    CacheGif* sprite = CacheGif::create(file);
    scene->addChild(sprite);
    return sprite;
  }

  /// Expects an empty sprite and exactly one log line holding `file` and `reason`.
  void expectRefused(CacheGif* sprite, const std::string& file, const std::string& reason) {
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->hasFrames());
    EXPECT_EQ(sprite->getFrameCount(), 0);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(0, 0));
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getFileName(), "");
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("CacheGif: \"" + file + "\""), std::string::npos) << logLines()[0];
    EXPECT_NE(logLines()[0].find(reason), std::string::npos) << logLines()[0];
  }
};

TEST_F(CacheGifTest, CreatesTheAnimatedSpriteOfAFileOnTheSearchPaths) {
  writeResource("emoticons/exp1.gif", emoticon());
  engine::FileUtils::getInstance()->setSearchPaths({"emoticons"});
  CacheGif* sprite = CacheGif::create("exp1.gif");
  ASSERT_NE(sprite, nullptr);
  ASSERT_TRUE(sprite->hasFrames());
  EXPECT_EQ(sprite->getFileName(), "exp1.gif");
  EXPECT_EQ(sprite->getFrameCount(), 3);
  EXPECT_FLOAT_EQ(sprite->getFrameDelay(0), 0.1f);
  EXPECT_FLOAT_EQ(sprite->getFrameDelay(1), 0.2f);
  EXPECT_FLOAT_EQ(sprite->getFrameDelay(2), 0.1f);
  EXPECT_EQ(sprite->getFrameDelay(3), 0.f);
  EXPECT_FLOAT_EQ(sprite->getDuration(), 0.4f);
  EXPECT_EQ(sprite->getCurrentFrame(), 0);
  EXPECT_EQ(sprite->getTexture(), sprite->getFrameTexture(0));
  EXPECT_EQ(sprite->getFrameTexture(3), nullptr);
  EXPECT_EQ(sprite->getFrameTexture(-1), nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sprite->getFrameTexture(i)->getPixelsWide(), 4);
    EXPECT_EQ(sprite->getFrameTexture(i)->getPixelsHigh(), 3);
  }
  // A sprite like any other: its content size is the picture's, its anchor the centre.
  EXPECT_EQ(sprite->getContentSize(), engine::Size(4, 3));
  EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
  EXPECT_TRUE(logLines().empty());
}

TEST_F(CacheGifTest, TheFrameLoopPlaysTheFramesInALoop) {
  writeResource("exp2.gif", emoticon());
  CacheGif* sprite = onStage("exp2.gif");
  ASSERT_TRUE(sprite->hasFrames());
  // Times chosen mid-frame: frame 0 covers [0, 0.1), frame 1 [0.1, 0.3), frame 2 [0.3, 0.4).
  struct Checkpoint {
    float atSeconds;
    int frame;
  };
  const std::vector<Checkpoint> checkpoints = {{0.05f, 0}, {0.15f, 1}, {0.25f, 1}, {0.35f, 2},
                                               {0.45f, 0}, {0.55f, 1}, {0.75f, 2}};
  float now = 0.f;
  for (const Checkpoint& c : checkpoints) {
    SCOPED_TRACE(c.atSeconds);
    advance(c.atSeconds - now);
    now = c.atSeconds;
    EXPECT_EQ(sprite->getCurrentFrame(), c.frame);
    EXPECT_EQ(sprite->getTexture(), sprite->getFrameTexture(c.frame));
  }
}

TEST_F(CacheGifTest, AnimationWaitsOffStageAndSkipsWholePassesAfterALongGap) {
  writeResource("exp3.gif", emoticon());
  CacheGif* sprite = CacheGif::create("exp3.gif");
  sprite->retain();
  advance(0.15f);
  EXPECT_EQ(sprite->getCurrentFrame(), 0);  // not on stage: not updated
  // 100 passes of 0.4 s and 0.15 s more: inside frame 1.
  sprite->update(40.15f);
  EXPECT_EQ(sprite->getCurrentFrame(), 1);
  sprite->update(0.1f);  // 0.05 s into frame 1 plus 0.1 s: 0.15 of its 0.2 s
  EXPECT_EQ(sprite->getCurrentFrame(), 1);
  sprite->update(0.1f);
  EXPECT_EQ(sprite->getCurrentFrame(), 2);
  sprite->release();
}

TEST_F(CacheGifTest, AMissingFileGivesAnEmptySpriteAndOneLine) {
  CacheGif* sprite = CacheGif::create("exp9.gif");
  expectRefused(sprite, "exp9.gif", "not found");
}

TEST_F(CacheGifTest, DamagedTruncatedAndOversizedFilesGiveAnEmptySpriteAndOneLine) {
  const std::string good = emoticon();
  std::string damaged = good;
  damaged[33] = 0x55;  // the first image separator (see the decoder's tests) made unknown
  struct Case {
    const char* name;
    std::string bytes;
    GifLimits limits;
    std::size_t imagePixels;  // the engine's image limit
    const char* reason;
  };
  auto limitsWith = [](auto change) {
    GifLimits limits;
    change(limits);
    return limits;
  };
  const std::size_t defaultPixels = engine::Image::kDefaultMaxPixelCount;
  const std::vector<Case> cases = {
      {"damaged", damaged, {}, defaultPixels, "damaged"},
      {"truncated", good.substr(0, good.size() / 2), {}, defaultPixels, "truncated"},
      {"not a GIF", "PNG? no.", {}, defaultPixels, "not a GIF"},
      {"over the byte limit", good, limitsWith([](GifLimits& l) { l.maxFileBytes = 64; }),
       defaultPixels, "bytes is over the limit of 64"},
      // 4 x 3 = 12 pixels.
      {"over the pixel limit", good, limitsWith([](GifLimits& l) { l.maxCanvasPixels = 11; }),
       defaultPixels, "4 x 3 pixels is over the limit of 11"},
      {"over the engine's image limit", good, {}, 11, "4 x 3 pixels is over the limit of 11"},
      {"over the frame limit", good, limitsWith([](GifLimits& l) { l.maxFrames = 2; }),
       defaultPixels, "more than 2 frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearLog();
    writeResource("bad.gif", c.bytes);
    CacheGif::setLimits(c.limits);
    engine::Image::setMaxPixelCount(c.imagePixels);
    expectRefused(CacheGif::create("bad.gif"), "bad.gif", c.reason);
  }
  // Refusals leave nothing behind: with the defaults back, a good file still plays.
  CacheGif::resetLimits();
  engine::Image::resetSettings();
  clearLog();
  writeResource("good.gif", good);
  CacheGif* sprite = CacheGif::create("good.gif");
  EXPECT_EQ(sprite->getFrameCount(), 3);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(CacheGifTest, AFailedLoadLeavesALoadedSpriteAsItWas) {
  writeResource("good.gif", emoticon());
  CacheGif* sprite = CacheGif::create("good.gif");
  ASSERT_EQ(sprite->getFrameCount(), 3);
  EXPECT_FALSE(sprite->initWithGifFile("missing.gif"));
  EXPECT_EQ(logCount("CacheGif: "), 1u);
  EXPECT_EQ(sprite->getFrameCount(), 3);
  EXPECT_EQ(sprite->getFileName(), "good.gif");
  EXPECT_EQ(sprite->getContentSize(), engine::Size(4, 3));
}

TEST_F(CacheGifTest, LimitsAreASettingWithDefaults) {
  const GifLimits defaults;
  EXPECT_EQ(CacheGif::getLimits().maxFileBytes, defaults.maxFileBytes);
  GifLimits changed;
  changed.maxFrames = 7;
  CacheGif::setLimits(changed);
  EXPECT_EQ(CacheGif::getLimits().maxFrames, 7u);
  CacheGif::resetLimits();
  EXPECT_EQ(CacheGif::getLimits().maxFrames, defaults.maxFrames);
}

}  // namespace
}  // namespace platform::testing
