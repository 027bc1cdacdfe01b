// The address parser: each case gives the text, whether Init succeeds, and all eight parts.
#include "core/URL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
  const char* text;
  bool ok;
  // scheme, host, port, path, query, fragment, user, password
  std::vector<std::string> parts;
};

std::vector<std::string> partsOf(const URL& url) {
  return {url.getScheme(), url.getHost(),     url.getPort(), url.getPath(),
          url.getQuery(),  url.getFragment(), url.getUser(), url.getPassword()};
}

TEST(URL, ParseCases) {
  const std::vector<Case> cases = {
      {"socket://user:pw@[fe80::1]:8080/a/b?x=1&y=2#frag",
       true,
       {"socket", "[fe80::1]", "8080", "/a/b", "x=1&y=2", "frag", "user", "pw"}},
      {"socket://10.0.0.5:3000", true, {"socket", "10.0.0.5", "3000", "", "", "", "", ""}},
      {"SoCkEt+x.y-z://Host",
       true,
       {"socket+x.y-z", "Host", "", "", "", "", "", ""}},  // only the scheme is lower-cased
      {"socket://h/p", true, {"socket", "h", "", "/p", "", "", "", ""}},
      {"socket://h:1/p#f", true, {"socket", "h", "1", "/p", "", "f", "", ""}},
      {"socket://h/p?q", true, {"socket", "h", "", "/p", "q", "", "", ""}},
      {"socket://u@h:9", true, {"socket", "h", "9", "", "", "", "u", ""}},  // user without password
      {"socket://u:@h", true, {"socket", "h", "", "", "", "", "u", ""}},    // empty password
      {"http://h/p@x",
       true,
       {"http", "h", "", "/p@x", "", "", "", ""}},  // "@" after the path starts
      {"socket://:3000", true, {"socket", "", "3000", "", "", "", "", ""}},  // empty host
      {"socket://h:", true, {"socket", "h", "", "", "", "", "", ""}},        // empty port
      {"socket://", true, {"socket", "", "", "", "", "", "", ""}},
      {"socket://[::1]/x", true, {"socket", "[::1]", "", "/x", "", "", "", ""}},
      // Failures keep what was read before them.
      {"sock3t://h:1", false, {"", "", "", "", "", "", "", ""}},     // a digit in the scheme
      {"socket", false, {"", "", "", "", "", "", "", ""}},           // no ":"
      {"socket:/h", false, {"socket", "", "", "", "", "", "", ""}},  // no "//"
      {"socket:h", false, {"socket", "", "", "", "", "", "", ""}},
      {"socket://[::1", false, {"socket", "", "", "", "", "", "", ""}},  // IPv6 literal without "]"
      {"sock et://h", false, {"", "", "", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    URL url("");
    EXPECT_EQ(url.Init(c.text), c.ok);
    EXPECT_EQ(partsOf(url), c.parts);
    const URL constructed(c.text);  // the constructor runs the same parse and ignores its result
    EXPECT_EQ(partsOf(constructed), c.parts);
  }
}

TEST(URL, NullTextFailsWithEveryPartEmpty) {
  URL url("socket://h:1");
  EXPECT_FALSE(url.Init(nullptr));
  EXPECT_EQ(partsOf(url), std::vector<std::string>(8, ""));
}

TEST(URL, InitClearsThePartsOfAnEarlierParse) {
  URL url("socket://u:p@h:1/a?b#c");
  ASSERT_TRUE(url.Init("http://x"));
  EXPECT_EQ(partsOf(url), (std::vector<std::string>{"http", "x", "", "", "", "", "", ""}));
}

}  // namespace
