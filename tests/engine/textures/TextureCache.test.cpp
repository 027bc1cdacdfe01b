// Texture2D and TextureCache: one texture per resolved path, removal rules and refusals.
#include "engine/textures/TextureCache.h"

#include "tests/engine/support/TestData.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/EngineTest.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

namespace engine::testing {
namespace {

// Checks that the shared texture cache keeps one texture per file or key, when it lets textures go
// and what it refuses. SetUp puts a 2 x 2 and a 64 x 32 picture into images/ and makes that the
// search path, so short names resolve to full paths under the resource root. Tests compare
// pointers to tell a cached texture from a new one, and their counts rely on a cache that starts
// empty.
class TextureCacheTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    writeResource("images/tiny.png", readTestData("tiny.png"));
    writeResource("images/atlas.png", readTestData("atlas.png"));
    FileUtils::getInstance()->setSearchPaths({"images"});
  }
  TextureCache* cache = TextureCache::getInstance();
};

TEST_F(TextureCacheTest, OneTexturePerResolvedPath) {
  Texture2D* first = cache->addImage("tiny.png");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getPixelsWide(), 2);
  EXPECT_EQ(first->getPixelsHigh(), 2);
  EXPECT_EQ(first->getContentSize(), Size(2, 2));
  EXPECT_EQ(first->getPath(), resourceRoot() + "images/tiny.png");
  // The same file by another name is the same texture.
  EXPECT_EQ(cache->addImage("tiny.png"), first);
  EXPECT_EQ(cache->addImage("images/tiny.png"), first);
  EXPECT_EQ(cache->addImage(resourceRoot() + "images/tiny.png"), first);
  EXPECT_EQ(cache->getTextureCount(), 1u);
  EXPECT_EQ(cache->getTextureForKey("tiny.png"), first);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(TextureCacheTest, MissingOrUndecodableFilesGiveNullAndOneLogLine) {
  // The bytes begin like a PNG signature but no picture follows. The escape ends after 89 because
  // P is not a hex digit.
  writeResource("images/broken.png", "\x89PNG but not really");
  for (const char* name : {"nothing.png", "broken.png"}) {
    clearLog();
    EXPECT_EQ(cache->addImage(name), nullptr) << name;
    EXPECT_EQ(logLines().size(), 1u) << name;
    EXPECT_TRUE(logContains(name)) << name;
  }
  EXPECT_EQ(cache->getTextureCount(), 0u);
  EXPECT_NE(cache->addImage("tiny.png"), nullptr);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesSomethingElseHolds) {
  Texture2D* held = cache->addImage("tiny.png");
  Texture2D* loose = cache->addImage("atlas.png");
  ASSERT_NE(loose, nullptr);
  held->retain();
  // held has two references, the cache's and this test's, and stays. loose has only the cache's
  // and is destroyed here, so its pointer must not be used afterwards.
  cache->removeUnusedTextures();
  EXPECT_EQ(cache->getTextureCount(), 1u);
  EXPECT_EQ(cache->getTextureForKey("tiny.png"), held);
  EXPECT_EQ(cache->getTextureForKey("atlas.png"), nullptr);
  // Removed from the cache, the held texture lives on with its holder.
  cache->removeTexture(held);
  EXPECT_EQ(cache->getTextureCount(), 0u);
  // Two references less the one the cache gave up; the release below drops the last.
  EXPECT_EQ(held->getReferenceCount(), 1u);
  EXPECT_EQ(held->getPixelsWide(), 2);
  held->release();
  // Adding again makes a new texture.
  EXPECT_NE(cache->addImage("tiny.png"), nullptr);
}

TEST_F(TextureCacheTest, RemoveByKeyAndRemoveAll) {
  cache->addImage("tiny.png");
  cache->addImage("atlas.png");
  cache->removeTextureForKey("tiny.png");
  EXPECT_EQ(cache->getTextureForKey("tiny.png"), nullptr);
  EXPECT_NE(cache->getTextureForKey("atlas.png"), nullptr);
  cache->removeTextureForKey("never.png");  // ignored
  cache->removeAllTextures();
  EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, DecodedImagesAreCachedUnderTheirKey) {
  Image image;
  // 3 wide, 5 high and 4 bytes a pixel make 60 bytes. The unequal sides would reveal swapped width
  // and height.
  std::vector<uint8_t> raw(3 * 5 * 4, 9);
  ASSERT_TRUE(image.initWithRawData(raw.data(), raw.size(), 3, 5));
  Texture2D* texture = cache->addImage(&image, "generated");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getPixelsHigh(), 5);
  // The key decides: a second call with a known key returns the texture already there.
  EXPECT_EQ(cache->addImage(&image, "generated"), texture);
  EXPECT_EQ(cache->getTextureForKey("generated"), texture);
  EXPECT_EQ(cache->addImage(&image, ""), nullptr);
  EXPECT_EQ(cache->addImage(nullptr, "none"), nullptr);
  // The empty key and the null image are refused with one line each.
  EXPECT_EQ(logLines().size(), 2u);
  EXPECT_EQ(cache->getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, PixelsAreKeptOnlyWhenABackEndAsks) {
  Texture2D* headless = cache->addImage("tiny.png");
  EXPECT_TRUE(headless->getPixels().empty());
  // The switch is static and applies to textures made after it. That is why another file is loaded
  // next: tiny.png would come back from the cache as it is, without pixels.
  Texture2D::setKeepPixels(true);
  Texture2D* drawn = cache->addImage("atlas.png");
  EXPECT_EQ(drawn->getPixels().size(), 64u * 32u * 4u);
}

TEST_F(TextureCacheTest, TheDescriptionListsEveryTextureAndATotal) {
  // Added first but expected second in the text below, so the listing follows the paths and not
  // the order of adding.
  cache->addImage("tiny.png");
  cache->addImage("atlas.png");
  // atlas: 64 x 32 x 4 = 8192 bytes = 8 KB; tiny: 16 bytes = 0 KB; total 8 KB.
  const std::string expected = "\"" + resourceRoot() + "images/atlas.png\" rc=1 64 x 32 => 8 KB\n" +
                               "\"" + resourceRoot() + "images/tiny.png\" rc=1 2 x 2 => 0 KB\n" +
                               "TextureCache: 2 textures, 8 KB";
  EXPECT_EQ(cache->getCachedTextureInfo(), expected);
}

}  // namespace
}  // namespace engine::testing
