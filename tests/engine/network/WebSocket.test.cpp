// The WebSocket client against the local test servers: the delegate hears open, messages (text
// and binary, NUL bytes kept), errors and close on the engine thread in the promised order; the
// ready state follows; refused, timed-out and rejected connections, dropped connections and
// oversized messages end with an error and a close; refusals; destruction inside a callback;
// and no message content in the log.
#include "engine/network/WebSocket.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/EngineTest.h"
#include "support/FrameLoop.h"
#include "support/TestHttpServer.h"
#include "support/TestWebSocketServer.h"

namespace {

using engine::network::WebSocket;
using engine::network::WebSocketSettings;
using test_support::HttpReply;
using test_support::pumpFor;
using test_support::pumpUntil;
using test_support::TestWebSocketServer;

// Writes every call as one line: "open", "text:<bytes>", "binary:<bytes>", "error:<kind>",
// "close", and notes the state seen inside each call.
class RecordingDelegate : public WebSocket::Delegate {
 public:
  void onOpen(WebSocket* ws) override { note(ws, "open"); }
  void onMessage(WebSocket* ws, const WebSocket::Data& data) override {
    // Building the string from pointer and length keeps embedded NUL bytes; a plain C-string
    // conversion would stop at the first one.
    note(ws, std::string(data.isBinary ? "binary:" : "text:") + std::string(data.bytes, data.length));
  }
  void onClose(WebSocket* ws) override { note(ws, "close"); }
  void onError(WebSocket* ws, WebSocket::ErrorCode error) override {
    // Every code other than TimedOut and ConnectionFailure is folded into "unknown", so a test
    // that expects "error:unknown" proves only that the error was neither of those two.
    const char* kind = error == WebSocket::ErrorCode::TimedOut            ? "timeout"
                       : error == WebSocket::ErrorCode::ConnectionFailure ? "connection"
                                                                          : "unknown";
    note(ws, std::string("error:") + kind);
  }

  [[nodiscard]] bool has(const std::string& event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }

  std::vector<std::string> events;
  std::vector<WebSocket::State> states;
  bool onEngineThread = true;
  // Set this to the socket under test before calling init. Left null, the first callback from a
  // real socket turns sameSocket false.
  WebSocket* expected = nullptr;
  bool sameSocket = true;
  // Taken at construction, so the recorder must be built on the same thread that later pumps the
  // frames.
  std::thread::id engineThread = std::this_thread::get_id();

 private:
  // Adds one entry to both lists, so states[i] is the ready state the delegate saw during
  // events[i]. The two flags are sticky: one call from a wrong thread or socket leaves them false
  // for the rest of the recording.
  void note(WebSocket* ws, std::string event) {
    onEngineThread = onEngineThread && std::this_thread::get_id() == engineThread;
    sameSocket = sameSocket && ws == expected;
    states.push_back(ws->getReadyState());
    events.push_back(std::move(event));
  }
};

// Fields are destroyed in reverse order, so the socket goes first, then the delegate it calls,
// then the server it talks to. Reordering them could leave a live socket holding a dead delegate
// during teardown.
class WebSocketTest : public engine::testing::EngineTest {
 protected:
  // A true result means only that the attempt has started. Its outcome, even a refused connection,
  // reaches the delegate later, while frames are pumped.
  bool connect(const std::string& url, const WebSocketSettings& settings = WebSocketSettings{}) {
    delegate.expected = &ws;
    return ws.init(delegate, url, settings);
  }
  // Matches a whole recorded line at any position, so an event heard earlier also satisfies it. It
  // cannot be used to wait for a second occurrence of the same event.
  bool waitFor(const std::string& event) { return pumpUntil([&] { return delegate.has(event); }); }

