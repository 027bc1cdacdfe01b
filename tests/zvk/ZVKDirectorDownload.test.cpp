// The director's downloads against a local server: data, files through the cache, and sprites
// that take a downloaded picture at their old size.
#include "zvk/ZVKDirector.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/sprites/Sprite.h"
#include "engine/textures/Image.h"
#include "support/FrameLoop.h"
#include "support/TestHttpServer.h"
#include "zvk/detail/DownloadCache.h"
#include "ZvkDirectorTestSupport.h"

namespace {

using test_support::HttpReply;
using test_support::pumpUntil;
using zvk::ZVKDirector;

// The body is taken by value and moved, so a string built with an explicit length keeps its NUL
// bytes.
HttpReply reply(int status, std::string body) {
  HttpReply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

// Binary mode keeps the bytes as they are on disk. A file that can't be opened reads as an empty
// string, so a comparison with non-empty text also proves that the file exists.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A sprite that reports its destruction.
class WatchedSprite : public engine::Sprite {
 public:
  // The creating reference goes to the autorelease pool, so the caller owns nothing: once frames
  // drain the pool, the sprite lives just as long as someone else retains it. `destroyed` must
  // outlive the sprite, because the destructor writes through it.
  static WatchedSprite* create(bool* destroyed) {
    auto* sprite = new WatchedSprite();
    sprite->m_pDestroyed = destroyed;
    sprite->init();
    sprite->autorelease();
    return sprite;
  }

 protected:
  // Protected, so a test can't delete the sprite directly; it has to go through its reference
  // count.
  ~WatchedSprite() override { *m_pDestroyed = true; }

 private:
  bool* m_pDestroyed = nullptr;
};

// Gives each test a running local server and a director whose base URL points at it, so a path
// such as "/blob" resolves to that server. The server is a member and is therefore up before SetUp
// asks for its address; the base class's SetUp runs before the director is touched.
class ZVKDirectorDownloadTest : public zvk::testing::DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    director().setBaseUrl(m_oServer.url(""));
  }

  /// The bytes of a `width` x `height` opaque PNG.
  std::string pngBytes(int width, int height) {
    // Four bytes per pixel, all 0xff, which makes every pixel opaque white; 40 x 20 needs 3200
    // bytes. The cast comes first so that the product is computed in size_t and not in int.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0xff);
    auto* image = new engine::Image();
    EXPECT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), width, height));
    // The size is part of the name, so pictures of different sizes don't overwrite each other: 40
    // x 20 becomes "made-40x20.png". The picture goes through a file because the encoded bytes are
    // read back from there.
    const std::string path =
        resourceRoot() + "made-" + std::to_string(width) + "x" + std::to_string(height) + ".png";
    EXPECT_TRUE(image->saveToFile(path, false));
    // Made with new, so the one reference belongs to this function and has to be given back.
    image->release();
    return readFile(path);
  }

  /// Names in the writable folder that start with `prefix`.
  std::vector<std::string> writableEntries(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(writablePath())) {
      const std::string name = entry.path().filename().string();
      // Compares just the first prefix.size() characters; a name shorter than the prefix doesn't
      // match.
      if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
    }
    return names;
  }

  test_support::TestHttpServer m_oServer;
};

// --- data -------------------------------------------------------------------------------------

TEST_F(ZVKDirectorDownloadTest, DataDownloadsHandOverEveryByte) {
  // The length 5 is needed: built from the literal alone, the string would end at the first NUL
  // and hold just "x".
  m_oServer.route("/blob", reply(200, std::string("x\0y\0z", 5)));
  std::vector<unsigned char> got;
  int calls = 0;
  ASSERT_TRUE(director().downloadData("/blob", [&](std::vector<unsigned char>& data) {
    ++calls;
    // Copied so that the checks below don't depend on the buffer outliving the callback.
    got = data;
  }));
  ASSERT_TRUE(pumpUntil([&] { return calls == 1; }));
  EXPECT_EQ(std::string(got.begin(), got.end()), std::string("x\0y\0z", 5));
  EXPECT_EQ(logCount("downloadData /blob "), 1u);
  EXPECT_EQ(logCount("downloadData success"), 1u);
}

TEST_F(ZVKDirectorDownloadTest, OverlappingDownloadsEachReachTheirOwnCaller) {
  m_oServer.route("/one", reply(200, "1"));
  m_oServer.route("/two", reply(200, "22"));
  std::string first, second;
  director().downloadData("/one",
                          [&](std::vector<unsigned char>& d) { first.assign(d.begin(), d.end()); });
  director().downloadData(
      "/two", [&](std::vector<unsigned char>& d) { second.assign(d.begin(), d.end()); });
  // No frame has been pumped since the two calls, so both downloads must still be counted.
  EXPECT_EQ(director().getPendingDownloadCount(), 2u);
  // Works because both bodies are non-empty. The order in which they finish is left open; the
  // different texts show that neither caller got the other's data.
  ASSERT_TRUE(pumpUntil([&] { return !first.empty() && !second.empty(); }));
  EXPECT_EQ(first, "1");
  EXPECT_EQ(second, "22");
}

