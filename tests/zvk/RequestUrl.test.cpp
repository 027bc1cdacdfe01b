// Request URLs: which addresses count as absolute, how a base URL and a query are joined, the
// percent-encoding of form parameters and what a log line may show of a URL.
#include "zvk/RequestUrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zvk::HttpParams;

TEST(RequestUrlScheme, AnySchemeFollowedByTwoSlashesIsAbsolute) {
  struct Case {
    const char* url;
    bool absolute;
  };
  const std::vector<Case> cases = {
      {"http://host/a", true},  {"https://host/a", true}, {"ws://host:81/", true},
      {"svn+ssh://host", true},  // '+' may follow the first letter
      {"a.b-c://x", true},      {"HTTP://HOST", true},    {"/rest/GameService/zone_address", false},
      {"host/http://x", false},  // "://" later in the text is no scheme
      {"1http://x", false},      // a scheme starts with a letter
      {"http:/host", false},    {"://host", false},       {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(zvk::hasUrlScheme(c.url), c.absolute);
  }
}

TEST(RequestUrlJoin, TheBaseIsPrefixedOnlyToPathsWithoutScheme) {
  EXPECT_EQ(zvk::completeUrl("http://10.0.0.1:81", "/rest/x"), "http://10.0.0.1:81/rest/x");
  EXPECT_EQ(zvk::completeUrl("http://10.0.0.1:81", "https://cdn/a.png"), "https://cdn/a.png");
  EXPECT_EQ(zvk::completeUrl("", "/rest/x"), "/rest/x");
}

TEST(RequestUrlEncoding, EverythingButUnreservedBytesIsEncoded) {
  struct Case {
    std::string text, encoded;
  };
  const std::vector<Case> cases = {
      {"socket", "socket"},
      {"AZaz09-._~", "AZaz09-._~"},        // the unreserved set stays
      {"a&b c", "a%26b%20c"},              // '&' 0x26, blank 0x20
      {"k=v?x+y/z", "k%3Dv%3Fx%2By%2Fz"},  // '=' 3D, '?' 3F, '+' 2B, '/' 2F
      {"%", "%25"},
      {std::string("a\0b", 3), "a%00b"},
      {"\xe4\xb8\xad", "%E4%B8%AD"},  // UTF-8 bytes of U+4E2D, upper-case hex
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(zvk::percentEncode(c.text), c.encoded);
  }
}

TEST(RequestUrlEncoding, FormsJoinEncodedPairsInKeyOrder) {
  EXPECT_EQ(zvk::encodeForm(HttpParams{{"type", "socket"}, {"id", "7"}}), "id=7&type=socket");
  EXPECT_EQ(zvk::encodeForm(HttpParams{{"a b", "x&y=z"}}), "a%20b=x%26y%3Dz");
  EXPECT_EQ(zvk::encodeForm(HttpParams{{"empty", ""}}), "empty=");
  EXPECT_EQ(zvk::encodeForm(HttpParams{}), "");
}

TEST(RequestUrlQuery, TheFormJoinsAfterTheQueryMark) {
  struct Case {
    const char* url;
    const char* form;
    const char* joined;
  };
  const std::vector<Case> cases = {
      {"http://h/p", "id=7&type=socket", "http://h/p?id=7&type=socket"},
      {"http://h/p?v=1", "id=7", "http://h/p?v=1&id=7"},  // a second '?' would end in the value
      {"http://h/p#top", "id=7", "http://h/p?id=7#top"},  // the fragment stays last
      {"http://h/p#a?b", "id=7",
       "http://h/p?id=7#a?b"},  // a '?' inside the fragment is not a query
      {"http://h/p", "", "http://h/p"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(zvk::appendQuery(c.url, c.form), c.joined);
  }
}

TEST(RequestUrlLog, LogLinesShowThePathAlone) {
  struct Case {
    const char* url;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"http://user:pw@host:81/rest/login?password=secret", "/rest/login"},
      {"http://host", "/"},
      {"http://host?token=1", "/"},
      {"ws://host/chat#x", "/chat"},
      {"/relative/path?q=1", "/relative/path"},
      {"", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(zvk::pathForLog(c.url), c.shown);
  }
}

}  // namespace
