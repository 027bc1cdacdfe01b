// NetworkManager: framing on send, reassembly on receive, connect and quit requests, the frame
// size limit and the reset of pending bytes.
#include "core/NetworkManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "tests/core/support/NetworkFixture.h"
#include "tests/workloads/TableWorkload.h"

namespace {

using testing_support::frame;
using testing_support::frameBytes;
using testing_support::masterFuli;
using testing_support::roomChat;
using testing_support::roomChupai;
using Bytes = std::vector<unsigned char>;
using Lines = std::vector<std::string>;

// Drives the shared manager from both ends: envelopes handed to it come out as framed bytes at a
// recording host, and raw chunks fed to it come out as queued events. A frame is a varint size
// prefix followed by one serialized protobuf envelope. The table ("room") and lobby ("master")
// streams keep separate pending bytes, so an unfinished frame waits for its next chunk, and a
// framing error mutes that stream until it is reset. Events, log lines and host calls accumulate
// until they are drained or cleared, so the order of checks within a test matters.
class NetworkManagerTest : public testing_support::NetworkFixture {};

// --- Sending ---

TEST_F(NetworkManagerTest, SendRoomWritesOneFrameAndDeletesTheEnvelope) {
  // The envelope lives on the heap because sendRoom takes it over; it must not be read or deleted
  // here after the call.
  auto* envelope = new protocol::RMessageWrapper();
  protocol::REnterRequest* enter = envelope->mutable_enterrequest();
  enter->set_userid(7);
  enter->set_dubo(5);
  enter->set_peerid(3);
  envelope->set_messagetype(protocol::RMessageWrapper_RMessageType_REnterRequest);
  net()->sendRoom(envelope);  // ownership passes; the leak checker sees it deleted
  // Envelope: 08 02 (kind 2), 1A 06 (field 3, six bytes): 08 07, 10 05, 18 03. Prefix: 10 bytes.
  EXPECT_EQ(
      m_bridge->getRoomFrames(),
      (std::vector<Bytes>{{0x0A, 0x08, 0x02, 0x1A, 0x06, 0x08, 0x07, 0x10, 0x05, 0x18, 0x03}}));
  // The logged size counts the prefix too: 1 + 10 = 11 bytes.
  EXPECT_EQ(m_bridge->getLines(), Lines{"sendRoom 11 bytes"});
}

TEST_F(NetworkManagerTest, SendMasterWritesOneFrame) {
  auto* envelope = new protocol::MMessageWrapper();
  // The expected bytes below hold the version as a literal 08, so changing g_iGameVersion means
  // changing them as well; from 128 on, the version would take two bytes and both length bytes
  // would grow.
  envelope->mutable_versionvalid()->set_version(GameConfig::g_iGameVersion);
  envelope->set_messagetype(protocol::MMessageWrapper_MMessageType_MVersionValid);
  net()->sendMaster(envelope);
  // 06: six envelope bytes; 08 01: kind 1; 12 02: field 2, two bytes; 08 08: version 8.
  EXPECT_EQ(m_bridge->getMasterFrames(),
            (std::vector<Bytes>{{0x06, 0x08, 0x01, 0x12, 0x02, 0x08, 0x08}}));
}

// Sending has to serialize without protobuf's check for required fields. The message goes out with
// just the fields that were set, and the empty log shows that nothing complains about the gaps.
TEST_F(NetworkManagerTest, SendWritesAMessageWithAnUnsetRequiredField) {
  auto* envelope = new protocol::RMessageWrapper();
  envelope->mutable_robrequest()->set_positionid(1);  // tableid and rob left unset
  envelope->set_messagetype(protocol::RMessageWrapper_RMessageType_RRobRequest);
  net()->sendRoom(envelope);
  // 08 0C: kind 12; 6A 02: field 13 (13 << 3 | 2 = 106), two bytes: 08 01.
  EXPECT_EQ(m_bridge->getRoomFrames(),
            (std::vector<Bytes>{{0x06, 0x08, 0x0C, 0x6A, 0x02, 0x08, 0x01}}));
  EXPECT_TRUE(m_log->getLines().empty());
}

// The fixture keeps its own reference to the bridge, so m_bridge can still be read after the
// manager has lost its host, and it shows that neither envelope reached it.
TEST_F(NetworkManagerTest, SendWithoutAHostIsASilentNoOp) {
  setHostBridge(nullptr);
  net()->sendMaster(new protocol::MMessageWrapper());
  net()->sendRoom(new protocol::RMessageWrapper());
  EXPECT_TRUE(m_log->getLines().empty());
  EXPECT_TRUE(m_bridge->getLines().empty());
}

// A null envelope costs one log line per call and never reaches the host. The valid send
// afterwards shows that the refusal leaves no state behind that blocks later frames.
TEST_F(NetworkManagerTest, NullEnvelopeIsRefusedOnceThenSendingWorks) {
  net()->sendRoom(nullptr);
  net()->sendMaster(nullptr);
  EXPECT_EQ(m_log->getLines(),
            (Lines{"sendRoom refused a null envelope", "sendMaster refused a null envelope"}));
  EXPECT_TRUE(m_bridge->getLines().empty());
  auto envelope = roomChupai(2);
  net()->sendRoom(new protocol::RMessageWrapper(envelope));
  EXPECT_EQ(m_bridge->getLines(), Lines{"sendRoom 8 bytes"});  // 07, then 08 19 D2 01 02 08 02
}

protocol::RMessageWrapper chatOfSize(std::size_t size) {
  // Grow the text until the envelope is exactly `size` bytes (the length bytes grow with it).
  std::string content;
  protocol::RMessageWrapper envelope = roomChat(content);
  // One more character normally adds one byte, but it adds more when a nested length grows from
  // one byte to two, for example when the text goes from 127 to 128 characters. The loop can
  // therefore step over a size, and the caller has to check that it got the one it asked for.
  while (envelope.ByteSizeLong() < size) {
    content.push_back('c');
    envelope = roomChat(content);
  }
  return envelope;
}

TEST_F(NetworkManagerTest, PrefixLengthFollowsTheEnvelopeSize) {
  struct Case {
    std::size_t size;
    Bytes prefix;
  };
  const std::vector<Case> cases = {
      {127, {0x7F}},        // below 2^7: one byte
      {128, {0x80, 0x01}},  // 128 = 1 * 128 + 0
      {300, {0xAC, 0x02}},  // 300 = 2 * 128 + 44, 44 | 0x80 = 0xAC
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const protocol::RMessageWrapper envelope = chatOfSize(c.size);
    // Stops here if the text growth stepped over the wanted size, because the expected prefix
    // would then belong to another length.
    ASSERT_EQ(envelope.ByteSizeLong(), c.size);
    net()->sendRoom(new protocol::RMessageWrapper(envelope));
    const Bytes sent = m_bridge->getRoomFrames().back();
    ASSERT_EQ(sent.size(), c.size + c.prefix.size());  // 300 bytes give a 302-byte frame
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + static_cast<long>(c.prefix.size())), c.prefix);

