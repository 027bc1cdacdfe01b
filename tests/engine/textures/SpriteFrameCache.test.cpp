// SpriteFrame and SpriteFrameCache: atlas formats, loading once, removal rules and damaged atlases.
#include "engine/textures/SpriteFrameCache.h"

#include "tests/engine/support/TestData.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/EngineTest.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace engine::testing {
namespace {

// Loads small atlas property lists into the shared sprite frame cache and checks the frames that
// come out, the texture they carry and what is logged. SetUp writes four data files into images/
// and makes that folder the search path, so tests load atlases by bare name; other atlases are
// built as strings and written with writeResource first. Frames, the marks of loaded files and
// textures all live in singletons, so the exact counts and the empty-log checks rely on each test
// starting with empty caches and an empty log.
class SpriteFrameCacheTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // atlas.png is the texture that the hand-built atlases name. tiny.png serves as a default
    // texture, as a given texture and as the content of a file that was missing at first.
    for (const char* name : {"cards.plist", "chips.plist", "atlas.png", "tiny.png"}) {
      writeResource(std::string("images/") + name, readTestData(name));
    }
    // With this path "cards.plist" and "images/cards.plist" lead to the same file, which the test
    // of repeated loading depends on.
    FileUtils::getInstance()->setSearchPaths({"images"});
  }
  // An atlas of one format-2 frame whose "frame" text is given.
  std::string atlasWithFrame(const std::string& frameText) {
    // The text is pasted in without escaping, so it must hold no XML markup. Offset and source
    // size are well formed here, which leaves frameText as the part under test. The name atlas.png
    // occurs exactly once, so tests can find it and swap in another name.
    return "<plist><dict><key>frames</key><dict><key>f.png</key><dict>"
           "<key>frame</key><string>" + frameText + "</string>"
           "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{4,4}</string>"
           "</dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>atlas.png</string></dict></dict></plist>";
  }
  // Fetched when the fixture object is built, which is before SetUp runs, so the base set-up must
  // not replace the instance.
  SpriteFrameCache* cache = SpriteFrameCache::getInstance();
};

TEST_F(SpriteFrameCacheTest, Format2FramesCarryRectOffsetRotationAndSourceSize) {
  ASSERT_TRUE(cache->addSpriteFramesWithFile("cards.plist"));
  EXPECT_EQ(cache->getSpriteFrameCount(), 2u);
  // Values as written in tests/engine/data/cards.plist.
  SpriteFrame* back = cache->getSpriteFrameByName("card_bk.png");
  ASSERT_NE(back, nullptr);
  // This frame covers x 2 to 22 and the next one starts at x 24, so mixing up the two rects cannot
  // go unnoticed.
  EXPECT_EQ(back->getRect(), Rect(2, 2, 20, 28));
  EXPECT_EQ(back->getOffset(), Vec2(0, 0));
  EXPECT_FALSE(back->isRotated());
  EXPECT_EQ(back->getOriginalSize(), Size(20, 28));
  SpriteFrame* suit = cache->getSpriteFrameByName("card_pic_1.png");
  ASSERT_NE(suit, nullptr);
  // Here each value differs from what a default would give: the source size 12 x 16 is not the
  // rect's 10 x 12, the offset is not zero and the rotation flag is set. The card back alone would
  // not show that these keys are read.
  EXPECT_EQ(suit->getRect(), Rect(24, 2, 10, 12));
  EXPECT_EQ(suit->getOffset(), Vec2(1, -2));
  EXPECT_TRUE(suit->isRotated());
  EXPECT_EQ(suit->getOriginalSize(), Size(12, 16));
  // Both frames share the atlas texture named by the metadata.
  ASSERT_NE(back->getTexture(), nullptr);
  EXPECT_EQ(back->getTexture(), suit->getTexture());
  // getTextureForKey looks up without loading, so a match means that adding the atlas put the
  // texture into the texture cache.
  EXPECT_EQ(back->getTexture(), TextureCache::getInstance()->getTextureForKey("atlas.png"));
  EXPECT_TRUE(logLines().empty());
}

