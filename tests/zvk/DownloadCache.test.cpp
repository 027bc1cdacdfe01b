// Cache file names of downloads and the presence test of cached files.
#include "zvk/detail/DownloadCache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/TemporaryFolder.h"

namespace {

TEST(DownloadCacheName, IsTheUrlSafeBase64OfTheUrl) {
  struct Case {
    std::string url, name;
  };
  const std::vector<Case> cases = {
      // RFC 4648 section 10 vectors, without their '=' padding.
      {"f", "Zg"},
      {"fo", "Zm8"},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg"},
      {"fooba", "Zm9vYmE"},
      {"foobar", "Zm9vYmFy"},
      // 0xFB 0xFF = 111110 111111 1111(00): 62, 63, 60, which the standard alphabet writes
      // "+/8" and the URL-safe one "-_8".
      {"\xfb\xff", "-_8"},
      // "http://a/b" = 68 74 74 70 3A 2F 2F 61 2F 62:
      // "htt" -> aHR0, "p:/" -> cDov, "/a/" -> L2Ev, "b" -> Yg
      {"http://a/b", "aHR0cDovL2EvYg"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(zvk::cacheFileName(c.url), c.name);
  }
}

TEST(DownloadCacheName, NeverHoldsAPathSeparatorOrPadding) {
  // Every byte value once: the name may only use the URL-safe alphabet.
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string name = zvk::cacheFileName(all.substr(0, 120));
  EXPECT_EQ(
      name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
      std::string::npos);
}

TEST(DownloadCacheName, LongUrlsAreShortenedWithAHashOfTheWholeUrl) {
  // 150 bytes encode to 150 / 3 x 4 = 200 characters: the longest name kept whole.
  const std::string fits(150, 'a');
  EXPECT_EQ(zvk::cacheFileName(fits).size(), 200u);
  EXPECT_EQ(zvk::cacheFileName(fits).find('~'), std::string::npos);

  // 151 bytes would need 200 + 2 = 202 characters: shortened to 200.
  EXPECT_EQ(zvk::cacheFileName(fits + "a").size(), 200u);
  EXPECT_EQ(zvk::cacheFileName(fits + "a")[183], '~');

  // A shortened name keeps 183 characters, then '~' and 16 hex digits (183 + 1 + 16 = 200).
  const std::string longer = std::string(300, 'a') + "1";
  const std::string other = std::string(300, 'a') + "2";
  const std::string name = zvk::cacheFileName(longer);
  ASSERT_EQ(name.size(), zvk::kMaxCacheNameBytes);
  EXPECT_EQ(name[183], '~');
  EXPECT_EQ(name.substr(0, 4), "YWFh");  // "aaa"
  EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 184), std::string::npos);
  EXPECT_NE(zvk::cacheFileName(other), name);  // they differ only in the last byte
  EXPECT_EQ(zvk::cacheFileName(longer), name);
}

TEST(DownloadCacheFile, OnlyAFileWithBytesCounts) {
  test_support::TemporaryFolder folder("zvk-cache");
  std::ofstream(folder.file("empty")).close();
  std::ofstream(folder.file("one")) << 'x';
  EXPECT_FALSE(zvk::isCachedFile(folder.file("missing")));
  EXPECT_FALSE(zvk::isCachedFile(folder.file("empty")));
  EXPECT_TRUE(zvk::isCachedFile(folder.file("one")));
  EXPECT_FALSE(zvk::isCachedFile(folder.path()));  // a folder is no cached file
}

}  // namespace
