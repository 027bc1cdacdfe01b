// The director's HTTP requests against a local server: URL and body building, JSON result
// codes, withdrawing targets, refused URLs, what the log shows and cookies.
#include "zvk/ZVKDirector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/network/HttpClient.h"
#include "engine/network/HttpResponse.h"
#include "engine/scene/Node.h"
#include "support/FrameLoop.h"
#include "support/TestHttpServer.h"
#include "ZvkDirectorTestSupport.h"

namespace {

using test_support::HttpExchange;
using test_support::HttpReply;
using test_support::pumpUntil;
using zvk::HttpParams;
using zvk::ZVKDirector;

// What a JSON callback was told; the document only lives during the call, so it is described.
struct JsonResult {
  // Counted rather than flagged, so that a second call for the same request shows up.
  int calls = 0;
  int code = 0;
  std::string kind;  // "object", "array", "null" or "other"
  // Members of an object or elements of an array; other kinds leave it as it was.
  rapidjson::SizeType size = 0;
  std::string url;  // the member "url" of an object, when it is a text
};

// The callback keeps a reference to `result`, so the result must outlive the request. One result
// may be shared by several requests: the calls add up and the last one sets the code and the kind.
zvk::HttpJsonCallback recordInto(JsonResult& result) {
  return [&result](int code, rapidjson::Document& document) {
    ++result.calls;
    result.code = code;
    if (document.IsObject()) {
      result.kind = "object";
      result.size = document.MemberCount();
      // Both checks come before the access: RapidJSON's operator[] expects the member to exist,
      // and GetString expects a string.
      if (document.HasMember("url") && document["url"].IsString())
        result.url = document["url"].GetString();
    } else if (document.IsArray()) {
      result.kind = "array";
      result.size = document.Size();
    } else {
      result.kind = document.IsNull() ? "null" : "other";
    }
  };
}

// Tests look for this text in the log, so it has to match the form in which the director prints a
// target. For an object that is about to be destroyed, take the text while it is still alive.
std::string pointerText(const void* pointer) {
  char text[64];
  std::snprintf(text, sizeof text, "%p", pointer);
  return text;
}

HttpReply reply(int status, std::string body) {
  HttpReply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

// A 200 reply that the server keeps back until releaseHeld(), so a test can withdraw, destroy or
// reset something between the request's arrival and its answer.
HttpReply heldReply(std::string body) {
  HttpReply r = reply(200, std::move(body));
  r.ending = HttpReply::Ending::Held;
  return r;
}

// Runs the director against a local server whose address is its base URL, so tests can name plain
// paths. Replies are delivered while frames are pumped, which lets a test look at the pending
// counts between sending and pumping. Tests that need another base, or none, set it again
// themselves.
class ZVKDirectorHttpTest : public zvk::testing::DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    director().setBaseUrl(m_oServer.url(""));
  }

  // Waits for at least `calls` calls, not exactly that many; a test that must rule out a repeat
  // checks result.calls afterwards.
  bool pumpUntilCalled(const JsonResult& result, int calls = 1) {
    return pumpUntil([&] { return result.calls >= calls; });
  }

  test_support::TestHttpServer m_oServer;
};

// --- URLs and bodies --------------------------------------------------------------------------