TEST_F(ZVKDirectorDownloadTest, AFailedDataDownloadIsOnlyLogged) {
  m_oServer.route("/missing", reply(404, "no"));
  int calls = 0;
  director().downloadData("/missing", [&](std::vector<unsigned char>&) { ++calls; });
  ASSERT_TRUE(pumpUntil([&] { return logCount("downloadData onTaskError") == 1; }));
  // A few more frames after the error line, so that a callback arriving late would still be
  // counted.
  test_support::pumpFor(0.05);
  EXPECT_EQ(calls, 0);
}

TEST_F(ZVKDirectorDownloadTest, AUrlWithoutSchemeOrBaseIsRefused) {
  // Takes away the base that SetUp set; "/blob" alone then names no server.
  director().setBaseUrl("");
  int calls = 0;
  EXPECT_FALSE(director().downloadData("/blob", [&](std::vector<unsigned char>&) { ++calls; }));
  EXPECT_FALSE(director().downloadFile("/blob", [&](std::string) { ++calls; }));
  test_support::pumpFor(0.05);
  EXPECT_EQ(calls, 0);
  // The refusal comes before any network use: the server saw nothing.
  EXPECT_EQ(m_oServer.requestCount(), 0u);
}

// --- files and the cache ----------------------------------------------------------------------

TEST_F(ZVKDirectorDownloadTest, AFileIsDownloadedOnceAndThenServedFromTheCache) {
  m_oServer.route("/avatar.png", reply(200, "picture-bytes"));
  // The cache name is derived from the absolute URL, so the relative and the absolute spelling of
  // one address share one file.
  const std::string expected = writablePath() + zvk::cacheFileName(m_oServer.url("/avatar.png"));
  EXPECT_EQ(director().getCacheFilePath("/avatar.png"), expected);

  std::vector<std::string> paths;
  ASSERT_TRUE(
      director().downloadFile("/avatar.png", [&](std::string path) { paths.push_back(path); }));
  EXPECT_TRUE(paths.empty());  // not from inside the call: nothing is cached yet
  EXPECT_EQ(logCount("downloadfile  save to  " + expected + " "), 1u);
  ASSERT_TRUE(pumpUntil([&] { return paths.size() == 1; }));
  EXPECT_EQ(paths[0], expected);
  EXPECT_EQ(readFile(expected), "picture-bytes");
  EXPECT_EQ(logCount("download file success"), 1u);
  // Only the cache file: the temporary file was renamed onto it.
  EXPECT_EQ(writableEntries(zvk::cacheFileName(m_oServer.url("/avatar.png"))).size(), 1u);

  // The same URL, absolute this time: served at once from the cache, without the network.
  ASSERT_TRUE(director().downloadFile(m_oServer.url("/avatar.png"),
                                      [&](std::string path) { paths.push_back(path); }));
  // No frame is pumped before this check, so on a cache hit the callback has already run inside
  // the call. Callers must cope with both orders: during the call when cached, frames later when
  // not. ASSERT, because paths[1] is read next.
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[1], expected);
  EXPECT_EQ(m_oServer.requestCount(), 1u);
  EXPECT_EQ(logCount("downloadfile  exits " + expected + " "), 1u);
}

TEST_F(ZVKDirectorDownloadTest, AnEmptyCacheFileCountsAsAbsent) {
  m_oServer.route("/a.png", reply(200, "full"));
  const std::string cached = director().getCacheFilePath("/a.png");
  // Opening and closing the stream leaves a file of zero bytes at the cache path.
  std::ofstream(cached).close();
  int calls = 0;
  director().downloadFile("/a.png", [&](std::string) { ++calls; });
  // A cache hit would have called back by now, so the empty file wasn't served.
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(pumpUntil([&] { return calls == 1; }));
  EXPECT_EQ(m_oServer.requestCount(), 1u);
  EXPECT_EQ(readFile(cached), "full");
}

TEST_F(ZVKDirectorDownloadTest, AFailedFileDownloadLeavesNoFileAndNoCall) {
  m_oServer.route("/gone.png", reply(404, "not here"));
  int calls = 0;
  director().downloadFile("/gone.png", [&](std::string) { ++calls; });
  ASSERT_TRUE(pumpUntil([&] { return logCount("downloadData onTaskError") == 1; }));
  // DownloadError::HttpStatus is -4.
  EXPECT_EQ(logCount("downloadData onTaskError -4 HTTP status 404"), 1u);
  test_support::pumpFor(0.05);
  EXPECT_EQ(calls, 0);
  // The search is by prefix, so a leftover temporary file whose name begins with the cache name
  // would be found too.
  EXPECT_TRUE(writableEntries(zvk::cacheFileName(m_oServer.url("/gone.png"))).empty());

  // A later good download of another file still works.
  m_oServer.route("/here.png", reply(200, "x"));
  director().downloadFile("/here.png", [&](std::string) { ++calls; });
  ASSERT_TRUE(pumpUntil([&] { return calls == 1; }));
}

