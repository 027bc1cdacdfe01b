// The director's WebSocket clients against a local echo server: states, JSON messages and
// their refusals, the socket base URL, and what the log shows.
#include "zvk/ZVKDirector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FrameLoop.h"
#include "support/TestWebSocketServer.h"
#include "ZvkDirectorTestSupport.h"

namespace {

using engine::network::WebSocket;
using test_support::pumpUntil;
using zvk::ZVKDirector;

// Shared fixture: open() wires both callbacks to the vectors below, and the tests wait with
// pumpUntil on the sizes of those vectors, then compare the whole recorded sequence. A comparison
// of the full vector also proves that no extra state or message came in.
class ZVKDirectorWebSocketTest : public zvk::testing::DirectorTest {
 protected:
  /// Opens a client to `url` that records states and the "n" member of each message.
  WebSocket* open(const std::string& url) {
    return director().initWebsocket(
        url,
        [this](int state, WebSocket* client) {
          m_vStates.push_back(state);
          m_pLastClient = client;
        },
        [this](rapidjson::Document& document) {
          // A message without an integer "n" is recorded as -1, so it still counts toward the
          // sizes the tests wait for. HasMember must come first, because rapidjson's operator[]
          // needs the member to exist.
          m_vMessages.push_back(
              document.HasMember("n") && document["n"].IsInt() ? document["n"].GetInt() : -1);
        });
  }
  WebSocket* openAndWait(const std::string& url) {
    WebSocket* client = open(url);
    EXPECT_NE(client, nullptr);
    // The wait ends on any first state, so a failure ends it as well; callers check m_vStates for
    // 1 themselves. EXPECT is used because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(pumpUntil([&] { return !m_vStates.empty(); }));
    return client;
  }