TEST_F(ZVKDirectorHttpTest, TheZoneAddressLookupIsBaseUrlPathAndQueryInKeyOrder) {
  m_oServer.route("/rest/GameService/zone_address",
                  reply(200, R"({"url":"socket://10.0.0.2:9100"})"));
  // A plain local variable is enough as a target: the test needs nothing but a distinct address.
  int controller = 0;
  JsonResult result;
  ASSERT_TRUE(director().httpGetJson("/rest/GameService/zone_address",
                                     HttpParams{{"type", "socket"}, {"id", "7"}},
                                     recordInto(result), &controller));
  // Counts the requests of this target alone; without an argument, the count covers all targets.
  EXPECT_EQ(director().getPendingHttpCount(&controller), 1u);
  ASSERT_TRUE(pumpUntilCalled(result));

  const std::vector<HttpExchange> seen = m_oServer.exchanges();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  // The pairs were passed with "type" first and arrive sorted by key, so the query doesn't depend
  // on the order in which a caller lists them.
  EXPECT_EQ(seen[0].target, "/rest/GameService/zone_address?id=7&type=socket");
  EXPECT_EQ(result.code, 200);
  EXPECT_EQ(result.kind, "object");
  EXPECT_EQ(result.url, "socket://10.0.0.2:9100");
  // The target's entry went with the reply.
  EXPECT_EQ(director().getPendingHttpCount(&controller), 0u);
  EXPECT_EQ(director().getPendingHttpCount(), 0u);
}

TEST_F(ZVKDirectorHttpTest, KeysAndValuesArePercentEncoded) {
  m_oServer.route("/echo", reply(200, "{}"));
  JsonResult result;
  // Left raw, the '&' in the first value would start another pair and the '=' in the second key
  // would end that key early, so keys are encoded as well as values.
  director().httpGetJson("/echo", HttpParams{{"name", "a&b c"}, {"x=y", "1+1"}},
                         recordInto(result));
  ASSERT_TRUE(pumpUntilCalled(result));
  ASSERT_EQ(m_oServer.requestCount(), 1u);
  // '&' 26, ' ' 20, '=' 3D, '+' 2B: the query keeps two pairs.
  EXPECT_EQ(m_oServer.exchanges()[0].target, "/echo?name=a%26b%20c&x%3Dy=1%2B1");
}

TEST_F(ZVKDirectorHttpTest, PostAndPutSendTheEncodedFormAsBody) {
  m_oServer.route("/form", reply(200, "{}"));
  JsonResult posted, put;
  director().httpPostGetJson("/form", HttpParams{{"id", "7"}, {"nick", "a b"}}, recordInto(posted));
  director().httpPutGetJson("/form", HttpParams{{"id", "8"}}, recordInto(put));
  ASSERT_TRUE(pumpUntil([&] { return posted.calls == 1 && put.calls == 1; }));
  std::vector<HttpExchange> seen = m_oServer.exchanges();
  ASSERT_EQ(seen.size(), 2u);
  // Both requests are under way together and may arrive in either order. Sorting by method fixes
  // the positions: "POST" comes before "PUT" because 'O' is less than 'U'.
  std::sort(seen.begin(), seen.end(),
            [](const HttpExchange& a, const HttpExchange& b) { return a.method < b.method; });
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].target, "/form");  // no query: the pairs are the body
  EXPECT_EQ(seen[0].body, "id=7&nick=a%20b");
  EXPECT_EQ(seen[1].method, "PUT");
  EXPECT_EQ(seen[1].body, "id=8");
  EXPECT_EQ(posted.code, 200);
  EXPECT_EQ(put.code, 200);
}

TEST_F(ZVKDirectorHttpTest, AUrlWithASchemeIgnoresTheBaseForEveryMethod) {
  m_oServer.route("/abs", reply(200, "[]"));
  // A base that would fail: nothing listens there.
  director().setBaseUrl("http://127.0.0.1:" + std::to_string(test_support::closedPort()));
  JsonResult get, post, put;
  // The address already has a scheme, so it is used as it stands. Had the closed base been put to
  // use, the code would be a connection error and not 200.
  director().httpGetJson(m_oServer.url("/abs"), HttpParams{{"q", "1"}}, recordInto(get));
  director().httpPostGetJson(m_oServer.url("/abs"), recordInto(post));
  director().httpPutGetJson(m_oServer.url("/abs"), recordInto(put));
  ASSERT_TRUE(pumpUntil([&] { return get.calls + post.calls + put.calls == 3; }));
  EXPECT_EQ(get.code, 200);
  EXPECT_EQ(post.code, 200);
  EXPECT_EQ(put.code, 200);
  EXPECT_EQ(m_oServer.requestCount(), 3u);
}

TEST_F(ZVKDirectorHttpTest, RawFormsHandTheEngineResponseOver) {
  // 201 and a NUL inside the body: the raw forms pass on the status and the bytes without any JSON
  // handling.
  m_oServer.route("/raw", reply(201, std::string("a\0b", 3)));
  int calls = 0;
  long code = 0;
  std::vector<char> body;
  void* userData = nullptr;
  int owner = 0;
  director().httpGet(
      "/raw", HttpParams{},
      [&](engine::network::HttpClient*, engine::network::HttpResponse* response) {
        ++calls;
        code = response->getResponseCode();
        // Status, bytes and user data are all taken out during the call, so nothing is read from
        // the response after the callback has returned.
        body = response->getResponseData();
        userData = response->getHttpRequest()->getUserData();
      },
      &owner);
  ASSERT_TRUE(pumpUntil([&] { return calls == 1; }));
  EXPECT_EQ(code, 201);
  EXPECT_EQ(std::string(body.begin(), body.end()), std::string("a\0b", 3));
  EXPECT_EQ(userData, &owner);  // the target travels as the request's user data
}