  TestWebSocketServer server;
  RecordingDelegate delegate;
  WebSocket ws;
};

TEST_F(WebSocketTest, TextAndBinaryEchoThenClientCloseInOrder) {
  EXPECT_EQ(ws.getReadyState(), WebSocket::State::Closed);  // not started
  ASSERT_TRUE(connect(server.url("/chat?room=7")));
  // No frame has run since init, so no open can have been delivered yet, however fast the server
  // answered.
  EXPECT_EQ(ws.getReadyState(), WebSocket::State::Connecting);
  EXPECT_EQ(ws.getUrl(), server.url("/chat?room=7"));
  ASSERT_TRUE(waitFor("open"));
  EXPECT_EQ(ws.getReadyState(), WebSocket::State::Open);

  // NUL bytes at the start and in the middle, and 0xff, which is never valid in UTF-8, would
  // expose C-string handling or text treatment of the payload.
  const unsigned char binary[] = {0x00, 0xff, 0x00, 0x41};
  EXPECT_TRUE(ws.send("hello"));
  EXPECT_TRUE(ws.send(binary, sizeof binary));
  // Three events are the open and the two echoes. Waiting for them before close() keeps the
  // closing handshake from racing the echoes.
  ASSERT_TRUE(pumpUntil([&] { return delegate.events.size() == 3; }));
  ws.close();
  // close() only begins the ending: the state is Closing at once and becomes Closed by the time
  // onClose is heard.
  EXPECT_EQ(ws.getReadyState(), WebSocket::State::Closing);
  ASSERT_TRUE(waitFor("close"));

  // The explicit length is 7 characters of "binary:" plus 4 payload bytes; without it the string
  // would end at the first NUL. The final \0A is a NUL followed by the letter A (0x41), since A is
  // not an octal digit.
  const std::vector<std::string> expected = {"open", "text:hello", std::string("binary:\0\xff\0A", 11), "close"};
  EXPECT_EQ(delegate.events, expected);
  // The last entry is Closed, not Closing: the state must change before onClose is called, so a
  // delegate that reads it there sees the final value.
  const std::vector<WebSocket::State> states = {WebSocket::State::Open, WebSocket::State::Open,
                                                WebSocket::State::Open, WebSocket::State::Closed};
  EXPECT_EQ(delegate.states, states);
  EXPECT_EQ(ws.getReadyState(), WebSocket::State::Closed);
  EXPECT_TRUE(delegate.onEngineThread);
  EXPECT_TRUE(delegate.sameSocket);

  EXPECT_EQ(server.handshakeTargets(), std::vector<std::string>{"/chat?room=7"});
  auto received = server.received();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_FALSE(received[0].binary);
  EXPECT_EQ(received[0].bytes, "hello");
  EXPECT_TRUE(received[1].binary);
  EXPECT_EQ(received[1].bytes, std::string(reinterpret_cast<const char*>(binary), sizeof binary));
  // The server may count the close a little after the client hears its own onClose, so this polls
  // instead of checking once.
  ASSERT_TRUE(pumpUntil([&] { return server.closedByClient() == 1; }));
}

TEST_F(WebSocketTest, BinaryMessageFromTheServerKeepsItsNulByte) {
  ASSERT_TRUE(connect(server.url()));
  ASSERT_TRUE(waitFor("open"));
  ASSERT_TRUE(ws.send("server:binary-nul"));
  // Length 10 is 7 for "binary:" plus the three bytes a, NUL, b.
  ASSERT_TRUE(waitFor(std::string("binary:a\0b", 10)));
}

TEST_F(WebSocketTest, MessagesSentBeforeCloseAreDeliveredFirst) {
  ASSERT_TRUE(connect(server.url()));
  ASSERT_TRUE(waitFor("open"));
  ASSERT_TRUE(ws.send("one"));
  ASSERT_TRUE(ws.send("two"));
  // No frame runs between the sends and the close, so both messages may still be waiting to go
  // out. Closing must flush them rather than drop them.
  ws.close();
  ASSERT_TRUE(waitFor("close"));
  auto received = server.received();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].bytes, "one");
  EXPECT_EQ(received[1].bytes, "two");
}