  test_support::TestWebSocketServer m_oServer;
  std::vector<int> m_vStates;
  std::vector<int> m_vMessages;
  WebSocket* m_pLastClient = nullptr;
};

TEST_F(ZVKDirectorWebSocketTest, OpeningReportsStateOneWithTheClient) {
  WebSocket* client = openAndWait(m_oServer.url("/chat"));
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(m_vStates, std::vector<int>{1});
  EXPECT_EQ(m_pLastClient, client);
  EXPECT_EQ(director().getWebsocketState(client), 1);
  EXPECT_EQ(m_oServer.handshakeTargets(), std::vector<std::string>{"/chat"});
}

TEST_F(ZVKDirectorWebSocketTest, ObjectMessagesReachTheMessageCallback) {
  WebSocket* client = openAndWait(m_oServer.url("/"));
  ASSERT_TRUE(client->send(R"({"n":7})"));
  const unsigned char binary[] = R"({"n":8})";
  // The array holds 8 bytes with its closing NUL, so 7 are sent.
  ASSERT_TRUE(client->send(binary, sizeof binary - 1));  // binary frames are JSON text too
  ASSERT_TRUE(pumpUntil([&] { return m_vMessages.size() == 2; }));
  EXPECT_EQ(m_vMessages, (std::vector<int>{7, 8}));
  EXPECT_EQ(m_vStates, std::vector<int>{1});
}

TEST_F(ZVKDirectorWebSocketTest, MessagesThatAreNoObjectReportFourOrFive) {
  WebSocket* client = openAndWait(m_oServer.url("/"));
  client->send("{");                  // no JSON: 4
  client->send("[1,2]");              // JSON, but an array: 5
  client->send("server:binary-nul");  // the server sends {'a', 0, 'b'}: no JSON, 4
  client->send(R"({"n":1})");
  // The one valid message goes out last and serves as a marker: frames keep their order, so the
  // three refusals have been handled once it arrives.
  ASSERT_TRUE(pumpUntil([&] { return m_vMessages.size() == 1; }));
  EXPECT_EQ(m_vStates, (std::vector<int>{1, 4, 5, 4}));
  EXPECT_EQ(m_vMessages, std::vector<int>{1});
  // Refused messages are not states of the connection.
  EXPECT_EQ(director().getWebsocketState(client), 1);
  EXPECT_EQ(logCount("invalid json object"), 1u);
  EXPECT_EQ(logCount("json parse error"), 2u);
}

TEST_F(ZVKDirectorWebSocketTest, AClosedConnectionReportsTwoAndKeepsItsRecord) {
  WebSocket* client = openAndWait(m_oServer.url("/"));
  client->send("server:close");
  // State 1 from the opening is already recorded, so a size of 2 means the close came in.
  ASSERT_TRUE(pumpUntil([&] { return m_vStates.size() == 2; }));
  EXPECT_EQ(m_vStates, (std::vector<int>{1, 2}));
  // A known but closed client answers 2, unlike the -1 given for a client the director has no
  // record of.
  EXPECT_EQ(director().getWebsocketState(client), 2);
}

TEST_F(ZVKDirectorWebSocketTest, ADroppedConnectionReportsAnErrorThenTheClose) {
  WebSocket* client = openAndWait(m_oServer.url("/"));
  client->send("server:drop");
  ASSERT_TRUE(pumpUntil([&] { return m_vStates.size() == 3; }));
  EXPECT_EQ(m_vStates, (std::vector<int>{1, 3, 2}));
  // The record holds the last connection state, so the close replaces the error.
  EXPECT_EQ(director().getWebsocketState(client), 2);
}

TEST_F(ZVKDirectorWebSocketTest, AnAddressWithoutSchemeTakesTheSocketBase) {
  director().setSocketBaseUrl(m_oServer.url(""));  // "ws://127.0.0.1:<port>"
  ASSERT_NE(openAndWait("/lobby?room=3"), nullptr);
  // The address is joined to the base, and the server sees path and query unchanged.
  EXPECT_EQ(m_oServer.handshakeTargets(), std::vector<std::string>{"/lobby?room=3"});
}

TEST_F(ZVKDirectorWebSocketTest, AClientThatCannotStartIsRefused) {
  EXPECT_EQ(open("http://127.0.0.1:1/"), nullptr);
  EXPECT_EQ(logCount("init websocket error"), 1u);
  EXPECT_EQ(open("/no-base"), nullptr);  // no socket base: not a ws:// URL
  EXPECT_EQ(logCount("init websocket error"), 2u);
  EXPECT_EQ(director().getWebsocketState(nullptr), -1);
  // A good client still opens.
  EXPECT_NE(openAndWait(m_oServer.url("/")), nullptr);
  // The vector was never cleared, so a single 1 also shows that the two refused clients reported
  // no state.
  EXPECT_EQ(m_vStates, std::vector<int>{1});
}

TEST_F(ZVKDirectorWebSocketTest, TheLogShowsNoMessageContent) {
  WebSocket* client = openAndWait(m_oServer.url("/"));
  client->send(R"({"n":3,"token":"SECRET-FRAME"})");
  client->send("SECRET-NOT-JSON");
  // Both texts must be handled before the log is read: the object adds a message, the other adds a
  // refusal state after the opening's 1.
  ASSERT_TRUE(pumpUntil([&] { return m_vMessages.size() == 1 && m_vStates.size() == 2; }));
  EXPECT_EQ(logCount("SECRET"), 0u);
  EXPECT_EQ(logCount("websocket message: 30 bytes"), 1u);  // 1 + 3 + 1 + 1 + 1 + 7 + 1 + 14 + 1
}

TEST_F(ZVKDirectorWebSocketTest, ResetDropsTheClients) {
  WebSocket* client = openAndWait(m_oServer.url("/"));
  ZVKDirector::reset();
  // The old pointer serves only as a lookup value here; nothing is sent through it after the
  // reset.
  EXPECT_EQ(director().getWebsocketState(client), -1);
  test_support::pumpFor(0.1);
  EXPECT_EQ(m_vStates, std::vector<int>{1});  // no callback after the reset
}

}  // namespace