    // Received back split inside and right after the prefix, the frame is queued once.
    const std::string wire(sent.begin(), sent.end());
    // For the 300-byte envelope the three pieces are 1, 2 and 299 bytes: half of the prefix, its
    // other half with the first body byte, then the rest. With a one-byte prefix the first cut
    // falls between prefix and body.
    recvRoom(wire.substr(0, 1));
    recvRoom(wire.substr(1, c.prefix.size()));
    recvRoom(wire.substr(1 + c.prefix.size()));
    EXPECT_EQ(drain(), Lines{"room 27 chat=" + envelope.gamemessage().content()});
  }
}

// Needs no fixture, since the size function is static and touches no manager state. Each prefix
// byte carries seven bits, so the rows sit on both sides of 2^7, 2^14, 2^21 and 2^28; -1 becomes
// 2^32 - 1, whose 32 bits need five bytes.
TEST(NetworkManagerVarint, PrefixSizeOfEachRange) {
  struct Case {
    int value;
    int size;
  };
  const std::vector<Case> cases = {
      {0, 1},       {127, 1},           {128, 2},     {16383, 2},   {16384, 3}, {(1 << 21) - 1, 3},
      {1 << 21, 4}, {(1 << 28) - 1, 4}, {1 << 28, 5}, {INT_MAX, 5}, {-1, 5},  // taken as unsigned
  };
  for (const Case& c : cases)
    EXPECT_EQ(NetworkManager::computeRawVarint32Size(c.value), c.size) << c.value;
}