// --- JSON result codes ------------------------------------------------------------------------

TEST_F(ZVKDirectorHttpTest, JsonRepliesGiveTheirResultCodes) {
  // One reply and what it must lead to. An empty `kind` leaves the document unchecked, as in the
  // rows where parsing fails; an empty `logged` asks for no line.
  struct Case {
    const char* path;
    int status;
    std::string body;
    int code;
    const char* kind;
    const char* logged;  // the line the reply must log, or ""
  };
  // An array or object gives the status 200 itself. Valid JSON of another kind gives 601, and text
  // that doesn't parse gives 600. A failing status wins over a good body: 404 with "{}" yields 404
  // and a null document.
  const std::vector<Case> cases = {
      {"/array", 200, "[1,2]", 200, "array", ""},
      {"/object", 200, R"({"a":1,"b":[2]})", 200, "object", ""},
      {"/number", 200, "5", 601, "other", "invalid json object"},
      {"/text", 200, R"("five")", 601, "other", "invalid json object"},
      {"/brace", 200, "{", 600, "", "json parse error"},
      {"/empty", 200, "", 600, "", "json parse error 1"},          // kParseErrorDocumentEmpty
      {"/trailing", 200, "[1] x", 600, "", "json parse error 2"},  // root not singular
      // A NUL byte ends the text for the parser; the bytes after it still make it no JSON.
      {"/nul", 200, std::string("[1]\0[2]", 7), 600, "", "json parse error 2"},
      {"/missing", 404, "{}", 404, "null", ""},
      {"/broken", 500, "[1]", 500, "null", ""},
  };
  for (const Case& c : cases) m_oServer.route(c.path, reply(c.status, c.body));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Emptied for each case, so that the counts below belong to this reply alone.
    clearLog();
    JsonResult result;
    director().httpGetJson(c.path, recordInto(result));
    ASSERT_TRUE(pumpUntilCalled(result));
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.code, c.code);
    if (*c.kind != '\0') {
      EXPECT_EQ(result.kind, c.kind);
    }
    if (*c.logged != '\0') {
      EXPECT_EQ(logCount(c.logged), 1u);
    }
    EXPECT_EQ(logCount("http status"), 0u);  // only the POST and PUT forms log the status
  }
}

TEST_F(ZVKDirectorHttpTest, PostAndPutLogAFailingStatus) {
  m_oServer.route("/gone", reply(410, ""));
  JsonResult posted;
  director().httpPostGetJson("/gone", recordInto(posted));
  ASSERT_TRUE(pumpUntilCalled(posted));
  // The body is empty, which would be a parse error (600) under status 200; the failing status is
  // reported instead.
  EXPECT_EQ(posted.code, 410);
  EXPECT_EQ(posted.kind, "null");
  EXPECT_EQ(logCount("http status 410"), 1u);
}

TEST_F(ZVKDirectorHttpTest, AFailedConnectionGivesTheEnginesCode) {
  director().setBaseUrl("http://127.0.0.1:" + std::to_string(test_support::closedPort()));
  JsonResult result;
  director().httpGetJson("/x", recordInto(result));
  ASSERT_TRUE(pumpUntilCalled(result));
  // There is no HTTP status without a connection, so the same argument carries the transport's
  // error number. Callers have to tell the two apart by value.
  EXPECT_EQ(result.code, 7);  // libcurl: could not connect
  EXPECT_EQ(result.kind, "null");
}

TEST_F(ZVKDirectorHttpTest, ARefusedUrlIsAnsweredOnTheNextFrame) {
  director().setBaseUrl("");
  JsonResult result;
  // False doesn't mean that the callback stays away: it still comes, one frame later. A caller
  // that cleans up on false must expect that call. Refused downloads differ, as they never call
  // back.
  EXPECT_FALSE(director().httpGetJson("/rest/GameService/zone_address", recordInto(result)));
  EXPECT_EQ(result.calls, 0);  // never from inside the call
  EXPECT_EQ(logCount("answered as a failed request"), 1u);
  // One frame is enough to deliver the failure.
  step();
  EXPECT_EQ(result.calls, 1);
  EXPECT_EQ(result.code, 3);  // libcurl's malformed URL
  EXPECT_EQ(director().getPendingHttpCount(), 0u);

  // A good request still works afterwards.
  m_oServer.route("/ok", reply(200, "[]"));
  JsonResult good;
  EXPECT_TRUE(director().httpGetJson(m_oServer.url("/ok"), recordInto(good)));
  ASSERT_TRUE(pumpUntilCalled(good));
  EXPECT_EQ(good.code, 200);
}

