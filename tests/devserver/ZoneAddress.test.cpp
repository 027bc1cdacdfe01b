// The room-address lookup's answers, request by request, and the log form of what a client sent.
#include "devserver/http/ZoneAddress.h"

#include <gtest/gtest.h>

namespace devserver_test {
namespace {

// Runs a table of requests through answerZoneAddress with one fixed port list, so a new case needs
// only a new row. Rows that differ in a single detail pin down which check answers: a wrong method
// on the right path gives 405, while a trailing slash already makes it another path and gives 404.
TEST(ZoneAddressTest, AnswersByRequest) {
  // Room N's port is 4320 + N.
  const std::array<uint16_t, devserver::kTableRoomCount> ports{4321, 4322, 4323, 4324,
                                                               4325, 4326, 4327, 4328};
  const auto url = [](int port) {
    return "{\"url\":\"socket://127.0.0.1:" + std::to_string(port) + "\"}";
  };
  struct Case {
    const char* method;
    const char* target;
    int status;
    // Left empty when only the status matters; the loop then skips the body comparison, so an
    // empty string does not demand an empty body.
    std::string body;
  };
  const Case cases[] = {
      {"GET", "/rest/GameService/zone_address?id=1&type=socket", 200, url(4321)},
      {"GET", "/rest/GameService/zone_address?id=8&type=socket", 200, url(4328)},
      {"GET", "/rest/GameService/zone_address?type=socket&id=5", 200, url(4325)},  // any order
      {"GET", "/rest/GameService/zone_address?id=3&type=socket&x=1", 200, url(4323)},
      {"GET", "/rest/GameService/zone_address?id=1&id=2&type=socket", 200, url(4322)},
      {"GET", "/rest/GameService/zone_address?id=0&type=socket", 400,
       "{\"error\":\"id must name a room from 1 to 8\"}"},
      {"GET", "/rest/GameService/zone_address?id=9&type=socket", 400, ""},
      {"GET", "/rest/GameService/zone_address?id=07x&type=socket", 400, ""},
      {"GET", "/rest/GameService/zone_address?id=&type=socket", 400, ""},
      {"GET", "/rest/GameService/zone_address?id=-1&type=socket", 400, ""},
      {"GET", "/rest/GameService/zone_address?id=99999999999&type=socket", 400, ""},
      {"GET", "/rest/GameService/zone_address?type=socket", 400, ""},
      {"GET", "/rest/GameService/zone_address?id=1", 400, "{\"error\":\"type must be socket\"}"},
      {"GET", "/rest/GameService/zone_address?id=1&type=ws", 400, ""},
      {"GET", "/rest/GameService/zone_address", 400, ""},
      {"POST", "/rest/GameService/zone_address?id=1&type=socket", 405,
       "{\"error\":\"only GET is served\"}"},
      {"GET", "/rest/GameService/zone_address/?id=1&type=socket", 404,
       "{\"error\":\"no such path\"}"},
      {"GET", "/", 404, ""},
  };
  for (const Case& c : cases) {
    const devserver::HttpAnswer answer =
        devserver::answerZoneAddress(c.method, c.target, ports);
    EXPECT_EQ(answer.status, c.status) << c.method << " " << c.target;
    if (!c.body.empty()) {
      EXPECT_EQ(answer.body, c.body) << c.target;
    }
    // Holds for the 200 rows as well as the refusals.
    EXPECT_FALSE(answer.logLine.empty());
  }
}

TEST(ZoneAddressTest, LogLinesShowClientBytesEscapedAndCut) {
  // The backslash is escaped too, as \x5C, so a client that sends the text \x0A can't pass for one
  // that sent a real line feed.
  EXPECT_EQ(devserver::printable("a\r\nb\\c\x7F\xE4"), "a\\x0D\\x0Ab\\x5Cc\\x7F\\xE4");
  // The limit counts the kept characters, not the dots: ten x's cut at 4 become seven characters.
  EXPECT_EQ(devserver::printable(std::string(10, 'x'), 4), "xxxx...");
  const auto answer = devserver::answerZoneAddress("GET", "/\n\x1B[2J", {});
  EXPECT_EQ(answer.logLine, "refused GET /\\x0A\\x1B[2J (404): no such path");
}

}  // namespace
}  // namespace devserver_test