// --- Connecting ---

TEST_F(NetworkManagerTest, ConnectMasterAsksTheHostAndBeginsTheAnalyticsEvent) {
  // Read from the configuration, so the expectations follow the configured host; the port 3411 is
  // fixed in the expected lines.
  const std::string host = GameConfig::g_sMasterServerIp;
  net()->connectMaster();
  EXPECT_EQ(m_bridge->getLines(), Lines{"connectMaster " + host + " 3411"});
  EXPECT_EQ(m_log->getLines(), Lines{"connect master " + host + " 3411"});
  EXPECT_EQ(Tencent::MtaServiceCC::getRecordedLines(),
            Lines{"trackCustomBeginKVEvent connectMaster address=" + host + ":3411"});
  // Asking for a connection queues no event by itself.
  EXPECT_TRUE(drain().empty());
}

// The two quit requests differ on purpose in this check: only the table one reaches the host. A
// lobby disconnect is requested elsewhere, after a framing error on that stream.
TEST_F(NetworkManagerTest, QuitMasterDoesNothingAndQuitRoomAsksTheHost) {
  net()->quitMaster();
  EXPECT_TRUE(m_bridge->getLines().empty());
  net()->quitRoom();
  EXPECT_EQ(m_bridge->getLines(), Lines{"disconnectRoom"});
}