// --- withdrawing targets ----------------------------------------------------------------------

TEST_F(ZVKDirectorHttpTest, AReplyForAWithdrawnTargetIsDroppedForEveryForm) {
  m_oServer.route("/slow", heldReply("{}"));
  int jsonTarget = 0;
  int rawTarget = 0;
  JsonResult json;
  int rawCalls = 0;
  director().httpGetJson("/slow", recordInto(json), &jsonTarget);
  director().httpPost(
      "/slow", HttpParams{}, [&](auto*, auto*) { ++rawCalls; }, &rawTarget);
  // Both requests have reached the server before they are withdrawn, so this covers requests under
  // way and not ones still waiting to be sent.
  ASSERT_TRUE(test_support::waitUntil([&] { return m_oServer.heldCount() == 2; }));
  director().cancelHttpRequest(&jsonTarget);
  director().cancelHttpRequest(&rawTarget);
  // Withdrawing removes the entries at once, although the server hasn't answered either request
  // yet.
  EXPECT_EQ(director().getPendingHttpCount(), 0u);

  m_oServer.releaseHeld();
  // The replies still arrive; each one finds its target withdrawn, leaves one line in the log and
  // goes no further.
  ASSERT_TRUE(pumpUntil([&] { return logCount("invalid target") == 2; }));
  EXPECT_EQ(logCount("invalid target  " + pointerText(&jsonTarget)), 1u);
  EXPECT_EQ(logCount("invalid target  " + pointerText(&rawTarget)), 1u);
  // Further frames, so that a callback that came after the log line would be noticed.
  test_support::pumpFor(0.1);
  EXPECT_EQ(json.calls, 0);
  EXPECT_EQ(rawCalls, 0);
}

TEST_F(ZVKDirectorHttpTest, ATargetWithdrawnThenReusedGetsOnlyItsNewReply) {
  m_oServer.route("/old", heldReply(R"({"url":"old"})"));
  m_oServer.route("/new", reply(200, R"({"url":"new"})"));
  int target = 0;
  JsonResult result;
  director().httpGetJson("/old", recordInto(result), &target);
  ASSERT_TRUE(test_support::waitUntil([&] { return m_oServer.heldCount() == 1; }));
  director().cancelHttpRequest(&target);
  // The same address as the withdrawn request. Matching replies by address alone would let the old
  // one through, so requests have to be told apart individually.
  director().httpGetJson("/new", recordInto(result), &target);
  ASSERT_TRUE(pumpUntilCalled(result));
  EXPECT_EQ(result.url, "new");

  // The old reply is let go after the new one was delivered, when the address has been used again;
  // it must neither add a call nor change the URL.
  m_oServer.releaseHeld();
  ASSERT_TRUE(pumpUntil([&] { return logCount("invalid target") == 1; }));
  EXPECT_EQ(result.calls, 1);
  EXPECT_EQ(result.url, "new");
}

TEST_F(ZVKDirectorHttpTest, AComponentWithdrawsItsRequestsWhenDestroyed) {
  m_oServer.route("/slow", heldReply("{}"));
  ZVKComponent* controller = ZVKComponent::createObject();
  JsonResult result;
  director().httpGetJson("/slow", recordInto(result), controller);
  EXPECT_EQ(director().getPendingHttpCount(controller), 1u);
  // Taken while the object is alive; after release() the text is all that is needed to find its
  // log line.
  const std::string address = pointerText(controller);
  controller->release();  // destroyed before its reply
  EXPECT_EQ(director().getPendingHttpCount(), 0u);

  ASSERT_TRUE(test_support::waitUntil([&] { return m_oServer.heldCount() == 1; }));
  m_oServer.releaseHeld();
  ASSERT_TRUE(pumpUntil([&] { return logCount("invalid target  " + address) == 1; }));
  EXPECT_EQ(result.calls, 0);
}