TEST_F(SpriteFrameCacheTest, Format3FramesAndTheirAliases) {
  ASSERT_TRUE(cache->addSpriteFramesWithFile("chips.plist"));
  SpriteFrame* chip = cache->findSpriteFrame("chip_gold.png");
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->getRect(), Rect(40, 4, 14, 15));
  EXPECT_EQ(chip->getOffset(), Vec2(-1, 3));
  EXPECT_TRUE(chip->isRotated());
  EXPECT_EQ(chip->getOriginalSize(), Size(16, 21));
  // An alias is a second name for the same object, not a copy. It still counts as an entry of its
  // own, as the count of 4 in the removal test shows.
  EXPECT_EQ(cache->findSpriteFrame("chip_gold_alias.png"), chip);
}

TEST_F(SpriteFrameCacheTest, Format0FramesReadTheirNumbers) {
  // Format 0 keeps each number under its own key instead of in a "{{x,y},{w,h}}" string. Integer
  // and real tags both occur, and the offset 0.5 would be lost if it were read as a whole number.
  writeResource("images/old.plist",
                "<plist><dict><key>frames</key><dict><key>o.png</key><dict>"
                "<key>x</key><integer>1</integer><key>y</key><integer>2</integer>"
                "<key>width</key><integer>3</integer><key>height</key><integer>4</integer>"
                "<key>offsetX</key><real>0.5</real><key>offsetY</key><real>-1</real>"
                "<key>originalWidth</key><integer>-5</integer>"
                "<key>originalHeight</key><integer>6</integer></dict></dict>"
                "<key>metadata</key><dict><key>format</key><integer>0</integer>"
                "<key>textureFileName</key><string>atlas.png</string></dict></dict></plist>");
  ASSERT_TRUE(cache->addSpriteFramesWithFile("old.plist"));
  SpriteFrame* frame = cache->findSpriteFrame("o.png");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getRect(), Rect(1, 2, 3, 4));
  EXPECT_EQ(frame->getOffset(), Vec2(0.5f, -1));
  EXPECT_EQ(frame->getOriginalSize(), Size(5, 6));  // the old format may store the width negated
}

TEST_F(SpriteFrameCacheTest, AddingTheSameAtlasAgainDoesNothing) {
  ASSERT_TRUE(cache->addSpriteFramesWithFile("cards.plist"));
  SpriteFrame* before = cache->findSpriteFrame("card_bk.png");
  EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("cards.plist"));
  // True means that the frames are available, not that the file was read again. The name now
  // carries its folder, so recognising the atlas has to go by the resolved path and not by the
  // text passed in.
  EXPECT_TRUE(cache->addSpriteFramesWithFile("images/cards.plist"));
  EXPECT_EQ(cache->findSpriteFrame("card_bk.png"), before);
  EXPECT_EQ(cache->getSpriteFrameCount(), 2u);
}

TEST_F(SpriteFrameCacheTest, TheTextureDefaultsToTheAtlasNameWithPng) {
  // The metadata has no textureFileName, so the name of the atlas with its ending changed is used:
  // tiny.plist leads to tiny.png in the same folder.
  writeResource("images/tiny.plist",
                "<plist><dict><key>frames</key><dict><key>t.png</key><dict>"
                "<key>frame</key><string>{{0,0},{2,2}}</string><key>offset</key><string>{0,0}</string>"
                "<key>sourceSize</key><string>{2,2}</string></dict></dict>"
                "<key>metadata</key><dict><key>format</key><integer>1</integer></dict></dict></plist>");
  ASSERT_TRUE(cache->addSpriteFramesWithFile("tiny.plist"));
  EXPECT_EQ(cache->findSpriteFrame("t.png")->getTexture()->getPath(), resourceRoot() + "images/tiny.png");
  // Or the texture can be given.
  writeResource("images/again.plist", readTestData("cards.plist"));
  Texture2D* tiny = TextureCache::getInstance()->addImage("tiny.png");
  // The given texture wins over the one named in the metadata. Rects are not checked against it:
  // card_bk.png reaches to x 22, y 30 while tiny.png is 2 x 2, and the load still succeeds.
  ASSERT_TRUE(cache->addSpriteFramesWithFile("again.plist", tiny));
  EXPECT_EQ(cache->findSpriteFrame("card_bk.png")->getTexture(), tiny);
}

