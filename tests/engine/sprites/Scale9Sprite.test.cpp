// Scale9Sprite: preferred size as the content size, cap insets, and missing pictures.
#include "engine/sprites/Scale9Sprite.h"

#include "tests/engine/support/TestData.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/EngineTest.h"
#include "engine/textures/SpriteFrameCache.h"

namespace engine::testing {
namespace {

// Checks how a stretchable sprite reports its sizes and cap insets when its picture comes from an
// atlas frame, a whole file or part of a file, and what it is when the picture is missing. SetUp
// first copies the assets into an images folder, then makes that folder the search path, and only
// then loads the frame list, which is found through it. The tests build sprites by bare file or
// frame name and compare the reported geometry with the known picture sizes.
class Scale9SpriteTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* name : {"cards.plist", "atlas.png"}) {
      writeResource(std::string("images/") + name, readTestData(name));
    }
    FileUtils::getInstance()->setSearchPaths({"images"});
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("cards.plist"));
  }
};

TEST_F(Scale9SpriteTest, TheContentSizeFollowsThePictureUntilAPreferredSizeIsSet) {
  Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrameName("card_bk.png");
  EXPECT_EQ(sprite->getContentSize(), Size(20, 28));
  EXPECT_EQ(sprite->getOriginalSize(), Size(20, 28));
  // Only the content size follows the preferred size; the original size keeps describing the
  // picture.
  sprite->setPreferredSize(Size(200, 50));
  EXPECT_EQ(sprite->getContentSize(), Size(200, 50));
  EXPECT_EQ(sprite->getPreferredSize(), Size(200, 50));
  // A new picture keeps the preferred size.
  sprite->setSpriteFrame("card_pic_1.png");
  EXPECT_EQ(sprite->getContentSize(), Size(200, 50));
  EXPECT_EQ(sprite->getOriginalSize(), Size(12, 16));
  // Zero is taken as a real size and does not switch back to the size of the picture.
  sprite->setPreferredSize(Size(0, 0));
  EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
  // A negative side becomes 0 on its own axis and leaves the other one alone, so (-5, 7) gives (0,
  // 7).
  sprite->setPreferredSize(Size(-5, 7));
  EXPECT_EQ(sprite->getContentSize(), Size(0, 7));
}

TEST_F(Scale9SpriteTest, CapInsetsAndTheirEdgeDistances) {
  Scale9Sprite* sprite = Scale9Sprite::create("atlas.png", Rect(10, 4, 40, 20));
  // atlas.png is 64 x 32: left 10, right 64 - 50 = 14, bottom 4, top 32 - 24 = 8.
  EXPECT_EQ(sprite->getInsetLeft(), 10.f);
  EXPECT_EQ(sprite->getInsetRight(), 14.f);
  EXPECT_EQ(sprite->getInsetBottom(), 4.f);
  EXPECT_EQ(sprite->getInsetTop(), 8.f);
  // Zero insets: the middle third, 64/3 by 32/3.
  Scale9Sprite* plain = Scale9Sprite::create("atlas.png");
  // getCapInsets() returns what was set, here nothing, while the effective insets carry the
  // fallback.
  EXPECT_EQ(plain->getCapInsets(), Rect::ZERO);
  EXPECT_EQ(plain->getEffectiveCapInsets(), Rect(64.f / 3, 32.f / 3, 64.f / 3, 32.f / 3));
}

TEST_F(Scale9SpriteTest, FromARectOfAFileAndFromAFrame) {
  // The first rectangle picks the part of the file and the second gives insets within that part: 2
  // on the left and 16 - 14 = 2 on the right.
  Scale9Sprite* part = Scale9Sprite::create("atlas.png", Rect(0, 0, 16, 8), Rect(2, 2, 12, 4));
  EXPECT_EQ(part->getContentSize(), Size(16, 8));
  EXPECT_EQ(part->getCapInsets(), Rect(2, 2, 12, 4));
  Scale9Sprite* framed = Scale9Sprite::createWithSpriteFrame(
      SpriteFrameCache::getInstance()->findSpriteFrame("card_bk.png"), Rect(1, 1, 18, 26));
  EXPECT_EQ(framed->getContentSize(), Size(20, 28));
}

TEST_F(Scale9SpriteTest, AMissingPictureGivesAnEmptySpriteAndOneLogLine) {
  for (Scale9Sprite* sprite : {Scale9Sprite::create("missing.png"),
                               Scale9Sprite::createWithSpriteFrameName("missing.png")}) {
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
    EXPECT_EQ(sprite->getTexture(), nullptr);
  }
  // Two sprites, two lines naming the file, and no further lines in the log.
  EXPECT_EQ(logCount("missing.png"), 2u);
  EXPECT_EQ(logLines().size(), 2u);
}

}  // namespace
}  // namespace engine::testing