// A target of kind `Base` that reports its destruction.
template <typename Base>
class Probe : public Base {
 public:
  explicit Probe(bool* gone) : m_pGone(gone) {}
  // Runs before the destructor of `Base`, so the flag is set before the base part cleans up. The
  // flag has to outlive the probe.
  ~Probe() override { *m_pGone = true; }

 private:
  bool* m_pGone;
};

// A controller whose component part does not start at its own address.
class SideBase {
 public:
  virtual ~SideBase() = default;
  // Data in the first base, so that it takes up room of its own ahead of the second.
  int m_iSide = 0;
};
// The order of the bases matters: with SideBase first, the controller part sits behind it. The
// address a caller passes as target then differs from the one the component part knows as its own,
// and withdrawal must still find the request.
class SideMix : public SideBase, public zvk::ZVKController {};

using ProbeNode = Probe<engine::Node>;
using ProbeRef = Probe<engine::Ref>;
using SideController = Probe<SideMix>;

TEST_F(ZVKDirectorHttpTest, AReplyNeverReachesADestroyedTargetOfAnyKind) {
  m_oServer.route("/slow", heldReply("{}"));
  bool nodeGone = false, refGone = false, controllerGone = false;
  auto* node = new ProbeNode(&nodeGone);
  auto* ref = new ProbeRef(&refGone);
  auto* controller = new SideController(&controllerGone);
  // Guards the premise of the test: if both addresses were equal, the controller case would prove
  // nothing about shifted base classes.
  ASSERT_NE(static_cast<void*>(controller),
            static_cast<void*>(static_cast<ZVKComponent*>(controller)));
  JsonResult toNode, toRef, toController;
  director().httpGetJson("/slow", recordInto(toNode), node);
  director().httpGetJson("/slow", recordInto(toRef), ref);
  director().httpGetJson("/slow", recordInto(toController), controller);
  EXPECT_EQ(director().getPendingHttpCount(controller), 1u);
  // For the controller this is the start of the whole object, so the log must name the address
  // that the caller passed and not that of its component part.
  const std::string addresses[] = {pointerText(node), pointerText(ref), pointerText(controller)};

  // Every holder lets go before the replies come.
  node->release();
  ref->release();
  controller->release();
  EXPECT_TRUE(controllerGone);  // a component goes at once and withdraws its request
  // The node and the plain reference-counted object don't withdraw anything when they go. Their
  // entries stay until the replies arrive and are dropped there.
  EXPECT_EQ(director().getPendingHttpCount(), 2u);

  ASSERT_TRUE(test_support::waitUntil([&] { return m_oServer.heldCount() == 3; }));
  m_oServer.releaseHeld();
  ASSERT_TRUE(pumpUntil([&] { return logCount("invalid target") == 3; }));
  for (const std::string& address : addresses)
    EXPECT_EQ(logCount("invalid target  " + address), 1u) << address;
  EXPECT_EQ(toNode.calls, 0);
  EXPECT_EQ(toRef.calls, 0);
  EXPECT_EQ(toController.calls, 0);
  EXPECT_TRUE(nodeGone);
  EXPECT_TRUE(refGone);
}

TEST_F(ZVKDirectorHttpTest, ATargetLetGoIsFreedAtOnceAndItsRepliesDropped) {
  m_oServer.route("/slow", heldReply("{}"));
  bool nodeGone = false, refGone = false;
  auto* node = new ProbeNode(&nodeGone);
  auto* ref = new ProbeRef(&refGone);
  JsonResult toNode;
  int rawCalls = 0;
  director().httpGetJson("/slow", recordInto(toNode), node);
  // `ref` gets two requests, one raw and one JSON, which is why its address must appear twice in
  // the log further down while the node's appears once.
  director().httpPost(
      "/slow", HttpParams{}, [&](auto*, auto*) { ++rawCalls; }, ref);
  director().httpGetJson("/slow", recordInto(toNode), ref);
  // Watched, not held: the callers' references are the only ones.
  EXPECT_EQ(node->getReferenceCount(), 1u);
  EXPECT_EQ(ref->getReferenceCount(), 1u);
  const std::string nodeAddress = pointerText(node);
  const std::string refAddress = pointerText(ref);

  // Each release drops the last reference while replies are still held, so waiting requests must
  // not keep a target alive.
  node->release();
  ref->release();
  EXPECT_TRUE(nodeGone);  // while their requests still wait
  EXPECT_TRUE(refGone);

  ASSERT_TRUE(test_support::waitUntil([&] { return m_oServer.heldCount() == 3; }));
  m_oServer.releaseHeld();
  ASSERT_TRUE(pumpUntil([&] { return logCount("invalid target") == 3; }));
  EXPECT_EQ(logCount("invalid target  " + nodeAddress), 1u);
  EXPECT_EQ(logCount("invalid target  " + refAddress), 2u);
  EXPECT_EQ(toNode.calls, 0);
  EXPECT_EQ(rawCalls, 0);
  // Entries of freed targets don't pile up: the dropped replies took them along.
  EXPECT_EQ(director().getPendingHttpCount(), 0u);
}