TEST_F(SpriteFrameCacheTest, DamagedAtlasesAddNothingAndLog) {
  // One bad atlas: the file to write, its whole text and a piece of the log line it must cause.
  struct Case {
    const char* name;
    std::string text;
    const char* logged;
  };
  // x1 to x4 break the rect: a missing number, text after the end, a negative width and a letter.
  // x5 has no frames, x6 an unknown format and x7 stops before its tags are closed. The format in
  // x8 is 2 to the power 32 plus 2, so cutting it to 32 bits would give 2, a supported format. A
  // format that is text is reported as -1.
  const Case cases[] = {
      {"x1.plist", atlasWithFrame("{{0,0},{4}}"), "frame 'f.png'"},
      {"x2.plist", atlasWithFrame("{{0,0},{4,4}} trailing"), "frame 'f.png'"},
      {"x3.plist", atlasWithFrame("{{0,0},{-4,4}}"), "frame 'f.png'"},
      {"x4.plist", atlasWithFrame("{{a,0},{4,4}}"), "frame 'f.png'"},
      {"x5.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>", "frames"},
      {"x6.plist",
       "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key>"
       "<integer>7</integer></dict></dict></plist>",
       "format 7"},
      {"x7.plist", "<plist><dict>", "damaged"},
      // Beyond any int: refused before it is converted.
      {"x8.plist",
       "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key>"
       "<integer>4294967298</integer></dict></dict></plist>",
       "format 4.29497e+09"},
      {"x9.plist",
       "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key>"
       "<real>-1e300</real></dict></dict></plist>",
       "format -1e+300"},
      {"x10.plist",
       "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key>"
       "<string>two</string></dict></dict></plist>",
       "format -1"},
  };
  for (const Case& c : cases) {
    writeResource(std::string("images/") + c.name, c.text);
    // Several cases expect the same words, so lines from an earlier round must not satisfy this
    // one.
    clearLog();
    EXPECT_FALSE(cache->addSpriteFramesWithFile(c.name)) << c.name;
    EXPECT_TRUE(logContains(c.logged)) << c.name;
    // The cache is not emptied between rounds, so a frame left behind by one case would fail the
    // later ones too.
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u) << c.name;
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(c.name)) << c.name;
  }
  // A well-formed atlas still loads after the refusals.
  EXPECT_TRUE(cache->addSpriteFramesWithFile(
      (writeResource("images/ok.plist", atlasWithFrame("{ {0, 0}, {4, 4} }")), "ok.plist")));
  // The spaces inside the braces of the rect just loaded are accepted, unlike the trailing text in
  // x2.
  EXPECT_EQ(cache->getSpriteFrameCount(), 1u);
}

TEST_F(SpriteFrameCacheTest, AMissingAtlasOrTextureAddsNothing) {
  EXPECT_FALSE(cache->addSpriteFramesWithFile("absent.plist"));
  // Exactly one line: the failure is not reported a second time further up.
  EXPECT_EQ(logLines().size(), 1u);
  clearLog();
  std::string text = atlasWithFrame("{{0,0},{4,4}}");
  // The 9 is the length of "atlas.png"; the new name may be shorter or longer.
  text.replace(text.find("atlas.png"), 9, "gone.png");
  writeResource("images/lost.plist", text);
  EXPECT_FALSE(cache->addSpriteFramesWithFile("lost.plist"));
  EXPECT_TRUE(logContains("gone.png"));
  // The frame itself is well formed, yet it is not added, since its texture could not be loaded.
  EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
  // Once the texture exists the same atlas loads (a failure is not remembered).
  writeResource("images/gone.png", readTestData("tiny.png"));
  EXPECT_TRUE(cache->addSpriteFramesWithFile("lost.plist"));
}

TEST_F(SpriteFrameCacheTest, ATextureNameClimbingOutOfTheFolderIsRefused) {
  std::string text = atlasWithFrame("{{0,0},{4,4}}");
  // Seen from images/ this points to the folder above. No atlas.png is written there, so the test
  // asks for "refused" in the log to tell a rejected name from a file that is merely absent.
  text.replace(text.find("atlas.png"), 9, "../atlas.png");
  writeResource("images/climb.plist", text);
  EXPECT_FALSE(cache->addSpriteFramesWithFile("climb.plist"));
  EXPECT_TRUE(logContains("refused"));
  EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, LookupsSayWhetherAMissIsAnError) {
  EXPECT_EQ(cache->findSpriteFrame("nope.png"), nullptr);
  EXPECT_TRUE(logLines().empty());
  // Same miss, other lookup: findSpriteFrame stays silent for callers that can do without the
  // frame, while this one logs the name.
  EXPECT_EQ(cache->getSpriteFrameByName("nope.png"), nullptr);
  EXPECT_EQ(logLines().size(), 1u);
  EXPECT_TRUE(logContains("nope.png"));
}

