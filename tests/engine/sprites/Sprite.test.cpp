// Sprite: construction from files, textures and frames, content sizes, and empty sprites for
// missing assets.
#include "engine/sprites/Sprite.h"

#include "tests/engine/support/RunningScene.h"
#include "tests/engine/support/TestData.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/EngineTest.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace engine::testing {
namespace {

// Builds sprites from files, textures and atlas frames and checks the picture, content size, frame
// and log lines that result, including for missing or null input. SetUp puts the assets in an
// images folder, makes it the search path and then loads the frame list through it, so the tests
// can use bare names. Later tests swap pictures on an existing sprite, call the init forms
// directly on a subclass, and empty the caches to see what the sprite itself keeps alive. A
// separate fixture at the end runs flip actions in a scene.
class SpriteTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* name : {"cards.plist", "atlas.png", "tiny.png"}) {
      writeResource(std::string("images/") + name, readTestData(name));
    }
    FileUtils::getInstance()->setSearchPaths({"images"});
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("cards.plist"));
  }
  static void expectEmpty(const Sprite* sprite) {
    // A failed ASSERT leaves only this helper, which is enough to keep the getters below from
    // being called on null.
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
  }
};

TEST_F(SpriteTest, AFrameGivesItsTextureRectAndOriginalSize) {
  Sprite* sprite = Sprite::createWithSpriteFrameName("card_pic_1.png");
  // card_pic_1.png: frame {{24,2},{10,12}}, rotated, offset {1,-2}, source size {12,16}.
  EXPECT_EQ(sprite->getContentSize(), Size(12, 16));
  // The rectangle is the trimmed 10 by 12 area in the atlas, while the content size above is the
  // untrimmed 12 by 16 source size; the offset places one inside the other.
  EXPECT_EQ(sprite->getTextureRect(), Rect(24, 2, 10, 12));
  EXPECT_TRUE(sprite->isTextureRectRotated());
  EXPECT_EQ(sprite->getOffsetPosition(), Vec2(1, -2));
  EXPECT_EQ(sprite->getSpriteFrame(), SpriteFrameCache::getInstance()->findSpriteFrame("card_pic_1.png"));
  EXPECT_EQ(sprite->getTexture()->getPath(), resourceRoot() + "images/atlas.png");
  EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_TRUE(logLines().empty());
}

TEST_F(SpriteTest, AFileGivesTheWholeImage) {
  Sprite* sprite = Sprite::create("tiny.png");
  EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
  EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 2, 2));
  EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
  // The texture cache answers to the name as it was passed in, not to the resolved path.
  EXPECT_EQ(sprite->getTexture(), TextureCache::getInstance()->getTextureForKey("tiny.png"));
  Sprite* part = Sprite::create("atlas.png", Rect(4, 4, 8, 6));
  EXPECT_EQ(part->getContentSize(), Size(8, 6));
  EXPECT_EQ(part->getTextureRect(), Rect(4, 4, 8, 6));
}

TEST_F(SpriteTest, MissingAssetsGiveAnEmptySpriteAndOneLogLine) {
  struct Case {
    const char* what;
    // A function rather than a ready sprite, so that creation happens inside the loop, after the
    // log is cleared, and its line is counted for its own case.
    Sprite* (*make)();
  };
  const Case cases[] = {
      {"missing.png", [] { return Sprite::create("missing.png"); }},
      {"missing.png", [] { return Sprite::create("missing.png", Rect(0, 0, 1, 1)); }},
      {"no_frame.png", [] { return Sprite::createWithSpriteFrameName("no_frame.png"); }},
      {"frame", [] { return Sprite::createWithSpriteFrame(nullptr); }},
      {"texture", [] { return Sprite::createWithTexture(nullptr); }},
  };
  for (const Case& c : cases) {
    clearLog();
    Sprite* sprite = c.make();
    expectEmpty(sprite);
    EXPECT_EQ(logLines().size(), 1u) << c.what;
    EXPECT_TRUE(logContains(c.what)) << c.what;
  }
}

TEST_F(SpriteTest, SetSpriteFrameReplacesThePictureAndAMissOrNullChangesNothing) {
  Sprite* sprite = Sprite::createWithSpriteFrameName("card_bk.png");
  EXPECT_EQ(sprite->getContentSize(), Size(20, 28));
  sprite->setSpriteFrame("card_pic_1.png");
  EXPECT_EQ(sprite->getContentSize(), Size(12, 16));
  SpriteFrame* before = sprite->getSpriteFrame();
  clearLog();
  sprite->setSpriteFrame("nothing.png");
  // The cast names the frame overload, as setSpriteFrame() also takes a frame name.
  sprite->setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
  // One line for the unknown name and one for the null frame.
  EXPECT_EQ(logLines().size(), 2u);
  EXPECT_EQ(sprite->getSpriteFrame(), before);
  EXPECT_EQ(sprite->getContentSize(), Size(12, 16));
  EXPECT_TRUE(sprite->isFrameDisplayed(before));
}