TEST_F(ZVKDirectorHttpTest, ATargetItsCallbackLetsGoLivesUntilTheCallbackReturns) {
  m_oServer.route("/a", reply(200, "[1]"));
  bool gone = false;
  auto* node = new ProbeNode(&gone);
  // Starts as true, so the check below passes only if the callback really stored false.
  bool goneInside = true;
  int calls = 0;
  director().httpGetJson(
      "/a",
      [&](int, rapidjson::Document&) {
        ++calls;
        // This gives up the one reference the test has, yet the node must survive until the
        // callback returns. Something outside the test therefore has to hold it during the call,
        // which a target that is merely watched while waiting would lack.
        node->release();  // the caller's last reference
        goneInside = gone;
      },
      node);
  ASSERT_TRUE(pumpUntil([&] { return calls == 1; }));
  EXPECT_FALSE(goneInside);
  EXPECT_TRUE(gone);  // once the callback returned
}

TEST_F(ZVKDirectorHttpTest, ALiveTargetGetsItsReplyAndIsLetGoOnceAnsweredWithdrawnOrReset) {
  m_oServer.route("/a", reply(200, "[1]"));
  m_oServer.route("/slow", heldReply("{}"));
  bool gone = false;
  auto* node = new ProbeNode(&gone);
  // The count is now two, so the release after the request leaves one and the target stays alive
  // for its reply.
  node->retain();  // the caller's second holder, let go at the end
  JsonResult answered, withdrawn, dropped;
  director().httpGetJson("/a", recordInto(answered), node);
  node->release();  // one holder of the caller's left: the node is alive and answered
  ASSERT_TRUE(pumpUntilCalled(answered));
  EXPECT_EQ(answered.code, 200);
  // Back to the caller's one reference: whatever held the node during the callback has been given
  // back.
  EXPECT_EQ(node->getReferenceCount(), 1u);

  director().httpGetJson("/slow", recordInto(withdrawn), node);
  // The next two checks ask the same of the other ways a request can end, withdrawal and reset:
  // neither may leave an extra reference or take one away.
  director().cancelHttpRequest(node);
  EXPECT_EQ(node->getReferenceCount(), 1u);
  director().httpGetJson("/slow", recordInto(dropped), node);
  ZVKDirector::reset();
  EXPECT_EQ(node->getReferenceCount(), 1u);
  // The last reference, given up before the held replies are let go. They then come in for a node
  // that no longer exists and must not reach either callback.
  node->release();
  EXPECT_TRUE(gone);
  m_oServer.releaseHeld();
  test_support::pumpFor(0.2);
  EXPECT_EQ(withdrawn.calls, 0);
  EXPECT_EQ(dropped.calls, 0);
}

TEST_F(ZVKDirectorHttpTest, CancellingTouchesOnlyItsOwnTarget) {
  m_oServer.route("/a", reply(200, "[1]"));
  int mine = 0;
  int other = 0;
  JsonResult kept, withNull;
  director().httpGetJson("/a", recordInto(kept), &other);
  director().httpGetJson("/a", recordInto(withNull));
  // Nothing was ever sent for `mine`, so withdrawing it has to be harmless.
  director().cancelHttpRequest(&mine);
  // Null isn't a wildcard: the request sent without a target must stay pending, which the count of
  // 2 confirms.
  director().cancelHttpRequest(nullptr);
  EXPECT_EQ(director().getPendingHttpCount(), 2u);
  ASSERT_TRUE(pumpUntil([&] { return kept.calls == 1 && withNull.calls == 1; }));
  EXPECT_EQ(kept.code, 200);
  EXPECT_EQ(withNull.code, 200);
  EXPECT_EQ(logCount("invalid target"), 0u);
}

