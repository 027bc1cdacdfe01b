// The room-address lookup over real HTTP on loopback, as the room lists ask for it.
#include "ServerFixture.h"

#include "devserver/client/HttpGet.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <gtest/gtest.h>

namespace devserver_test {
namespace {

// The tests ask a live server, started by the shared fixture, for room addresses over HTTP and
// compare status, content type and body, then look for the matching line in the server log.
// Lookups go through httpGet, while the keep-alive test opens a raw socket because it has to put
// two requests on one connection. Ports are read from server_->ports() while the server runs, so
// no port number is written into a test.
class HttpServerTest : public ServerFixture {};

TEST_F(HttpServerTest, ZoneAddressPointsAtEachRoomsTablePort) {
  for (int room = 1; room <= 8; ++room) {
    const std::string expected = "{\"url\":\"socket://127.0.0.1:" +
                                 std::to_string(server_->ports().tablePort(room)) + "\"}";
    const auto reply = devserver::httpGet(
        server_->ports().http,
        "/rest/GameService/zone_address?id=" + std::to_string(room) + "&type=socket");
    ASSERT_TRUE(reply.has_value()) << room;
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->contentType, "application/json");
    EXPECT_EQ(reply->body, expected);
  }
  // The text stops before the port, so it matches whatever port room 8 was given.
  EXPECT_TRUE(waitForLog("http: zone_address room 8 -> socket://127.0.0.1:"));
}

TEST_F(HttpServerTest, BadLookupsGetAnErrorAndALogLine) {
  // Room 9 is one past the rooms looped over above. The path is known and the id is not, hence
  // 400, while an unknown path gets 404.
  const auto unknownRoom =
      devserver::httpGet(server_->ports().http, "/rest/GameService/zone_address?id=9&type=socket");
  ASSERT_TRUE(unknownRoom.has_value());
  EXPECT_EQ(unknownRoom->status, 400);
  const auto otherPath = devserver::httpGet(server_->ports().http, "/rest/GameService/weixinpay");
  ASSERT_TRUE(otherPath.has_value());
  EXPECT_EQ(otherPath->status, 404);
  EXPECT_TRUE(
      waitForLog("http: refused GET /rest/GameService/zone_address?id=9&type=socket (400)"));
  EXPECT_TRUE(waitForLog("http: refused GET /rest/GameService/weixinpay (404): no such path"));
}

TEST_F(HttpServerTest, KeepAliveServesSeveralRequestsOnOneConnection) {
  // Two requests pipelined on one connection: both answered, in order, then the close asked for.
  boost::asio::io_context io;
  boost::asio::ip::tcp::socket socket(io);
  socket.connect({boost::asio::ip::make_address_v4("127.0.0.1"), server_->ports().http});
  // HTTP/1.1 keeps a connection open unless told otherwise, so the first request carries no
  // Connection header. The second must ask for the close, or the read below would go on waiting
  // for more bytes.
  const std::string requests =
      "GET /rest/GameService/zone_address?id=1&type=socket HTTP/1.1\r\nHost: x\r\n\r\n"
      "GET /nowhere HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
  boost::asio::write(socket, boost::asio::buffer(requests));
  std::string replies;
  boost::system::error_code ec;
  boost::asio::read(socket, boost::asio::dynamic_buffer(replies), ec);  // until the server closes
  // End of file is the good outcome here, as the read has no other stopping point. A different
  // code would mean the connection broke off.
  EXPECT_EQ(ec, boost::asio::error::eof);
  const std::size_t ok = replies.find("HTTP/1.1 200 OK");
  const std::size_t missing = replies.find("HTTP/1.1 404 Not Found");
  // Both positions must be checked before they are compared: a missing 404 would be npos, the
  // largest value, and the order check would pass.
  ASSERT_NE(ok, std::string::npos) << replies;
  ASSERT_NE(missing, std::string::npos) << replies;
  EXPECT_LT(ok, missing);
}

}  // namespace
}  // namespace devserver_test
