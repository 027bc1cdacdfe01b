// JsonUtil::getString: the member's text only when it is there as a string.
#include "core/JsonUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JsonUtilTest, StringMemberOrTheDefault) {
  const struct {
    const char* json;
    const char* name;
    std::string expected;
  } cases[] = {
      {R"({"url":"socket://h:1"})", "url", "socket://h:1"},
      {R"({"url":""})", "url", ""},
      {R"({"url":12})", "url", "dflt"},  // a number
      {R"({"url":null})", "url", "dflt"},
      {R"({"url":["a"]})", "url", "dflt"},
      {R"({"other":"x"})", "url", "dflt"},  // absent
      {R"(["url"])", "url", "dflt"},        // not an object
      {R"("url")", "url", "dflt"},
      {R"({"url":"x"})", nullptr, "dflt"},  // no name
      {R"({"url":"a\u0000b"})", "url", std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    rapidjson::Document document;
    ASSERT_FALSE(document.Parse(c.json).HasParseError()) << c.json;
    EXPECT_EQ(JsonUtil::getString(document, c.name, "dflt"), c.expected) << c.json;
  }
}

}  // namespace