TEST_F(SpriteTest, SetTextureSetsTheContentSizeAndDropsTheFrame) {
  Sprite* sprite = Sprite::createWithSpriteFrameName("card_bk.png");
  Texture2D* tiny = TextureCache::getInstance()->addImage("tiny.png");
  sprite->setTexture(tiny);
  EXPECT_EQ(sprite->getTexture(), tiny);
  EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
  // The old frame describes an area of the atlas and no longer matches the new texture, so it must
  // go.
  EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
  sprite->setTextureRect(Rect(0, 0, 1, 2));
  // The content size follows the new rectangle, not the 2 by 2 texture.
  EXPECT_EQ(sprite->getContentSize(), Size(1, 2));
  clearLog();
  sprite->setTexture("absent.png");
  EXPECT_EQ(logLines().size(), 1u);
  // The failed load leaves the previous texture in place instead of emptying the sprite.
  EXPECT_EQ(sprite->getTexture(), tiny);
  sprite->setTexture("atlas.png");
  EXPECT_EQ(sprite->getContentSize(), Size(64, 32));
}

// A subclass made the way the game's sprite subclasses are: new, then one init... form and no
// init().
class BareSprite : public Sprite {
 public:
  BareSprite() = default;
};

TEST_F(SpriteTest, EveryInitFormGivesASubclassTheSpriteDefaultsWithoutInit) {
  struct Case {
    const char* form;
    // Lambdas without captures convert to this plain function pointer, so the sprite has to be
    // passed in.
    bool (*initialise)(Sprite*);
    bool succeeds;
  };
  const Case cases[] = {
      {"file", [](Sprite* s) { return s->initWithFile("tiny.png"); }, true},
      {"file and rect", [](Sprite* s) { return s->initWithFile("atlas.png", Rect(0, 0, 4, 4)); }, true},
      {"texture",
       [](Sprite* s) { return s->initWithTexture(TextureCache::getInstance()->addImage("tiny.png")); },
       true},
      {"texture and rect",
       [](Sprite* s) {
         return s->initWithTexture(TextureCache::getInstance()->addImage("atlas.png"), Rect(0, 0, 4, 4), false);
       },
       true},
      {"frame",
       [](Sprite* s) {
         return s->initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName("card_bk.png"));
       },
       true},
      {"frame name", [](Sprite* s) { return s->initWithSpriteFrameName("card_bk.png"); }, true},
      // A refused form still leaves a sprite in its default state, as create() does.
      {"missing file", [](Sprite* s) { return s->initWithFile("missing.png"); }, false},
      {"missing frame name", [](Sprite* s) { return s->initWithSpriteFrameName("none.png"); }, false},
  };
  for (const Case& c : cases) {
    // Made with new and not put in the autorelease pool, so the test owns the reference and gives
    // it back with release() at the end of the loop.
    auto* sprite = new BareSprite();
    EXPECT_EQ(c.initialise(sprite), c.succeeds) << c.form;
    // Checked for the refused forms too: the centred anchor must be set whether or not a picture
    // was found.
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f)) << c.form;
    EXPECT_EQ(sprite->getTexture() != nullptr, c.succeeds) << c.form;
    sprite->release();
  }
}

TEST_F(SpriteTest, AnInitFormOnAnInitialisedSpriteChangesOnlyThePicture) {
  // A downloaded picture replaces the one of a placed sprite without moving it.
  Sprite* sprite = Sprite::createWithSpriteFrameName("card_bk.png");
  sprite->setAnchorPoint(Vec2(0, 1));
  sprite->setFlippedX(true);
  // The sprite was set up by its create function, so this is a second initialisation; it must not
  // put the anchor back to (0.5, 0.5) or clear the flip.
  ASSERT_TRUE(sprite->initWithFile("tiny.png"));
  EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0, 1));
  EXPECT_TRUE(sprite->isFlippedX());
  EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
}

TEST_F(SpriteTest, TheSpriteHoldsItsFrameAndTexturePastTheCaches) {
  Sprite* sprite = Sprite::createWithSpriteFrameName("card_bk.png");
  // Keeps the sprite itself alive when the pool is cleared below.
  sprite->retain();
  SpriteFrameCache::getInstance()->removeSpriteFrames();
  TextureCache::getInstance()->removeAllTextures();
  // With both caches emptied, clearing the pool drops the remaining temporary references, so the
  // frame and texture live on only if the sprite holds them.
  AutoreleasePool::getInstance().clear();
  ASSERT_NE(sprite->getSpriteFrame(), nullptr);
  EXPECT_EQ(sprite->getSpriteFrame()->getRect(), Rect(2, 2, 20, 28));
  EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 64);
  sprite->release();
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Runs flip actions on a sprite in the scene supplied by the base fixture and checks that the two
// axes are mirrored independently. An action takes effect on the next step, so the flags are read
// after step().
class SpriteFlipTest : public RunningSceneTest {};

// FlipX and FlipY reach a sprite through Flippable; before sprites implemented it, the actions
// logged a refusal and left the sprite unmirrored.
TEST_F(SpriteFlipTest, FlipActionsMirrorASprite) {
  // An empty sprite is enough, as the flip flags do not depend on a picture.
  Sprite* sprite = Sprite::create();
  scene->addChild(sprite);
  sprite->runAction(FlipX::create(true));
  sprite->runAction(FlipY::create(true));
  step();
  EXPECT_TRUE(sprite->isFlippedX());
  EXPECT_TRUE(sprite->isFlippedY());
  // Only the X flip is undone; Y must stay set, which shows that one action does not reset the
  // other axis.
  sprite->runAction(FlipX::create(false));
  step();
  EXPECT_FALSE(sprite->isFlippedX());
  EXPECT_TRUE(sprite->isFlippedY());
}

}  // namespace
}  // namespace engine::testing
