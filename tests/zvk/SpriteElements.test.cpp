// "Sprite" and "Scale9Sprite": pictures by the one resolution rule, missing pictures, and the
// nine-slice preferred size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZvkTestSupport.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"

namespace {

using zvk::testing::ZvkTest;

// Loads sprite elements from XML and compares the resulting picture, content size and log output
// with pictures written before each test. The fixture supplies a plain image file and an atlas
// with one frame, and each test loads its own elements from them. Content size serves as the main
// evidence, because it shows both which picture was taken and whether a size attribute overrode
// it.
class SpriteElements : public ZvkTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, before its helpers write the pictures.
    ZvkTest::SetUp();
    // The file is 20 x 16 and the atlas frame 10 x 12, so no side is shared and a size alone tells
    // which picture a sprite got.
    writePng("pic.png", 20, 16);
    writeAtlas("ui.plist", "ui.png", {{"btn.png", {0, 0, 10, 12}}});
  }
};

TEST_F(SpriteElements, SpriteShowsAnImageFileAsItsTexture) {
  // Both attribute names must lead to the same picture, so one set of checks runs for each.
  for (const char* attribute : {"src", "texture"}) {
    SCOPED_TRACE(attribute);
    auto* sprite = dynamic_cast<engine::Sprite*>(
        loadChild(std::string("<Sprite ") + attribute + R"(="pic.png" positionX="5"/>)"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_NE(sprite->getTexture(), nullptr);
    // A null frame tells the plain file route from the atlas route, where the next test requires a
    // frame.
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(20, 16));
    EXPECT_EQ(sprite->getPositionX(), 5.f);
  }
}

TEST_F(SpriteElements, SpriteShowsAnAtlasFrameOrACachedFrame) {
  auto* atlas = dynamic_cast<engine::Sprite*>(loadChild(R"(<Sprite src="ui.plist/btn.png"/>)"));
  ASSERT_NE(atlas, nullptr);
  ASSERT_NE(atlas->getSpriteFrame(), nullptr);
  EXPECT_EQ(atlas->getContentSize(), engine::Size(10, 12));
  // Now cached, the bare frame name finds the same frame.
  auto* cached = dynamic_cast<engine::Sprite*>(loadChild(R"(<Sprite src="btn.png"/>)"));
  ASSERT_NE(cached, nullptr);
  // Order matters: the atlas path has to be loaded first, as the bare name "btn.png" is found only
  // through the frame that load left in the cache.
  EXPECT_EQ(cached->getSpriteFrame(), atlas->getSpriteFrame());
}

TEST_F(SpriteElements, AMissingPictureLeavesAnEmptySpriteAndIsLogged) {
  auto* sprite = dynamic_cast<engine::Sprite*>(loadChild(R"(<Sprite src="absent.png" name="s"/>)"));
  ASSERT_NE(sprite, nullptr);  // still built and attached
  EXPECT_EQ(sprite->getTexture(), nullptr);
  EXPECT_EQ(sprite->getContentSize(), engine::Size(0, 0));
  // Exactly one line is expected, so a second report of the same missing picture would fail as
  // well.
  EXPECT_EQ(logCount("can't find sprite absent.png"), 1u);
  EXPECT_EQ(m_pReader->getRef("s"), sprite);
}

TEST_F(SpriteElements, AttributesApplyInFileOrderAroundThePicture) {
  // "width" before the picture is replaced by the picture's size; after it, it wins.
  auto* before = dynamic_cast<engine::Sprite*>(loadChild(R"(<Sprite width="50" src="pic.png"/>)"));
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->getContentSize(), engine::Size(20, 16));
  auto* after = dynamic_cast<engine::Sprite*>(loadChild(R"(<Sprite src="pic.png" width="50"/>)"));
  ASSERT_NE(after, nullptr);
  // Only the width is replaced; the height of 16 still comes from the picture.
  EXPECT_EQ(after->getContentSize(), engine::Size(50, 16));
}

TEST_F(SpriteElements, NineSlicePreferredSizeComesOnlyFromTheValuesGiven) {
  // A side that is not given, or is 0 or less, keeps the picture's own length, so 0 and -4 still
  // give 20 x 16. With "Percent" the value is a share of the parent, not of the picture: 0.5 of
  // 300 gives 150, where half the picture would be 10.
  struct Case {
    const char* xml;
    engine::Size expected;
  };
  // The picture is 20 x 16; the parent 300 x 200.
  const std::vector<Case> cases = {
      {R"(<Scale9Sprite src="pic.png"/>)", {20, 16}},  // nothing given: the picture's size
      {R"(<Scale9Sprite src="pic.png" preferredWidth="100"/>)", {100, 16}},
      {R"(<Scale9Sprite src="pic.png" preferredHeight="30"/>)", {20, 30}},
      {R"(<Scale9Sprite src="pic.png" preferredWidth="100" preferredHeight="30"/>)", {100, 30}},
      {R"(<Scale9Sprite src="pic.png" preferredWidth="0" preferredHeight="-4"/>)", {20, 16}},
      {R"(<Scale9Sprite src="pic.png" preferredWidth="0.5" sizeType="Percent"/>)", {150, 16}},
      {R"(<Scale9Sprite src="ui.plist/btn.png" preferredWidth="40"/>)", {40, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    auto* sprite = dynamic_cast<engine::Scale9Sprite*>(loadChild(c.xml));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), c.expected);
    // Setting a preferred size must not bring in cap insets of its own.
    EXPECT_EQ(sprite->getCapInsets(), engine::Rect::ZERO);
  }
}

TEST_F(SpriteElements, NineSliceWithAMissingPictureIsLogged) {
  auto* sprite =
      dynamic_cast<engine::Scale9Sprite*>(loadChild(R"(<Scale9Sprite texture="nope.png"/>)"));
  // As with the plain sprite, a missing picture still yields an element.
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(logCount("can't find sprite nope.png"), 1u);
}

}  // namespace
