// The table server's place holder: it accepts on the table port, refuses every request with a
// log line (entering gets ROOMERROR) and closes a client whose frame does not parse.
#include "ServerFixture.h"

#include "RoomMessage.pb.h"

#include <gtest/gtest.h>

namespace devserver_test {
namespace {

using R = protocol::RMessageWrapper;

class TableServerTest : public ServerFixture {};

TEST_F(TableServerTest, EnteringIsRefusedWithRoomError) {
  devserver::FramedClient client;
  ASSERT_TRUE(client.connect(server_->ports().table));
  R enter;
  enter.set_messagetype(R::REnterRequest);
  enter.mutable_enterrequest()->set_userid(1000001);
  enter.mutable_enterrequest()->set_dubo(1);
  ASSERT_TRUE(client.send(enter));
  const auto answer = client.receive<R>();
  ASSERT_TRUE(answer.has_value());
  ASSERT_EQ(answer->messagetype(), R::REnterResult);
  EXPECT_EQ(answer->enterresult().enterresulttype(), protocol::REnterResult::ROOMERROR);
  EXPECT_TRUE(waitForLog("table#1: refused REnterRequest (kind 2): tables are not served yet"));

  R rob;  // other requests: the log line only, and the connection stays
  rob.set_messagetype(R::RRobotRequest);
  rob.mutable_robotrequest()->set_enter(true);
  ASSERT_TRUE(client.send(rob));
  EXPECT_TRUE(waitForLog("table#1: refused RRobotRequest (kind 16)"));
  EXPECT_TRUE(client.isConnected());
}

TEST_F(TableServerTest, UnparsableFrameClosesOnlyThatClient) {
  devserver::FramedClient keeper, intruder;
  ASSERT_TRUE(keeper.connect(server_->ports().table));
  ASSERT_TRUE(intruder.connect(server_->ports().table));
  const unsigned char lobbyKind[] = {0x02, 0x08, 0x01};  // kind 1 is no table kind
  ASSERT_TRUE(intruder.sendBytes(lobbyKind, sizeof lobbyKind));
  EXPECT_TRUE(intruder.waitForClose());
  EXPECT_TRUE(waitForLog("table#2: closed: a frame of 2 bytes that is not a table envelope"));

  R enter;
  enter.set_messagetype(R::REnterRequest);
  enter.mutable_enterrequest()->set_userid(1);
  enter.mutable_enterrequest()->set_dubo(1);
  ASSERT_TRUE(keeper.send(enter));
  EXPECT_TRUE(keeper.receive<R>().has_value());
}

}  // namespace
}  // namespace devserver_test