// --- sprites ----------------------------------------------------------------------------------

TEST_F(ZVKDirectorDownloadTest, ASpriteTakesThePictureAtItsOldSize) {
  writeResource("placeholder.png", pngBytes(40, 20));
  m_oServer.route("/face.png", reply(200, pngBytes(80, 80)));
  engine::Sprite* sprite = engine::Sprite::create("placeholder.png");
  ASSERT_NE(sprite, nullptr);
  // The test's own reference keeps the sprite readable after the pool and the download have let
  // go; the release at the end balances it.
  sprite->retain();
  ASSERT_FLOAT_EQ(sprite->getContentSize().width, 40.f);
  director().downloadSprite("/face.png", sprite);
  // The width starts at 40, so 80 can be seen only after the new picture is in place.
  ASSERT_TRUE(pumpUntil([&] { return sprite->getContentSize().width == 80.f; }));
  // Content size times scale gives the old 40 x 20 again: 80 * 0.5 and 80 * 0.25. The axes are
  // scaled separately, so a square picture is stretched to the old shape.
  EXPECT_FLOAT_EQ(sprite->getContentSize().height, 80.f);
  EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.5f);   // 40 / 80
  EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.25f);  // 20 / 80
  sprite->release();
}

TEST_F(ZVKDirectorDownloadTest, AnAxisOfSizeZeroKeepsItsScale) {
  m_oServer.route("/face.png", reply(200, pngBytes(80, 80)));
  engine::Sprite* sprite = engine::Sprite::create();  // no picture: 0 x 0
  sprite->retain();
  // Two different values, so that mixed-up axes would show.
  sprite->setScale(2.f, 3.f);
  director().downloadSprite("/face.png", sprite);
  ASSERT_TRUE(pumpUntil([&] { return sprite->getContentSize().width == 80.f; }));
  // Fitting to the old size would give 0 / 80 = 0 and make the sprite vanish, so an axis without a
  // size keeps the scale it had.
  EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.f);
  EXPECT_FLOAT_EQ(sprite->getScaleY(), 3.f);
  sprite->release();
}

TEST_F(ZVKDirectorDownloadTest, TheSpriteIsHeldUntilTheDownloadEndsHoweverItEnds) {
  HttpReply held = reply(200, pngBytes(8, 8));
  // A held reply stays at the server until releaseHeld(), which leaves time to look at the sprites
  // while both downloads are under way.
  held.ending = HttpReply::Ending::Held;
  m_oServer.route("/slow.png", held);
  HttpReply failing = reply(500, "");
  failing.ending = HttpReply::Ending::Held;
  m_oServer.route("/fails.png", failing);

  bool firstGone = false;
  bool secondGone = false;
  // The test keeps no pointer to either sprite and follows them through the flags alone.
  director().downloadSprite("/slow.png", WatchedSprite::create(&firstGone));
  director().downloadSprite("/fails.png", WatchedSprite::create(&secondGone));
  ASSERT_TRUE(test_support::waitUntil([&] { return m_oServer.heldCount() == 2; }));
  test_support::pumpFor(0.1);  // frames drain the pool: only the downloads hold the sprites
  EXPECT_FALSE(firstGone);
  EXPECT_FALSE(secondGone);

  m_oServer.releaseHeld();
  // Success and failure must both drop the reference; a path that forgot it would leave its flag
  // false and this wait would fail.
  ASSERT_TRUE(pumpUntil([&] { return firstGone && secondGone; }));
  EXPECT_EQ(logCount("download file success"), 1u);
  EXPECT_EQ(logCount("downloadData onTaskError"), 1u);
}

TEST_F(ZVKDirectorDownloadTest, AFileThatIsNoPictureLeavesTheSpriteAsItWas) {
  writeResource("placeholder.png", pngBytes(40, 20));
  // Status 200, so the download itself succeeds and the failure comes when the file is read as a
  // picture.
  m_oServer.route("/text.png", reply(200, "this is not a picture"));
  engine::Sprite* sprite = engine::Sprite::create("placeholder.png");
  sprite->retain();
  director().downloadSprite("/text.png", sprite);
  ASSERT_TRUE(pumpUntil([&] { return logCount("is no picture") == 1; }));
  EXPECT_FLOAT_EQ(sprite->getContentSize().width, 40.f);
  EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.f);
  sprite->release();
}

TEST_F(ZVKDirectorDownloadTest, ANullSpriteIsRefused) {
  director().downloadSprite("/face.png", nullptr);
  EXPECT_EQ(logCount("downloadSprite /face.png: the sprite is null"), 1u);
  // Refused before a download is started, so nothing is left pending.
  EXPECT_EQ(director().getPendingDownloadCount(), 0u);
}

}  // namespace
