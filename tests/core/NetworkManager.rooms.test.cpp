// NetworkManager::connectRoom(int): the room chosen from the client state, the analytics event,
// the log lines and the host call; no usable room is refused and reported.
#include "core/NetworkManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/core/support/ClientStateFixture.h"

namespace {

using Lines = std::vector<std::string>;

class ConnectRoomTest : public testing_support::ClientStateFixture {
 protected:
  static NetworkManager* net() { return NetworkManager::sharedNetworkManager(); }
  void rooms(const std::vector<std::pair<int, int>>& idsAndPorts) {
    protocol::MRoomListResult list;
    for (const auto& [id, port] : idsAndPorts)
      addRoom(list, id, port, protocol::AREA_NORMAL, "t" + std::to_string(id));
    data()->onRoominfo(list);
    clearLog();
  }
};

TEST_F(ConnectRoomTest, ARoomIdConnectsToThatRoom) {
  rooms({{101, 0}, {105, 7005}});
  net()->connectRoom(105);
  EXPECT_EQ(m_bridge->getLines(), Lines{"connectRoom t105 7005"});
  EXPECT_EQ(logLines(), (Lines{"connectRoom 105 t105 7005", "connectRoom native t105 7005"}));
  EXPECT_EQ(Tencent::MtaServiceCC::getRecordedLines(),
            Lines{"trackCustomBeginKVEvent connectRoom address=t105:7005"});
  EXPECT_TRUE(drainLocalKinds().empty());
}

TEST_F(ConnectRoomTest, AGameKindConnectsToARandomOpenRoomOfThatKind) {
  rooms({{101, 0}, {102, 7002}, {103, 7003}, {201, 7201}});
  srand48(1);
  std::set<std::string> asked;
  for (int i = 0; i < 100; ++i) net()->connectRoom(1);
  for (const std::string& line : m_bridge->getLines()) asked.insert(line);
  EXPECT_EQ(asked, (std::set<std::string>{"connectRoom t102 7002", "connectRoom t103 7003"}));
}

TEST_F(ConnectRoomTest, NoRoomKnownIsRefusedReportedAndTheListAskedFor) {
  net()->connectRoom(1);
  // The lookup asked for the room list; no table connection was asked for.
  // Frame: 06 (size), 08 03 (kind 3), 22 02 (field 4, two bytes) 08 00 (user id 0): 7 bytes.
  EXPECT_EQ(m_bridge->getLines(), Lines{"sendMaster 7 bytes"});
  EXPECT_EQ(Tencent::MtaServiceCC::getRecordedLines(),
            Lines{"trackCustomBeginKVEvent connectRoom address=:0"});
  EXPECT_EQ(logCount("connectRoom 0  0"), 1u);
  EXPECT_EQ(
      logCount(
          "connectRoom refused: the room has no port in 1..65535 (room list not received yet?)"),
      1u);
  EXPECT_EQ(logCount("connectRoom native"), 0u);
  EXPECT_EQ(drainLocalKinds(), (std::vector<int>{kMsgRoomConnectFailed}));
  // Once the list is there the same call connects.
  rooms({{101, 9101}});
  net()->connectRoom(1);
  EXPECT_EQ(m_bridge->getLines().back(), "connectRoom t101 9101");
}

TEST_F(ConnectRoomTest, ConnectingDropsTheTableStreamsPendingBytes) {
  rooms({{105, 7005}});
  const unsigned char head[] = {0x05, 0x08};  // the start of an unfinished frame
  net()->recvRoom(head, sizeof head);
  ASSERT_EQ(net()->getRoomPendingSize(), 2u);
  net()->connectRoom(105);
  EXPECT_EQ(net()->getRoomPendingSize(), 0u);
}

// The connections know the client state only through the lookup the application installs.
TEST_F(ConnectRoomTest, WithoutARoomLookupTheConnectIsRefusedAndReported) {
  rooms({{105, 7005}});
  net()->setRoomLookup(nullptr);
  net()->connectRoom(105);
  EXPECT_TRUE(m_bridge->getLines().empty());
  EXPECT_EQ(logLines(), Lines{"connectRoom refused: no room lookup is installed"});
  EXPECT_EQ(drainLocalKinds(), std::vector<int>{kMsgRoomConnectFailed});
}

}  // namespace