TEST_F(WebSocketTest, EndingsEachFinishWithOneClose) {
  const struct {
    const char* name;
    const char* command;  // sent once open
    std::vector<std::string> tail;  // the events after "open"
  } cases[] = {
      {"server closes", "server:close", {"close"}},
      {"server drops the connection", "server:drop", {"error:connection", "close"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own recorder and socket, so events cannot leak between cases. The
    // recorder is declared first and therefore outlives the socket that calls it.
    RecordingDelegate recorder;
    WebSocket socket;
    recorder.expected = &socket;
    ASSERT_TRUE(socket.init(recorder, server.url()));
    ASSERT_TRUE(pumpUntil([&] { return recorder.has("open"); }));
    ASSERT_TRUE(socket.send(c.command));
    ASSERT_TRUE(pumpUntil([&] { return recorder.has("close"); }));
    std::vector<std::string> expected = {"open"};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    // The extra frames give a second close or a late error the chance to arrive, which the exact
    // comparison below would then catch.
    pumpFor(0.05);
    EXPECT_EQ(recorder.events, expected);
    EXPECT_EQ(socket.getReadyState(), WebSocket::State::Closed);
    EXPECT_FALSE(socket.send("late"));
  }
}

TEST_F(WebSocketTest, ConnectionsThatNeverOpenEndWithErrorThenClose) {
  test_support::TestHttpServer http;
  HttpReply silent;
  silent.ending = HttpReply::Ending::Silent;
  http.route("/silent", silent);
  HttpReply forbidden;
  forbidden.status = 403;
  forbidden.body = "no";
  http.route("/forbidden", forbidden);
  const std::string httpBase = "ws://127.0.0.1:" + std::to_string(http.port());

  WebSocketSettings quick;
  // Keeps the silent case short. The other two cases run with the same limit and are expected to
  // fail on their own first, as a connection error and not a timeout.
  quick.connectTimeoutSeconds = 0.3f;
  const struct {
    const char* name;
    std::string url;
    const char* error;
  } cases[] = {
      {"refused", "ws://127.0.0.1:" + std::to_string(test_support::closedPort()) + "/", "error:connection"},
      {"handshake never answered", httpBase + "/silent", "error:timeout"},
      {"handshake rejected with 403", httpBase + "/forbidden", "error:connection"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDelegate recorder;
    WebSocket socket;
    recorder.expected = &socket;
    ASSERT_TRUE(socket.init(recorder, c.url, quick));
    ASSERT_TRUE(pumpUntil([&] { return recorder.has("close"); }));
    // Comparing the whole list also shows that no open was reported before the error.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{c.error, "close"}));
    EXPECT_TRUE(recorder.onEngineThread);
  }
}

TEST_F(WebSocketTest, MessageOverTheLimitEndsTheConnection) {
  WebSocketSettings small;
  // The limit is tested on what the client receives: send still accepts the nine bytes, and it is
  // their echo that ends the connection.
  small.maxMessageBytes = 8;
  ASSERT_TRUE(connect(server.url(), small));
  ASSERT_TRUE(waitFor("open"));
  ASSERT_TRUE(ws.send("12345678"));   // 8 bytes: echoed back within the limit
  ASSERT_TRUE(waitFor("text:12345678"));
  ASSERT_TRUE(ws.send("123456789"));  // 9 bytes: the echo is one byte too many
  ASSERT_TRUE(waitFor("close"));
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"open", "text:12345678", "error:unknown", "close"}));
}

TEST_F(WebSocketTest, CloseWhileConnectingEndsWithCloseOnly) {
  test_support::TestHttpServer http;
  HttpReply silent;
  silent.ending = HttpReply::Ending::Silent;
  http.route("/silent", silent);
  ASSERT_TRUE(connect("ws://127.0.0.1:" + std::to_string(http.port()) + "/silent"));
  ASSERT_TRUE(test_support::waitUntil([&] { return http.requestCount() == 1; }));  // mid-handshake
  ws.close();
  EXPECT_EQ(ws.getReadyState(), WebSocket::State::Closing);
  ASSERT_TRUE(waitFor("close"));
  // Giving up by choice is not a failure, so neither an error nor an open comes before the close.
  EXPECT_EQ(delegate.events, std::vector<std::string>{"close"});
}

TEST_F(WebSocketTest, CloseBeforeTheOpenIsDeliveredSuppressesTheOpen) {
  ASSERT_TRUE(connect(server.url()));
  // The handshake is done on the server's side; the open is queued or about to be, unheard.
  ASSERT_TRUE(test_support::waitUntil([&] { return server.handshakeTargets().size() == 1; }));
  // The condition is never true, so this is a plain pause of 0.05 seconds that lets the open get
  // queued on the client's side; the result is ignored on purpose. Pumping frames here instead
  // would deliver the open and defeat the test.
  test_support::waitUntil([] { return false; }, 0.05);
  ws.close();
  ASSERT_TRUE(waitFor("close"));
  // A suppressed open must stay suppressed, so further frames run after the close to let a late
  // one show itself.
  pumpFor(0.05);
  EXPECT_EQ(delegate.events, std::vector<std::string>{"close"});
}

