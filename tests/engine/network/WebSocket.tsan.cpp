// The WebSocket client's hand-off between its I/O thread and the engine thread under load, for
// the thread sanitizer: a stream of messages both ways in order, and clients destroyed while
// echoes are underway.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/network/WebSocket.h"
#include "engine/testing/EngineTest.h"
#include "support/FrameLoop.h"
#include "support/TestWebSocketServer.h"

namespace {

using engine::network::WebSocket;

// Collects what a WebSocket reports while messages stream both ways or the socket is destroyed
// midway. The fields are plain and unlocked because the callbacks and the test's own reads belong
// on one thread; a callback made from another thread would be a data race for the sanitizer to
// report.
class Collector : public WebSocket::Delegate {
 public:
  void onOpen(WebSocket*) override { opened = true; }
  void onMessage(WebSocket*, const WebSocket::Data& data) override {
    onEngineThread = onEngineThread && std::this_thread::get_id() == engineThread;
    // The prefix records the frame type, so comparing the lists catches a message that changed
    // type as well as one out of order.
    messages.emplace_back(std::string(data.isBinary ? "b:" : "t:") + std::string(data.bytes, data.length));
  }
  void onClose(WebSocket*) override { closed = true; }
  void onError(WebSocket*, WebSocket::ErrorCode) override { errored = true; }

  bool opened = false;
  bool closed = false;
  bool errored = false;
  bool onEngineThread = true;
  std::thread::id engineThread = std::this_thread::get_id();
  std::vector<std::string> messages;
};

class WebSocketThreadsTest : public engine::testing::EngineTest {};

TEST_F(WebSocketThreadsTest, StreamOfMessagesEchoesInOrderOnTheEngineThread) {
  test_support::TestWebSocketServer server;
  Collector collector;
  WebSocket ws;
  ASSERT_TRUE(ws.init(collector, server.url()));
  ASSERT_TRUE(test_support::pumpUntil([&] { return collector.opened; }));
  constexpr int kMessages = 60;
  std::vector<std::string> expected;
  // All 60 sends run without pumping a frame, so echoes can arrive on the I/O side while this
  // thread is still sending. Alternating the types checks that order holds across both: "t:m0",
  // "b:m1", "t:m2" and so on.
  for (int i = 0; i < kMessages; ++i) {
    const std::string text = "m" + std::to_string(i);
    if (i % 2 == 0) {
      ASSERT_TRUE(ws.send(text));
      expected.push_back("t:" + text);
    } else {
      // The unsigned char overload sends a binary frame, and the length leaves out the terminating
      // NUL.
      ASSERT_TRUE(ws.send(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
      expected.push_back("b:" + text);
    }
  }
  ASSERT_TRUE(test_support::pumpUntil([&] { return collector.messages.size() == kMessages; }));
  ws.close();
  ASSERT_TRUE(test_support::pumpUntil([&] { return collector.closed; }));
  EXPECT_EQ(collector.messages, expected);
  EXPECT_TRUE(collector.onEngineThread);
  EXPECT_FALSE(collector.errored);
}

TEST_F(WebSocketThreadsTest, ClientsDestroyedWhileEchoesAreUnderway) {
  test_support::TestWebSocketServer server;
  for (int round = 0; round < 5; ++round) {
    // Declared before the socket so that it outlives it, even when an assertion leaves the round
    // early.
    Collector collector;
    auto ws = std::make_unique<WebSocket>();
    ASSERT_TRUE(ws->init(collector, server.url()));
    ASSERT_TRUE(test_support::pumpUntil([&] { return collector.opened; }));
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(ws->send("x" + std::to_string(i)));
    // The pause grows from 0 in the first round to 0.02 seconds in the last (0.005 * 4), so the
    // destruction falls at different points in the stream of echoes.
    test_support::pumpFor(0.005 * round);
    // No frame runs between this count and the reset, so any growth seen later must come from a
    // delivery after destruction.
    size_t seen = collector.messages.size();
    ws.reset();
    test_support::pumpFor(0.02);
    EXPECT_EQ(collector.messages.size(), seen);  // nothing after destruction
    // Destroying the socket is silent: unlike close(), it brings no onClose.
    EXPECT_FALSE(collector.closed);
  }
}

}  // namespace