TEST_F(ZVKDirectorHttpTest, ResetDropsEveryPendingReply) {
  m_oServer.route("/slow", heldReply("{}"));
  JsonResult result;
  // Sent without a target, so no cancelHttpRequest call could single it out; reset() has to drop
  // it by itself.
  director().httpGetJson("/slow", recordInto(result));
  ASSERT_TRUE(test_support::waitUntil([&] { return m_oServer.heldCount() == 1; }));
  ZVKDirector::reset();
  EXPECT_EQ(director().getPendingHttpCount(), 0u);
  // Reset clears the base URL too, so relative paths need setBaseUrl() again afterwards.
  EXPECT_EQ(director().getBaseUrl(), "");
  m_oServer.releaseHeld();
  // The reply is let go after the reset; these frames give it time to arrive and be ignored.
  test_support::pumpFor(0.3);
  EXPECT_EQ(result.calls, 0);
}

// --- what the log shows -----------------------------------------------------------------------

TEST_F(ZVKDirectorHttpTest, TheLogShowsMethodPathStatusAndLengthButNoContent) {
  m_oServer.route("/login", reply(200, R"({"token":"SECRET-BODY"})"));
  JsonResult got, posted;
  director().httpGetJson("/login", HttpParams{{"password", "SECRET-QUERY"}}, recordInto(got));
  director().httpPostGetJson("/login", HttpParams{{"password", "SECRET-FORM"}}, recordInto(posted));
  ASSERT_TRUE(pumpUntil([&] { return got.calls == 1 && posted.calls == 1; }));
  // The reply body, the query and the form each contain this word, so one search covers all three
  // places.
  EXPECT_EQ(logCount("SECRET"), 0u);
  // {"token":"SECRET-BODY"} is 23 bytes.
  EXPECT_EQ(logCount("httpresponse GET /login: status 200, 23 bytes"), 1u);
  EXPECT_EQ(logCount("httpresponse POST /login: status 200, 23 bytes"), 1u);
  // "password=SECRET-FORM": 8 + 1 + 11 bytes, nothing to encode ('-' is unreserved).
  EXPECT_EQ(logCount("form: 20 bytes"), 1u);
}

// --- cookies ----------------------------------------------------------------------------------

TEST_F(ZVKDirectorHttpTest, CookiesAreKeptInMemoryByDefault) {
  HttpReply setCookie = reply(200, "{}");
  setCookie.headers.push_back({"Set-Cookie", "sid=abc; Path=/"});
  m_oServer.route("/set", setCookie);
  m_oServer.route("/check", reply(200, "{}"));
  EXPECT_EQ(director().getCookieFile(), "");
  EXPECT_EQ(engine::network::HttpClient::getInstance()->getCookieFilename(), "");

  JsonResult first, second;
  director().httpGetJson("/set", recordInto(first));
  // The first reply has to be in before the second request goes out; otherwise there would be no
  // cookie to send yet.
  ASSERT_TRUE(pumpUntilCalled(first));
  director().httpGetJson("/check", recordInto(second));
  ASSERT_TRUE(pumpUntilCalled(second));
  const std::vector<HttpExchange> seen = m_oServer.exchanges();
  ASSERT_EQ(seen.size(), 2u);
  // Checked with ASSERT because at() throws when the header is missing. Header names are looked up
  // in lower case.
  ASSERT_EQ(seen[1].headers.count("cookie"), 1u);
  // Only the name and value go back. "Path=/" stays with the client and makes the cookie valid for
  // "/check" as well.
  EXPECT_EQ(seen[1].headers.at("cookie"), "sid=abc");
}

TEST_F(ZVKDirectorHttpTest, ACookieFileIsHandedToTheClient) {
  const std::string file = writablePath() + "cookies.txt";
  director().setCookieFile(file);
  EXPECT_EQ(director().getCookieFile(), file);
  EXPECT_EQ(engine::network::HttpClient::getInstance()->getCookieFilename(), file);
  // The HTTP client is a shared instance, so a file name left in it would carry over into whatever
  // uses the client next; reset() has to clear it there too.
  ZVKDirector::reset();
  EXPECT_EQ(engine::network::HttpClient::getInstance()->getCookieFilename(), "");
}

}  // namespace
