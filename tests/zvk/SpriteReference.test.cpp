// Picture references: atlas frames, cached frame names and image files, in that order.
#include "zvk/detail/SpriteReference.h"

#include <gtest/gtest.h>

#include <vector>

#include "ZvkTestSupport.h"
#include "engine/sprites/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"

namespace {

using zvk::testing::ZvkTest;

// Checks how a picture reference string becomes an atlas frame, a cached frame or a whole image
// file. The first test runs a plain table over isPlist and needs no fixture. The others write
// pictures and atlases through the fixture, then ask the lookup functions for them. Frames are 10
// x 12 while the files are 20 x 20 or 20 x 16, so the size of a result tells which source it came
// from.
TEST(SpriteReferenceForm, AtlasReferencesHaveThePlistMarkAfterTheFirstCharacter) {
  struct Case {
    const char* reference;
    bool atlas;
  };
  const std::vector<Case> cases = {
      {"texture0.plist/btn_ok.png", true},
      {"ui/a.plist/sub/b.png", true},  // the frame name may hold a '/'
      {".plist/x.png", false},         // the mark at position 0
      {"btn_ok.png", false},
      {"a.plist", false},  // no '/' after it
      {"a.plistx/b.png", false},
      {"", false},
      {nullptr, false},
  };
  for (const Case& c : cases) {
    // One case is a null pointer, which must not be streamed into the trace as a string.
    SCOPED_TRACE(c.reference != nullptr ? c.reference : "(null)");
    EXPECT_EQ(zvk::isPlist(c.reference), c.atlas);
  }
}

class SpriteReferenceTest : public ZvkTest {};

TEST_F(SpriteReferenceTest, TextureNamesLoadTheAtlasAndGiveTheFrameName) {
  writeAtlas("ui.plist", "ui.png", {{"btn_ok.png", {0, 0, 10, 12}}});
  EXPECT_EQ(zvk::getTextureName("ui.plist/btn_ok.png"), "btn_ok.png");
  // Asking for the name alone has already filled the frame cache, so the bare name can be used
  // from here on.
  EXPECT_NE(engine::SpriteFrameCache::getInstance()->findSpriteFrame("btn_ok.png"), nullptr);
  EXPECT_EQ(zvk::getTextureName("other.png"), "other.png");
  EXPECT_EQ(zvk::getTextureName(nullptr), "");
}

TEST_F(SpriteReferenceTest, AnAtlasReferenceGivesItsFrame) {
  writeAtlas("ui.plist", "ui.png", {{"btn_ok.png", {4, 8, 10, 12}}});
  engine::SpriteFrame* frame = zvk::getSpriteFrame("ui.plist/btn_ok.png");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getRect(), engine::Rect(4, 8, 10, 12));
  engine::Sprite* sprite = zvk::createSprite("ui.plist/btn_ok.png");
  ASSERT_NE(sprite, nullptr);
  // Both calls give the same frame object, taken from the cache rather than built twice.
  EXPECT_EQ(sprite->getSpriteFrame(), frame);
  EXPECT_EQ(sprite->getContentSize(), engine::Size(10, 12));
  // The atlas exists but lacks this frame; the lookup gives null.
  EXPECT_EQ(zvk::getSpriteFrame("ui.plist/absent.png"), nullptr);
}

TEST_F(SpriteReferenceTest, ACachedFrameNameComesBeforeAnImageFileOfThatName) {
  writePng("shared.png", 20, 20);
  writeAtlas("ui.plist", "ui.png", {{"shared.png", {0, 0, 10, 12}}});
  // The atlas is loaded by hand because a bare name, unlike "ui.plist/shared.png", does not say
  // which atlas to load.
  ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui.plist"));
  const zvk::SpritePicture picture = zvk::resolveSpriteReference("shared.png");
  ASSERT_NE(picture.frame, nullptr);
  EXPECT_EQ(picture.texture, nullptr);
  EXPECT_EQ(picture.frame->getRect().size,
            engine::Size(10, 12));  // the frame, not the 20 x 20 file
  engine::Sprite* sprite = zvk::createSprite("shared.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), engine::Size(10, 12));
}

TEST_F(SpriteReferenceTest, OtherwiseTheWholeImageFile) {
  writePng("whole.png", 20, 16);
  const zvk::SpritePicture picture = zvk::resolveSpriteReference("whole.png");
  EXPECT_EQ(picture.frame, nullptr);
  ASSERT_NE(picture.texture, nullptr);
  engine::SpriteFrame* frame = zvk::getSpriteFrame("whole.png");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getRect(), engine::Rect(0, 0, 20, 16));
  // The frame made for a whole file shares the texture that resolving the reference gave.
  EXPECT_EQ(frame->getTexture(), picture.texture);
  engine::Sprite* sprite = zvk::createSprite("whole.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getTexture(), picture.texture);
  EXPECT_EQ(sprite->getContentSize(), engine::Size(20, 16));
}

TEST_F(SpriteReferenceTest, NothingFoundGivesNull) {
  EXPECT_FALSE(zvk::resolveSpriteReference("absent.png").found());
  EXPECT_EQ(zvk::getSpriteFrame("absent.png"), nullptr);
  EXPECT_EQ(zvk::createSprite("absent.png"), nullptr);
  EXPECT_EQ(zvk::createSprite(nullptr), nullptr);
  EXPECT_EQ(zvk::createSprite(""), nullptr);
}

}  // namespace