TEST_F(SpriteFrameCacheTest, RemovalByNameByFileAndWhenUnused) {
  ASSERT_TRUE(cache->addSpriteFramesWithFile("cards.plist"));
  ASSERT_TRUE(cache->addSpriteFramesWithFile("chips.plist"));
  AutoreleasePool::getInstance().clear();  // the cache is now each frame's only holder
  EXPECT_EQ(cache->getSpriteFrameCount(), 4u);  // 2 cards + chip + its alias

  cache->removeSpriteFrameByName("card_bk.png");
  EXPECT_EQ(cache->findSpriteFrame("card_bk.png"), nullptr);
  EXPECT_NE(cache->findSpriteFrame("card_pic_1.png"), nullptr);

  // Removing by file takes the aliases along and clears the loaded mark. Without the latter, the
  // next add would return true and bring nothing back.
  cache->removeSpriteFramesFromFile("chips.plist");
  EXPECT_EQ(cache->findSpriteFrame("chip_gold.png"), nullptr);
  EXPECT_EQ(cache->findSpriteFrame("chip_gold_alias.png"), nullptr);
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("chips.plist"));
  ASSERT_TRUE(cache->addSpriteFramesWithFile("chips.plist"));  // loads again
  // The reload made new frames, so the pool has to let go of them as well before reference counts
  // say who uses a frame.
  AutoreleasePool::getInstance().clear();

  SpriteFrame* held = cache->findSpriteFrame("card_pic_1.png");
  held->retain();
  // Both frames left have a count of 2: card_pic_1.png through the cache and this test, the chip
  // through its name and its alias. So neither is removed.
  cache->removeUnusedSpriteFrames();
  EXPECT_EQ(cache->findSpriteFrame("card_pic_1.png"), held);
  // The aliased chip is held twice by the cache itself, so it counts as used.
  EXPECT_NE(cache->findSpriteFrame("chip_gold.png"), nullptr);
  // From here the cache is the only holder, so held must not be used once removeSpriteFrames has
  // run.
  held->release();

  cache->removeSpriteFrames();
  EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("cards.plist"));
}

TEST_F(SpriteFrameCacheTest, FramesOfFilesAndTextures) {
  SpriteFrame* frame = SpriteFrame::create("tiny.png", Rect(0, 0, 1, 2));
  ASSERT_NE(frame, nullptr);
  // Without a given original size the rect's own size is taken, 1 x 2, not the 2 x 2 of the
  // texture.
  EXPECT_EQ(frame->getOriginalSize(), Size(1, 2));
  EXPECT_EQ(frame->getTexture()->getPixelsWide(), 2);
  SpriteFrame* copy = frame->clone();
  EXPECT_NE(copy, frame);
  EXPECT_EQ(copy->getTexture(), frame->getTexture());
  EXPECT_EQ(copy->getRect(), frame->getRect());
  EXPECT_EQ(SpriteFrame::create("absent.png", Rect(0, 0, 1, 1)), nullptr);
  EXPECT_EQ(SpriteFrame::createWithTexture(nullptr, Rect(0, 0, 1, 1)), nullptr);
  // One line for the absent file and one for the null texture; cloning and the good create log
  // nothing.
  EXPECT_EQ(logLines().size(), 2u);
  cache->addSpriteFrame(frame, "made.png");
  EXPECT_EQ(cache->findSpriteFrame("made.png"), frame);
  // A null frame and an empty name are both ignored, so the count stays at the one good entry.
  cache->addSpriteFrame(nullptr, "null.png");
  cache->addSpriteFrame(frame, "");
  EXPECT_EQ(cache->getSpriteFrameCount(), 1u);
}

}  // namespace
}  // namespace engine::testing