TEST_F(WebSocketTest, UnusableCallsAreRefusedWithOneLogLine) {
  const struct {
    const char* name;
    std::string url;
  } cases[] = {
      {"http scheme", "http://127.0.0.1:1/"},
      {"tls scheme", "wss://127.0.0.1:1/"},
      {"no host", "ws:///path"},
      {"not a url", "chat server"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case with an empty log, so the counts below belong to this URL alone.
    clearLog();
    WebSocket socket;
    RecordingDelegate recorder;
    EXPECT_FALSE(socket.init(recorder, c.url));
    EXPECT_EQ(logCount("must be a ws:// URL"), 1u);
    // Together with the count above, this shows that the refusal writes its one message and no
    // other line.
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(socket.getReadyState(), WebSocket::State::Closed);
    // The refusal is reported by the return value alone; even after frames have run, no error or
    // close may reach the delegate.
    pumpFor(0.02);
    EXPECT_TRUE(recorder.events.empty());
  }

  clearLog();
  ASSERT_TRUE(connect(server.url()));
  EXPECT_FALSE(ws.send("too early"));  // still connecting
  EXPECT_EQ(logCount("send refused: the connection is not open"), 1u);
  RecordingDelegate other;
  // The refused second init must not disturb the running connection: the first delegate still gets
  // its open and echo below, and the other one hears nothing.
  EXPECT_FALSE(ws.init(other, server.url()));
  EXPECT_EQ(logCount("already started"), 1u);
  ASSERT_TRUE(waitFor("open"));
  EXPECT_TRUE(ws.send("now"));
  ASSERT_TRUE(waitFor("text:now"));
  // A single message on the server shows that "too early" was dropped when refused, not kept back
  // and sent after the open.
  EXPECT_TRUE(server.received().size() == 1 && server.received()[0].bytes == "now");
  EXPECT_TRUE(other.events.empty());
}

// Destroys its socket from inside the first callback it gets.
class DestroyingDelegate : public WebSocket::Delegate {
 public:
  void onOpen(WebSocket*) override { record("open"); }
  void onMessage(WebSocket*, const WebSocket::Data&) override { record("message"); }
  void onClose(WebSocket*) override { record("close"); }
  void onError(WebSocket*, WebSocket::ErrorCode) override { record("error"); }
  std::unique_ptr<WebSocket> socket;
  std::vector<std::string> events;

 private:
  // The event is stored before the reset. The delegate outlives the socket it owns, so its list
  // can still be read afterwards.
  void record(const char* event) {
    events.emplace_back(event);
    // This destroys the socket whose callback is still on the stack, so the code that made the
    // call must not touch the socket's members once it returns. Any further callback would add a
    // second entry to the list.
    socket.reset();
  }
};

TEST_F(WebSocketTest, DelegateMayDestroyTheSocketInsideACallback) {
  DestroyingDelegate onOpen;
  onOpen.socket = std::make_unique<WebSocket>();
  ASSERT_TRUE(onOpen.socket->init(onOpen, server.url()));
  ASSERT_TRUE(pumpUntil([&] { return !onOpen.events.empty(); }));
  pumpFor(0.1);
  EXPECT_EQ(onOpen.events, std::vector<std::string>{"open"});

  // An error followed by a close: destroying in onError leaves the close undelivered.
  DestroyingDelegate onError;
  onError.socket = std::make_unique<WebSocket>();
  ASSERT_TRUE(onError.socket->init(onError, "ws://127.0.0.1:" + std::to_string(test_support::closedPort()) + "/"));
  ASSERT_TRUE(pumpUntil([&] { return !onError.events.empty(); }));
  pumpFor(0.1);
  EXPECT_EQ(onError.events, std::vector<std::string>{"error"});
}

TEST_F(WebSocketTest, DestroyedSocketCallsItsDelegateNoMore) {
  auto socket = std::make_unique<WebSocket>();
  RecordingDelegate recorder;
  recorder.expected = socket.get();
  ASSERT_TRUE(socket->init(recorder, server.url()));
  ASSERT_TRUE(pumpUntil([&] { return recorder.has("open"); }));
  ASSERT_TRUE(socket->send("echo me"));
  // Waits on the server's side without pumping frames. Otherwise the echo could be delivered
  // before the reset, and the list would hold more than the open.
  ASSERT_TRUE(test_support::waitUntil([&] { return server.received().size() == 1; }));
  socket.reset();  // the echo may be queued for the engine thread by now
  pumpFor(0.1);
  EXPECT_EQ(recorder.events, std::vector<std::string>{"open"});
}

TEST_F(WebSocketTest, LogLinesCarryNoMessageContentOrQuery) {
  clearLog();
  // The query holds a marker that the loop below searches for, while the expected log lines name
  // only the path /feed.
  ASSERT_TRUE(connect(server.url("/feed?token=hunter2")));
  ASSERT_TRUE(waitFor("open"));
  ASSERT_TRUE(ws.send("SECRET-FRAME"));
  ASSERT_TRUE(waitFor("text:SECRET-FRAME"));
  // Closing before the log is scanned brings the lines written at the end of the connection into
  // the search too.
  ws.close();
  ASSERT_TRUE(waitFor("close"));
  EXPECT_EQ(logCount("websocket /feed: open"), 1u);
  EXPECT_EQ(logCount("websocket /feed: closed"), 1u);
  for (const std::string& line : logLines()) {
    EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
  }
}

}  // namespace