TEST_F(NetworkManagerTest, ConnectRoomByAddress) {
  struct Case {
    const char* address;
    const char* hostCall;  // null: no connection, kMsgRoomConnectFailed queued instead
  };
  const std::vector<Case> cases = {
      {"socket://10.0.0.5:3000", "connectRoom 10.0.0.5 3000"},
      {"socket://table.example:1", "connectRoom table.example 1"},
      {"socket://h:65535/room?x#y", "connectRoom h 65535"},
      {"socket://[::1]:4000", "connectRoom [::1] 4000"},
      {"socket://h:3000abc", "connectRoom h 3000"},  // the port's leading number
      {"sockets://h:7", "connectRoom h 7"},          // begins with "socket"
      {"socket://h:65536", nullptr},
      {"socket://h:0", nullptr},
      {"socket://h:-5", nullptr},
      {"socket://h", nullptr},              // no port
      {"socket://h:99999999999", nullptr},  // beyond int: reads as 0
      {"socket:h:3000", nullptr},           // not parseable: no port read
      {"http://h:3000", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // The fixture is set up and torn down again for every row, on top of the framework's own
    // calls, so the log, host calls and analytics lines hold this row alone. Both methods must
    // therefore bear being run repeatedly.
    SetUp();
    net()->connectRoom(c.address);
    const std::string address = c.address;
    // The analytics event carries the address exactly as given and is recorded for refused
    // addresses too, so it counts attempts rather than connections.
    EXPECT_EQ(Tencent::MtaServiceCC::getRecordedLines(),
              Lines{"trackCustomBeginKVEvent connectRoom address=" + address});
    const Lines log = m_log->getLines();
    // Must hold before log[0] and log[1] are indexed.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "connectRoom " + address);
    if (c.hostCall != nullptr) {
      const std::string call = c.hostCall;
      // The host call and the log line share their tail: "connectRoom h 7" is cut after its first
      // 12 characters, giving "connectRoom native h 7".
      EXPECT_EQ(log[1], "connectRoom native " + call.substr(std::string("connectRoom ").size()));
      EXPECT_EQ(m_bridge->getLines(), Lines{call});
      EXPECT_TRUE(drain().empty());
    } else {
      EXPECT_EQ(log[1], "connectRoom refused: need a \"socket\" address with a port in 1..65535");
      EXPECT_TRUE(m_bridge->getLines().empty());
      EXPECT_EQ(drain(), Lines{"local 5 "});  // kMsgRoomConnectFailed, empty body
    }
    TearDown();
  }
}

// --- Receiving ---

TEST_F(NetworkManagerTest, ThreeFramesInOneChunkQueueThreeEventsInOrder) {
  // One receive call has to go on extracting until the chunk is used up; stopping after the first
  // frame would leave the other two pending until more bytes came.
  recvRoom(frame(roomChupai(0)) + frame(roomChat("hi")) + frame(roomChupai(2)));
  EXPECT_EQ(drain(), (Lines{"room 25 seat=0", "room 27 chat=hi", "room 25 seat=2"}));
  EXPECT_EQ(net()->getRoomPendingSize(), 0u);
  recvMaster(frame(masterFuli(1)) + frame(masterFuli(2)) + frame(masterFuli(3)));
  EXPECT_EQ(drain(), (Lines{"master 32 count=1", "master 32 count=2", "master 32 count=3"}));
  EXPECT_TRUE(m_log->getLines().empty());
}

TEST_F(NetworkManagerTest, AStreamSplitAtEveryOffsetQueuesEachFrameOnce) {
  // A 200-byte chat has a two-byte prefix, the others one byte.
  const std::string room =
      frame(roomChupai(1)) + frame(roomChat(std::string(200, 'w'))) + frame(roomChupai(2));
  const Lines roomEvents = {"room 25 seat=1", "room 27 chat=" + std::string(200, 'w'),
                            "room 25 seat=2"};
  const std::string master = frame(masterFuli(4)) + frame(masterFuli(5));
  // The range includes both ends, where one of the two pieces is empty, so a cut that adds no
  // bytes is covered as well. Draining inside the loop makes a lost or doubled frame show at the
  // cut that caused it.
  for (std::size_t cut = 0; cut <= room.size(); ++cut) {
    recvRoom(room.substr(0, cut));
    recvRoom(room.substr(cut));
    ASSERT_EQ(drain(), roomEvents) << cut;
  }
  for (std::size_t cut = 0; cut <= master.size(); ++cut) {
    recvMaster(master.substr(0, cut));
    recvMaster(master.substr(cut));
    ASSERT_EQ(drain(), (Lines{"master 32 count=4", "master 32 count=5"})) << cut;
  }
  EXPECT_TRUE(m_log->getLines().empty());
}

TEST_F(NetworkManagerTest, WholeHandsInChunksOfAnySizeArriveIntact) {
  const testing_support::TableWorkload workload = testing_support::makeTableWorkload(2);
  // Size 1 splits every prefix and body, 7 and 64 drift across the frame boundaries, and 4096 can
  // carry many frames at once. The last chunk may be shorter, since substr stops at the end of the
  // stream.
  for (std::size_t chunk : {1u, 7u, 64u, 4096u}) {
    SCOPED_TRACE(chunk);
    for (std::size_t pos = 0; pos < workload.stream.size(); pos += chunk) {
      recvRoom(workload.stream.substr(pos, chunk));
    }
    std::size_t index = 0;
    // out() hands over the event, which is deleted after the comparison, and returns null once the
    // queue is empty.
    while (GameEvent* event = EventManager::sharedEventManager()->out()) {
      ASSERT_LT(index, workload.envelopes.size());
      ASSERT_EQ(event->getGameEventType(), kEventRoom);
      // Serialized bytes are compared, so a difference in any field shows, not just one in the
      // kind or the order.
      EXPECT_EQ(event->getRoomMessage()->SerializeAsString(),
                workload.envelopes[index].SerializeAsString())
          << index;
      ++index;
      delete event;
    }
    // The check inside the loop catches surplus events; this one catches missing ones.
    EXPECT_EQ(index, workload.envelopes.size());
    EXPECT_EQ(net()->getRoomPendingSize(), 0u);
  }
  EXPECT_TRUE(m_log->getLines().empty());
}

TEST_F(NetworkManagerTest, PartialFrameWaitsForItsLastByte) {
  const std::string wire = frame(roomChupai(1));
  recvRoom(wire.substr(0, wire.size() - 1));
  EXPECT_TRUE(drain().empty());
  // The prefix is still counted as pending: the frame is 8 bytes, 7 of them wait here, and the
  // eighth completes it.
  EXPECT_EQ(net()->getRoomPendingSize(), wire.size() - 1);
  recvRoom(wire.substr(wire.size() - 1));
  EXPECT_EQ(drain(), Lines{"room 25 seat=1"});
  EXPECT_EQ(net()->getRoomPendingSize(), 0u);
}

// The size prefix alone marks where a frame ends, so a body that cannot be parsed is skipped whole
// and the stream stays aligned. Unlike an oversized frame, it costs one log line but neither the
// connection nor the frames behind it.
TEST_F(NetworkManagerTest, FrameThatFailsToParseIsSkippedAndTheNextOneQueued) {
  // 08 05: a table envelope of kind 5, which is not listed; 08 39: a lobby envelope of kind 57.
  recvRoom(frameBytes(std::string("\x08\x05", 2)) + frame(roomChupai(2)));
  EXPECT_EQ(m_log->getLines(), Lines{"Room message phrase fail"});
  EXPECT_EQ(drain(), Lines{"room 25 seat=2"});
  m_log->clear();
  recvMaster(frameBytes(std::string("\x08\x39", 2)) + frame(masterFuli(9)));
  EXPECT_EQ(m_log->getLines(), Lines{"Master message phrase fail"});
  EXPECT_EQ(drain(), Lines{"master 32 count=9"});
}

// A missing message type makes parsing fail on receive, although sending tolerates unset required
// fields. The valid frame in the same chunk must still arrive.
TEST_F(NetworkManagerTest, EnvelopeWithoutItsTypeFailsAndTheStreamGoesOn) {
  protocol::RMessageWrapper untyped = roomChupai(1);
  untyped.clear_messagetype();
  recvRoom(frame(untyped) + frame(roomChupai(0)));
  EXPECT_EQ(m_log->count("Room message phrase fail"), 1);
  EXPECT_EQ(drain(), Lines{"room 25 seat=0"});
}

TEST_F(NetworkManagerTest, ANewConnectionNeverReadsAnOldFramesTail) {
  const std::string old = frame(roomChat("old message"));
  // Captureless lambdas convert to plain function pointers, so each row can name one way of
  // resetting the table stream.
  struct Reset {
    const char* what;
    void (*reset)(NetworkManager*);
  };
  const std::vector<Reset> resets = {
      {"asked for again", [](NetworkManager* n) { n->connectRoom("socket://h:2000"); }},
      {"reported lost", [](NetworkManager* n) { n->dropRoomPending(); }},
  };
  for (const Reset& r : resets) {
    SCOPED_TRACE(r.what);
    // Leaves a chat frame unfinished. If these five bytes survived the reset, the next
    // connection's first bytes would be taken for the rest of the old chat.
    recvRoom(old.substr(0, 5));
    ASSERT_EQ(net()->getRoomPendingSize(), 5u);
    r.reset(net());
    EXPECT_EQ(net()->getRoomPendingSize(), 0u);
    recvRoom(frame(roomChupai(1)));
    EXPECT_EQ(drain(), Lines{"room 25 seat=1"});
  }
  // The lobby stream alike; the table stream's bytes are untouched by a lobby reset.
  recvMaster(frame(masterFuli(1)).substr(0, 3));
  recvRoom(old.substr(0, 4));
  // Asking for the lobby again clears the lobby's three bytes and leaves the table's four, so the
  // two buffers must be reset independently.
  net()->connectMaster();
  EXPECT_EQ(net()->getMasterPendingSize(), 0u);
  EXPECT_EQ(net()->getRoomPendingSize(), 4u);
  recvMaster(frame(masterFuli(2)));
  EXPECT_EQ(drain(), Lines{"master 32 count=2"});
  // Discards the four table bytes that the lobby reset left in place.
  net()->dropRoomPending();
}

// For the table stream the core asks the host to disconnect and queues no event of its own; the
// lobby stream below does both. In either case the bytes after a bad prefix are dropped, since no
// later frame boundary can be trusted.
TEST_F(NetworkManagerTest, OversizedTableFrameClosesTheConnectionAndMutesItUntilReset) {
  net()->setMaxFrameSize(100);
  // 65 = 101 announced; two body bytes follow in the chunk, then a good 8-byte frame that is
  // dropped too: 3 + 8 = 11 bytes.
  recvRoom(frame(roomChupai(0)) + std::string("\x65zz", 3) + frame(roomChupai(1)));
  EXPECT_EQ(drain(), Lines{"room 25 seat=0"});  // the frame before the bad prefix
  EXPECT_EQ(m_log->getLines(), Lines{"Room frame of 101 bytes exceeds the 100-byte limit; dropped "
                                     "11 bytes, closing the table connection"});
  EXPECT_EQ(m_bridge->getLines(), Lines{"disconnectRoom"});
  EXPECT_EQ(net()->getRoomPendingSize(), 0u);

  recvRoom(frame(roomChupai(2)));  // still the broken stream: ignored
  EXPECT_TRUE(drain().empty());
  // The muted stream drops its input without logging, so a peer that keeps sending does not fill
  // the log.
  EXPECT_EQ(m_log->getLines().size(), 1u);

  net()->dropRoomPending();  // the host reports the loss
  // The reset both clears the bytes and lifts the mute; without it this frame would be ignored
  // like the one before.
  recvRoom(frame(roomChupai(2)));
  EXPECT_EQ(drain(), Lines{"room 25 seat=2"});
}

TEST_F(NetworkManagerTest, OversizedLobbyFrameReportsTheLossAndMutesTheStreamUntilReset) {
  net()->setMaxFrameSize(100);
  // The prefix byte and a 10-byte frame (08 20, 8A 02 04, 08 07 10 01 after its prefix 09).
  recvMaster(std::string("\x65", 1) + frame(masterFuli(1)));
  // The good frame behind the bad prefix must not appear here, only the loss event.
  EXPECT_EQ(drain(), Lines{"local 1 "});  // kMsgMasterDisconnected, queued by the core itself
  EXPECT_EQ(m_log->getLines(), Lines{"Master frame of 101 bytes exceeds the 100-byte limit; "
                                     "dropped 11 bytes, closing the lobby connection"});
  EXPECT_EQ(m_bridge->getLines(), Lines{"disconnectMaster"});
  recvMaster(frame(masterFuli(2)));  // still the broken stream: ignored, and no second log line
  EXPECT_TRUE(drain().empty());
  EXPECT_EQ(m_log->getLines().size(), 1u);
  net()->dropMasterPending();  // the host reports the loss or the lobby is asked for again
  recvMaster(frame(masterFuli(2)));
  EXPECT_EQ(drain(), Lines{"master 32 count=2"});
}

// The dropped frame's body spills into the next chunks and hides a complete frame: none of its
// bytes may be read as a lobby message.
TEST_F(NetworkManagerTest, OversizedLobbyFrameWhoseBodySpillsHidesNoFrame) {
  net()->setMaxFrameSize(100);
  const std::string hidden = frame(masterFuli(7));
  // 0x80 0x01 announces 128 bytes; the first chunk holds only the prefix and two body bytes.
  std::string body = hidden + std::string(128 - hidden.size(), '\0');
  // The 128 body bytes arrive as 2, 40 and 86. The limit is checked as soon as the prefix is
  // complete, so the error falls in the first chunk and the other two come in while the stream is
  // muted.
  recvMaster(std::string("\x80\x01", 2) + body.substr(0, 2));
  recvMaster(body.substr(2, 40));
  recvMaster(body.substr(42));
  EXPECT_EQ(drain(), Lines{"local 1 "});
  // A single line means that the spilled bytes were not even tried as frames, since a failed parse
  // would have logged another.
  EXPECT_EQ(m_log->getLines().size(), 1u);
  EXPECT_EQ(m_bridge->getLines(), Lines{"disconnectMaster"});
}

// The limit counts the envelope without its prefix and is inclusive: an 8-byte frame with a
// one-byte prefix passes with a limit of 7.
TEST_F(NetworkManagerTest, FrameAtTheLimitIsAccepted) {
  const std::string wire = frame(roomChupai(1));
  net()->setMaxFrameSize(static_cast<unsigned>(wire.size() - 1));  // the envelope's exact size
  recvRoom(wire);
  EXPECT_EQ(drain(), Lines{"room 25 seat=1"});
}

TEST_F(NetworkManagerTest, SizePrefixLongerThanFourBytesIsAFramingError) {
  // Each of the first four bytes has its high bit set, meaning that another prefix byte follows.
  // The fourth one decides the error, and the dropped count covers the whole chunk of five.
  recvRoom(std::string("\x80\x80\x80\x80\x01", 5));
  EXPECT_EQ(m_log->getLines(),
            Lines{"Room frame size prefix does not end within 4 bytes; dropped 5 bytes, "
                  "closing the table connection"});
  EXPECT_EQ(m_bridge->getLines(), Lines{"disconnectRoom"});
  m_log->clear();
  // Two continuation bytes are still a legal start, so they wait; the next two make four, and the
  // error counts all of them although they came in separate chunks.
  recvMaster(std::string("\xFF\xFF", 2));
  recvMaster(std::string("\xFF\xFF", 2));
  EXPECT_EQ(m_log->getLines(),
            Lines{"Master frame size prefix does not end within 4 bytes; dropped 4 bytes, "
                  "closing the lobby connection"});
  // Nothing was drained since the table error above, so this also shows that only the lobby error
  // queued an event.
  EXPECT_EQ(drain(), Lines{"local 1 "});
  net()->dropMasterPending();
  recvMaster(frame(masterFuli(3)));
  EXPECT_EQ(drain(), Lines{"master 32 count=3"});
}

TEST_F(NetworkManagerTest, HostThatReportsTheCloseAtOnceDoesNotDeadlock) {
  // The host calls back into the manager from inside disconnectRoom. The manager must not hold a
  // lock that dropRoomPending needs while it calls the host, and it must mute the stream before
  // that call, or the mute would undo the reset.
  m_bridge->setOnDisconnectRoom([] { NetworkManager::sharedNetworkManager()->dropRoomPending(); });
  recvRoom(std::string("\x80\x80\x80\x80", 4));
  EXPECT_EQ(m_bridge->getLines(), Lines{"disconnectRoom"});
  recvRoom(frame(roomChupai(1)));  // reported lost, so the next stream is read
  EXPECT_EQ(drain(), Lines{"room 25 seat=1"});
}

// A refused value leaves the current limit unchanged. The upper bound follows from the four-byte
// prefix, whose 4 * 7 = 28 bits reach 268435455, and that value itself is accepted.
TEST_F(NetworkManagerTest, FrameLimitSettingRefusesValuesOutsideItsRange) {
  EXPECT_EQ(net()->getMaxFrameSize(), 4u * 1024u * 1024u);
  net()->setMaxFrameSize(0);
  net()->setMaxFrameSize(1u << 28);  // four prefix bytes announce at most 2^28 - 1
  EXPECT_EQ(m_log->getLines(),
            (Lines{"setMaxFrameSize refused 0: the limit must lie in 1..268435455 bytes",
                   "setMaxFrameSize refused 268435456: the limit must lie in 1..268435455 bytes"}));
  EXPECT_EQ(net()->getMaxFrameSize(), NetworkManager::kDefaultMaxFrameSize);
  net()->setMaxFrameSize((1u << 28) - 1);
  EXPECT_EQ(net()->getMaxFrameSize(), (1u << 28) - 1);
}

TEST_F(NetworkManagerTest, NullChunkIsRefusedAndAnEmptyOneIgnored) {
  net()->recvRoom(nullptr, 3);
  // A null pointer with size 0 logs nothing: an empty chunk is ignored whatever its pointer, and
  // only a null chunk that claims bytes is refused.
  net()->recvMaster(nullptr, 0);
  net()->recvRoom("", 0);
  EXPECT_EQ(m_log->getLines(), Lines{"recvRoom refused a null chunk of 3 bytes"});
  recvRoom(frame(roomChupai(0)));
  EXPECT_EQ(drain(), Lines{"room 25 seat=0"});
}

TEST_F(NetworkManagerTest, PurgeGivesAFreshManagerOnTheNextAccess) {
  recvRoom(frame(roomChupai(0)).substr(0, 2));
  recvMaster(frame(masterFuli(0)).substr(0, 2));
  net()->setMaxFrameSize(64);
  // Pointers obtained before this call must not be used afterwards; the next access creates the
  // manager anew, without the pending bytes or the limit of 64.
  NetworkManager::purgeNetworkManager();
  NetworkManager* fresh = NetworkManager::sharedNetworkManager();
  // A second access returns the existing manager, so the log holds just one "Init" line.
  NetworkManager::sharedNetworkManager();
  EXPECT_EQ(m_log->getLines(), (Lines{"Network Manager Destroy", "Network Manager Init"}));
  EXPECT_EQ(fresh->getRoomPendingSize(), 0u);
  EXPECT_EQ(fresh->getMasterPendingSize(), 0u);
  EXPECT_EQ(fresh->getMaxFrameSize(), NetworkManager::kDefaultMaxFrameSize);
  fresh->release();  // does nothing
  recvRoom(frame(roomChupai(2)));
  EXPECT_EQ(drain(), Lines{"room 25 seat=2"});
}

}  // namespace
