// The HTTP client's hand-off between its worker and the engine thread under load, for the thread
// sanitizer: many requests at once, some cancelled at once, some while held, and a client
// destroyed with requests in flight. Each answer arrives exactly once, on the engine thread.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/testing/EngineTest.h"
#include "support/FrameLoop.h"
#include "support/TestHttpServer.h"

namespace {

using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpRequestId;
using engine::network::HttpResponse;
using test_support::HttpExchange;
using test_support::HttpReply;

class HttpClientThreadsTest : public engine::testing::EngineTest {};

TEST_F(HttpClientThreadsTest, ManyRequestsEachAnsweredOnceOnTheEngineThreadUnlessCancelled) {
  test_support::TestHttpServer server;
  server.route("/echo", [](const HttpExchange& request) {
    HttpReply reply;
    reply.body = request.target;
    return reply;
  });
  HttpReply held;
  held.ending = HttpReply::Ending::Held;
  held.body = "held";
  server.route("/held", held);

  constexpr int kRequests = 40;  // every 4th is cancelled at once, every 5th waits held
  HttpClient client;
  std::vector<int> calls(kRequests, 0);
  std::vector<std::string> bodies(kRequests);
  std::vector<HttpRequestId> ids(kRequests, 0);
  const std::thread::id engineThread = std::this_thread::get_id();
  bool allOnEngineThread = true;
  int expectedHeld = 0;
  for (int i = 0; i < kRequests; ++i) {
    HttpRequest* request = HttpRequest::create();
    const bool isHeld = i % 5 == 0;
    if (isHeld && i % 4 != 0) ++expectedHeld;
    request->setUrl(server.url(isHeld ? "/held" : "/echo?n=" + std::to_string(i)));
    request->setResponseCallback([&, i](HttpClient*, HttpResponse* response) {
      allOnEngineThread = allOnEngineThread && std::this_thread::get_id() == engineThread;
      ++calls[i];
      bodies[i].assign(response->getResponseData().begin(), response->getResponseData().end());
    });
    ids[i] = client.send(request);
    ASSERT_NE(ids[i], 0u);
    if (i % 4 == 0) {
      EXPECT_TRUE(client.cancel(ids[i]));
    }
  }
  // Held requests that were cancelled at once may never reach the server, so wait for the rest.
  ASSERT_TRUE(test_support::pumpUntil([&] { return server.heldCount() >= static_cast<size_t>(expectedHeld); }));
  server.releaseHeld();
  ASSERT_TRUE(test_support::pumpUntil([&] { return client.getPendingCount() == 0; }));
  test_support::pumpFor(0.1);

  EXPECT_TRUE(allOnEngineThread);
  for (int i = 0; i < kRequests; ++i) {
    SCOPED_TRACE(i);
    if (i % 4 == 0) {
      EXPECT_EQ(calls[i], 0);
    } else {
      EXPECT_EQ(calls[i], 1);
      EXPECT_EQ(bodies[i], i % 5 == 0 ? "held" : "/echo?n=" + std::to_string(i));
    }
  }
}

TEST_F(HttpClientThreadsTest, ClientDestroyedWhileRepliesAreUnderway) {
  test_support::TestHttpServer server;
  server.route("/echo", HttpReply{});
  int calls = 0;
  for (int round = 0; round < 5; ++round) {
    auto client = std::make_unique<HttpClient>();
    const size_t before = server.repliesSent();
    for (int i = 0; i < 8; ++i) {
      HttpRequest* request = HttpRequest::create();
      request->setUrl(server.url("/echo"));
      request->setResponseCallback([&calls](HttpClient*, HttpResponse*) { ++calls; });
      client->send(request);
    }
    test_support::waitUntil([&] { return server.repliesSent() >= before + 4; }, 2.0);
    client.reset();  // some replies are queued for the engine thread, some are still on the wire
    test_support::pumpFor(0.02);
  }
  EXPECT_EQ(calls, 0);
}

}  // namespace
