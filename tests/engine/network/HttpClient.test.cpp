// The HTTP client against the local test server: replies reach the engine thread only, at a
// frame; bodies keep their NUL bytes both ways; refused, timed-out, cut and oversized replies are
// failures carrying libcurl's code; cancellation and gone owners drop replies by request handle;
// cookies; refusals; and log lines that never carry a body or a query.
#include "engine/network/HttpClient.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/testing/EngineTest.h"
#include "support/FrameLoop.h"
#include "support/TemporaryFolder.h"
#include "support/TestHttpServer.h"

namespace {

using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpRequestId;
using engine::network::HttpResponse;
using test_support::HttpExchange;
using test_support::HttpReply;
using test_support::pumpFor;
using test_support::pumpUntil;
using test_support::waitUntil;

// libcurl's codes the client reports for failures (curl.h, CURLcode).
constexpr long kCurlCouldntConnect = 7;
constexpr long kCurlPartialFile = 18;
constexpr long kCurlTimedOut = 28;
constexpr long kCurlFileSizeExceeded = 63;

// What one callback saw.
struct Outcome {
  int calls = 0;
  bool succeed = false;
  // Holds the HTTP status when the transfer completed and libcurl's code when it failed, so read
  // it together with `succeed`. The -1 is neither, which marks an outcome that was never filled.
  long code = -1;
  std::string body;
  std::string header;
  std::string error;
  std::string tag;
  void* userData = nullptr;
  HttpClient* client = nullptr;
  std::thread::id thread;
};

HttpReply replyWith(int status, std::string body) {
  HttpReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

// "/set" sets the cookie `cookie`; "/get" answers with the Cookie header it got, or "none".
void routeCookies(test_support::TestHttpServer& server, const std::string& cookie) {
  HttpReply set = replyWith(200, "set");
  // The path makes the cookie valid for the whole server, so a client that keeps cookies returns
  // it to "/get" as well.
  set.headers = {{"Set-Cookie", cookie + "; Path=/"}};
  server.route("/set", set);
  server.route("/get", [](const HttpExchange& request) {
    // The test server stores header names in lower case, so lookups must use lower case whatever
    // the client sent.
    auto it = request.headers.find("cookie");
    return replyWith(200, it == request.headers.end() ? "none" : it->second);
  });
}

class HttpClientTest : public engine::testing::EngineTest {
 protected:
  // Returns a request the caller does not own: a pool holds its first reference, and the client
  // adds one when it is sent. The callback writes into `outcome` by reference, so the outcome must
  // stay alive while frames can still deliver the reply.
  HttpRequest* makeRequest(const std::string& url, Outcome& outcome, HttpRequest::Type type = HttpRequest::Type::Get,
                           const std::string& body = "") {
    HttpRequest* request = HttpRequest::create();
    request->setUrl(url);
    request->setRequestType(type);
    // The size is passed along with the pointer, so a NUL inside the body does not end it. An
    // empty body leaves the request data unset.
    if (!body.empty()) request->setRequestData(body.data(), body.size());
    request->setResponseCallback([&outcome](HttpClient* client, HttpResponse* response) {
      ++outcome.calls;
      outcome.client = client;
      outcome.succeed = response->isSucceed();
      outcome.code = response->getResponseCode();
      // Copied out of the response, so the tests can look at the bytes after the callback has
      // returned.
      outcome.body.assign(response->getResponseData().begin(), response->getResponseData().end());
      outcome.header.assign(response->getResponseHeader().begin(), response->getResponseHeader().end());
      outcome.error = response->getErrorBuffer();
      outcome.tag = response->getHttpRequest()->getTag();
      outcome.userData = response->getHttpRequest()->getUserData();
      outcome.thread = std::this_thread::get_id();
    });
    return request;
  }

  HttpRequestId send(const std::string& url, Outcome& outcome, HttpRequest::Type type = HttpRequest::Type::Get,
                     const std::string& body = "") {
    return client.send(makeRequest(url, outcome, type, body));
  }

  // Sends and steps frames until the reply has been handled.
  Outcome fetch(const std::string& url, HttpRequest::Type type = HttpRequest::Type::Get, const std::string& body = "") {
    Outcome outcome;
    // Only EXPECT works here: gtest's ASSERT macros return without a value and so cannot be used
    // in a function that returns an Outcome.
    EXPECT_NE(send(url, outcome, type, body), 0u);
    // The callback refers to the local `outcome`, so the reply has to be handled before this
    // function returns.
    EXPECT_TRUE(pumpUntil([&] { return outcome.calls > 0; }));
    return outcome;
  }

  test_support::TestHttpServer server;
  // Declared after the server and so destroyed before it: transfers still open at the end of a
  // test are dropped while their peer exists.
  HttpClient client;
};

TEST_F(HttpClientTest, ReplyArrivesOnTheEngineThreadOnlyWhenAFrameRuns) {
  server.route("/hello", replyWith(200, "hi"));
  Outcome outcome;
  HttpRequest* request = makeRequest(server.url("/hello"), outcome);
  // Only the address matters; it must come back unchanged as the user data.
  int marker = 0;
  request->setTag("greeting");
  request->setUserData(&marker);
  HttpRequestId id = client.send(request);
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(client.isPending(id));

  // The reply is on its way but no frame has run: nothing may have been called yet.
  ASSERT_TRUE(waitUntil([&] { return server.repliesSent() == 1; }));
  // A plain 0.1 s pause, since the predicate is never true. It gives the worker time to finish the
  // transfer, so that the zero calls below mean "held back", not "not there yet".
  waitUntil([] { return false; }, 0.1);
  EXPECT_EQ(outcome.calls, 0);

  ASSERT_TRUE(pumpUntil([&] { return outcome.calls > 0; }));
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.thread, std::this_thread::get_id());
  EXPECT_EQ(outcome.client, &client);
  EXPECT_TRUE(outcome.succeed);
  EXPECT_EQ(outcome.code, 200);
  EXPECT_EQ(outcome.body, "hi");
  // The header buffer includes the status line, not only the name and value pairs.
  EXPECT_NE(outcome.header.find("HTTP/1.1 200"), std::string::npos);
  EXPECT_EQ(outcome.tag, "greeting");
  EXPECT_EQ(outcome.userData, &marker);
  EXPECT_FALSE(client.isPending(id));
  EXPECT_EQ(client.getPendingCount(), 0u);
}

TEST_F(HttpClientTest, EachMethodSendsItsBodyBytesAndHeaders) {
  // The reply repeats what the server received, so one exchange checks the bytes in both
  // directions.
  server.route("/echo", [](const HttpExchange& request) { return replyWith(200, request.method + ":" + request.body); });
  const std::string body("k=v\0w", 5);  // a NUL in the middle must travel too
  struct Case {
    HttpRequest::Type type;
    const char* method;
    std::string expectedServerBody;  // a GET sends no body
  };
  const Case cases[] = {
      {HttpRequest::Type::Get, "GET", ""},
      {HttpRequest::Type::Post, "POST", body},
      {HttpRequest::Type::Put, "PUT", body},
      {HttpRequest::Type::Delete, "DELETE", body},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    Outcome outcome;
    // The GET is given the same body as the others, yet the server must see none.
    HttpRequest* request = makeRequest(server.url("/echo?x=1"), outcome, c.type, body);
    request->setHeaders({"X-Test: yes", "Content-Type: application/octet-stream"});
    ASSERT_NE(client.send(request), 0u);
    ASSERT_TRUE(pumpUntil([&] { return outcome.calls > 0; }));
    // A copy of the newest exchange, taken after the reply was handled. It is not const because
    // operator[] on its headers may insert.
    HttpExchange seen = server.exchanges().back();
    EXPECT_EQ(seen.method, c.method);
    EXPECT_EQ(seen.target, "/echo?x=1");
    EXPECT_EQ(seen.body, c.expectedServerBody);
    EXPECT_EQ(seen.headers["x-test"], "yes");
    // libcurl can add "Expect: 100-continue" to uploads by itself and then wait for the server's
    // go-ahead; no such header may reach the server.
    EXPECT_EQ(seen.headers.count("expect"), 0u);
    EXPECT_EQ(outcome.code, 200);
    EXPECT_EQ(outcome.body, std::string(c.method) + ":" + c.expectedServerBody);
  }
}

TEST_F(HttpClientTest, ReplyBodyKeepsNulBytes) {
  // Six bytes, with two NULs in a row before the last letter. Treated as a C string, the body
  // would shrink to "a", which the size check below catches first.
  const std::string body("a\0b\0\0c", 6);
  server.route("/nul", replyWith(200, body));
  Outcome outcome = fetch(server.url("/nul"));
  EXPECT_TRUE(outcome.succeed);
  ASSERT_EQ(outcome.body.size(), 6u);
  EXPECT_EQ(outcome.body, body);
}

TEST_F(HttpClientTest, NonOkStatusIsACompleteReplyWithThatStatus) {
  const struct {
    int status;
    const char* body;
  } cases[] = {{201, "made"}, {404, "missing"}, {500, "broken"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    server.route("/status", replyWith(c.status, c.body));
    Outcome outcome = fetch(server.url("/status"));
    // Success here means that a complete reply arrived, not that the status is 2xx. Callers have
    // to look at the code to tell a 404 from a 200.
    EXPECT_TRUE(outcome.succeed);
    EXPECT_EQ(outcome.code, c.status);
    EXPECT_EQ(outcome.body, c.body);
    EXPECT_TRUE(outcome.error.empty());
  }
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithLibcurlsCode) {
  Outcome outcome = fetch("http://127.0.0.1:" + std::to_string(test_support::closedPort()) + "/x");
  EXPECT_FALSE(outcome.succeed);
  EXPECT_EQ(outcome.code, kCurlCouldntConnect);
  EXPECT_TRUE(outcome.body.empty());
  EXPECT_FALSE(outcome.error.empty());
  // The log names the path alone, without host or port.
  EXPECT_EQ(logCount("http GET /x failed"), 1u);
}

TEST_F(HttpClientTest, SilentServerTimesOutAfterTheReadTimeout) {
  HttpReply silent;
  silent.ending = HttpReply::Ending::Silent;
  server.route("/silent", silent);
  // Shortens the wait from the 60 s default, so the test ends quickly with libcurl's timeout code.
  client.setTimeoutForRead(0.3f);
  EXPECT_FLOAT_EQ(client.getTimeoutForRead(), 0.3f);
  Outcome outcome = fetch(server.url("/silent"));
  EXPECT_FALSE(outcome.succeed);
  EXPECT_EQ(outcome.code, kCurlTimedOut);
  EXPECT_TRUE(outcome.body.empty());
}

TEST_F(HttpClientTest, ReplyCutMidBodyIsAFailureWithNoPartialBody) {
  HttpReply cut = replyWith(200, std::string(100, 'x'));
  cut.ending = HttpReply::Ending::Cut;
  cut.cutAfterBytes = 10;  // Content-Length says 100, 10 arrive, then the connection closes
  server.route("/cut", cut);
  Outcome outcome = fetch(server.url("/cut"));
  EXPECT_FALSE(outcome.succeed);
  EXPECT_EQ(outcome.code, kCurlPartialFile);
  // 10 bytes and a 200 status did arrive, but a failed transfer exposes neither: the body is empty
  // and the code is libcurl's, not the status.
  EXPECT_TRUE(outcome.body.empty());
}

TEST_F(HttpClientTest, ReplyOverTheSizeLimitFails) {
  client.setMaxResponseBytes(16);
  // The limit is inclusive: 16 bytes pass with status 200, while 17 fail with libcurl's code and
  // leave the body empty instead of cut to 16.
  const struct {
    size_t bytes;
    bool succeed;
    long code;
  } cases[] = {{16, true, 200}, {17, false, kCurlFileSizeExceeded}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    server.route("/sized", replyWith(200, std::string(c.bytes, 'y')));
    Outcome outcome = fetch(server.url("/sized"));
    EXPECT_EQ(outcome.succeed, c.succeed);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(outcome.body.size(), c.succeed ? c.bytes : 0u);
  }
}

TEST_F(HttpClientTest, CancelledRequestIsNeverAnsweredAndReleasesItsRequest) {
  HttpReply held = replyWith(200, "late");
  held.ending = HttpReply::Ending::Held;
  server.route("/held", held);
  server.route("/hello", replyWith(200, "hi"));

  Outcome cancelled;
  HttpRequest* request = makeRequest(server.url("/held"), cancelled);
  request->retain();  // ours, to watch the client's reference come and go
  HttpRequestId id = client.send(request);
  EXPECT_EQ(request->getReferenceCount(), 3u);  // pool + ours + the client's
  ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
  EXPECT_TRUE(client.cancel(id));
  // The count falls from 3 to 2 within the cancel itself; the client does not wait for the
  // transfer to end or for a frame before it lets go.
  EXPECT_EQ(request->getReferenceCount(), 2u);
  EXPECT_FALSE(client.isPending(id));
  EXPECT_FALSE(client.cancel(id));  // a second cancel finds nothing

  // The held reply is let out only after the cancel. The fetch that follows shows that the client
  // still serves other requests, and its frames would also deliver the late reply if it had been
  // kept.
  server.releaseHeld();
  Outcome later = fetch(server.url("/hello"));
  EXPECT_EQ(later.code, 200);
  pumpFor(0.1);
  EXPECT_EQ(cancelled.calls, 0);
  // Balances the retain above, which kept the request readable after the client had released it.
  request->release();
}

TEST_F(HttpClientTest, CancellingOneOfTwoRequestsWithTheSameUserDataKeepsTheOther) {
  server.route("/hello", replyWith(200, "hi"));
  int sharedTarget = 0;
  Outcome first;
  Outcome second;
  HttpRequest* a = makeRequest(server.url("/hello"), first);
  HttpRequest* b = makeRequest(server.url("/hello"), second);
  // Both requests carry the same pointer, so a cancel that matched by user data would drop both.
  // Only the id tells them apart.
  a->setUserData(&sharedTarget);
  b->setUserData(&sharedTarget);
  HttpRequestId idA = client.send(a);
  HttpRequestId idB = client.send(b);
  ASSERT_NE(idA, idB);
  EXPECT_TRUE(client.cancel(idA));
  ASSERT_TRUE(pumpUntil([&] { return second.calls > 0; }));
  // Extra frames after the second reply, so a late call for the cancelled request would still be
  // counted.
  pumpFor(0.1);
  EXPECT_EQ(first.calls, 0);
  EXPECT_EQ(second.calls, 1);
}

TEST_F(HttpClientTest, CancelAfterTheReplyLeftTheServerStillDropsIt) {
  server.route("/hello", replyWith(200, "hi"));
  Outcome outcome;
  HttpRequestId id = send(server.url("/hello"), outcome);
  // No frame runs, so the finished reply waits in the engine queue (or is about to).
  ASSERT_TRUE(waitUntil([&] { return server.repliesSent() == 1; }));
  waitUntil([] { return false; }, 0.1);
  // Returns true although the transfer is over: a request stays pending until its reply is handled
  // on the engine thread, and can be cancelled up to then.
  EXPECT_TRUE(client.cancel(id));
  pumpFor(0.2);
  EXPECT_EQ(outcome.calls, 0);
}

TEST_F(HttpClientTest, ReplyForAnOwnerThatIsGoneIsDropped) {
  server.route("/hello", replyWith(200, "hi"));
  auto owner = std::make_shared<int>(1);
  Outcome orphaned;
  HttpRequest* request = makeRequest(server.url("/hello"), orphaned);
  request->setOwner(owner);
  ASSERT_NE(client.send(request), 0u);
  // This drops the last strong reference. The request does not keep its owner alive, so the client
  // finds it gone when the reply comes in.
  owner.reset();
  // Waits on the pending count because no callback will come; a dropped reply must still take its
  // request off the list.
  ASSERT_TRUE(pumpUntil([&] { return client.getPendingCount() == 0; }));
  EXPECT_EQ(orphaned.calls, 0);
  EXPECT_EQ(logCount("reply dropped, its owner is gone"), 1u);

  // The counterpart: with an owner still alive, the same route delivers as usual, so the drop
  // above is due to the owner alone.
  auto living = std::make_shared<int>(2);
  Outcome kept;
  HttpRequest* second = makeRequest(server.url("/hello"), kept);
  second->setOwner(living);
  ASSERT_NE(client.send(second), 0u);
  ASSERT_TRUE(pumpUntil([&] { return kept.calls > 0; }));
  EXPECT_EQ(kept.code, 200);
}

TEST_F(HttpClientTest, DestroyingTheClientDropsRepliesInFlight) {
  HttpReply held = replyWith(200, "late");
  held.ending = HttpReply::Ending::Held;
  server.route("/held", held);
  // A client of its own, since the fixture's lives until the test is over and could not be
  // destroyed midway.
  auto own = std::make_unique<HttpClient>();
  Outcome outcome;
  HttpRequest* request = makeRequest(server.url("/held"), outcome);
  request->retain();
  ASSERT_NE(own->send(request), 0u);
  ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
  own.reset();
  // Read straight after the destruction, so the destructor must give up its reference before it
  // returns, even with the reply still held at the server.
  EXPECT_EQ(request->getReferenceCount(), 2u);  // pool + ours: the client let go
  server.releaseHeld();
  pumpFor(0.2);
  EXPECT_EQ(outcome.calls, 0);
  request->release();
}

TEST_F(HttpClientTest, UnusableRequestsAreRefusedWithOneLogLineEach) {
  server.route("/hello", replyWith(200, "hi"));
  Outcome outcome;
  struct Case {
    const char* name;
    std::string url;
    std::vector<std::string> headers;
    const char* logText;
  };
  // The URL rows each break one thing: the scheme, the host, the bracket, a blank or the port,
  // where 0 and 65536 lie just outside the valid 1 to 65535. The last row has a good URL and fails
  // on its header, whose CR LF would otherwise go out as a second header line.
  const Case cases[] = {
      {"ftp scheme", "ftp://127.0.0.1/file", {}, "must be an absolute http"},
      {"relative", "/rest/thing", {}, "must be an absolute http"},
      {"empty", "", {}, "must be an absolute http"},
      {"blank inside", server.url("/a b"), {}, "must be an absolute http"},
      {"no host", "http://:8080/x", {}, "must be an absolute http"},
      {"port 0", "http://127.0.0.1:0/x", {}, "must be an absolute http"},
      {"port 65536", "http://127.0.0.1:65536/x", {}, "must be an absolute http"},
      {"port with a letter", "http://127.0.0.1:80a/x", {}, "must be an absolute http"},
      {"unclosed IPv6 bracket", "http://[::1/x", {}, "must be an absolute http"},
      {"header injection", server.url("/hello"), {"X-A: 1\r\nX-B: 2"}, "holds CR or LF"},
  };
  // All rounds share one outcome, so a single check after the loop covers every refused request.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearLog();
    HttpRequest* request = makeRequest(c.url, outcome);
    request->setHeaders(c.headers);
    EXPECT_EQ(client.send(request), 0u);
    EXPECT_EQ(logCount(c.logText), 1u);
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(client.getPendingCount(), 0u);
  }
  clearLog();
  // Null is refused like an unusable request, with id 0 and a log line, and does not crash.
  EXPECT_EQ(client.send(nullptr), 0u);
  EXPECT_EQ(logCount("the request is null"), 1u);
  pumpFor(0.05);
  EXPECT_EQ(outcome.calls, 0);
  EXPECT_EQ(server.requestCount(), 0u);

  // The same client must still work after all the refusals.
  Outcome good = fetch(server.url("/hello"));
  EXPECT_EQ(good.code, 200);
}

TEST_F(HttpClientTest, CookiesAreKeptInMemoryOnlyOnceEnabled) {
  routeCookies(server, "session=abc123");

  fetch(server.url("/set"));
  // The cookie from the first "/set" was not kept, which is why "/set" is fetched again once
  // cookies are enabled.
  EXPECT_EQ(fetch(server.url("/get")).body, "none");  // off by default

  client.enableCookies();
  EXPECT_EQ(client.getCookieFilename(), "");
  fetch(server.url("/set"));
  EXPECT_EQ(fetch(server.url("/get")).body, "session=abc123");
}

TEST_F(HttpClientTest, CookieFileCarriesCookiesToAFreshClient) {
  test_support::TemporaryFolder folder("ddz-http-cookies");
  const std::string cookieFile = folder.file("cookies.txt");
  routeCookies(server, "session=fromfile");

  client.enableCookies(cookieFile);
  EXPECT_EQ(client.getCookieFilename(), cookieFile);
  fetch(server.url("/set"));
  // Reads the file anew on each poll. A file that does not exist yet reads as empty, so the search
  // fails and the wait goes on.
  auto fileHolds = [&](const std::string& text) {
    std::ifstream in(cookieFile);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return content.find(text) != std::string::npos;
  };
  // libcurl writes the jar when the transfer is cleaned up, just after the reply is queued.
  ASSERT_TRUE(waitUntil([&] { return fileHolds("fromfile"); }));

  // Starts with no cookies in memory, so the value the server gets back can only have come from
  // the file.
  HttpClient fresh;
  fresh.enableCookies(cookieFile);
  Outcome outcome;
  // Built by hand because send() and fetch() go through the fixture's client.
  HttpRequest* request = makeRequest(server.url("/get"), outcome);
  ASSERT_NE(fresh.send(request), 0u);
  ASSERT_TRUE(pumpUntil([&] { return outcome.calls > 0; }));
  EXPECT_EQ(outcome.body, "session=fromfile");
}

TEST_F(HttpClientTest, LogLinesNameMethodPathStatusAndLengthButNoBodyOrQuery) {
  // The reply contains the request body, so a log line that printed either body would show the
  // word searched for below.
  server.route("/echo", [](const HttpExchange& request) { return replyWith(200, "SECRET-REPLY:" + request.body); });
  clearLog();
  Outcome outcome = fetch(server.url("/echo?password=hunter2"), HttpRequest::Type::Post, "SECRET-BODY");
  ASSERT_EQ(outcome.code, 200);
  // "SECRET-REPLY:SECRET-BODY" is 13 + 11 = 24 bytes.
  EXPECT_EQ(logCount("http POST /echo: status 200, 24 bytes"), 1u);
  for (const std::string& line : logLines()) {
    EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
  }
}

TEST_F(HttpClientTest, TimeoutSettingsFallBackToDefaultsForNonPositiveValues) {
  EXPECT_FLOAT_EQ(client.getTimeoutForConnect(), 30.0f);
  EXPECT_FLOAT_EQ(client.getTimeoutForRead(), 60.0f);
  client.setTimeoutForConnect(2.5f);
  client.setTimeoutForRead(4.0f);
  EXPECT_FLOAT_EQ(client.getTimeoutForConnect(), 2.5f);
  EXPECT_FLOAT_EQ(client.getTimeoutForRead(), 4.0f);
  // Zero and negative values restore the defaults, not the last valid setting: the connect timeout
  // goes from 2.5 back to 30, the read timeout from 4 to 60.
  client.setTimeoutForConnect(0.0f);
  client.setTimeoutForRead(-1.0f);
  EXPECT_FLOAT_EQ(client.getTimeoutForConnect(), 30.0f);
  EXPECT_FLOAT_EQ(client.getTimeoutForRead(), 60.0f);
}

TEST_F(HttpClientTest, SharedInstanceIsMadeOnceAndCanBeDestroyed) {
  HttpClient* first = HttpClient::getInstance();
  EXPECT_EQ(HttpClient::getInstance(), first);
  HttpClient::destroyInstance();
  HttpClient* second = HttpClient::getInstance();
  // Not compared with `first`: the allocator may reuse the freed address, so equal pointers would
  // prove nothing.
  ASSERT_NE(second, nullptr);
  server.route("/hello", replyWith(200, "hi"));
  Outcome outcome;
  ASSERT_NE(second->send(makeRequest(server.url("/hello"), outcome)), 0u);
  ASSERT_TRUE(pumpUntil([&] { return outcome.calls > 0; }));
  EXPECT_EQ(outcome.client, second);
  // Leaves no shared client behind for the tests that run after this one.
  HttpClient::destroyInstance();
}

}  // namespace
