// GameEvent and GameMessage: one payload per event, matching its kind, owned by the event.
#include "core/GameEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "MasterMessage.pb.h"
#include "RoomMessage.pb.h"
#include "core/GameMessage.h"

namespace {

// A copy would hold the same payload pointer, and the second destructor would delete it again;
// copying therefore must not compile.
static_assert(!std::is_copy_constructible_v<GameEvent>, "an event owns its payload");
static_assert(!std::is_copy_assignable_v<GameEvent>, "an event owns its payload");

// The pointer's type picks the constructor and with it the kind. The event takes the raw pointer
// over, so the test keeps its own copy only to compare addresses and must not delete it.
TEST(GameEvent, EachConstructorSetsItsKindAndOnlyItsPayload) {
  auto* master = new protocol::MMessageWrapper();
  GameEvent masterEvent(master);
  EXPECT_EQ(masterEvent.getGameEventType(), kEventMaster);
  EXPECT_EQ(masterEvent.getMasterMessage(), master);
  EXPECT_EQ(masterEvent.getRoomMessage(), nullptr);
  EXPECT_EQ(masterEvent.getGameMessage(), nullptr);
  EXPECT_TRUE(masterEvent.hasPayload());

  auto* room = new protocol::RMessageWrapper();
  GameEvent roomEvent(room);
  EXPECT_EQ(roomEvent.getGameEventType(), kEventRoom);
  EXPECT_EQ(roomEvent.getRoomMessage(), room);
  EXPECT_EQ(roomEvent.getMasterMessage(), nullptr);
  EXPECT_EQ(roomEvent.getGameMessage(), nullptr);

  auto* local = new GameMessage(kMsgRoomConnected);
  GameEvent localEvent(local);
  EXPECT_EQ(localEvent.getGameEventType(), kEventLocal);
  EXPECT_EQ(localEvent.getGameMessage(), local);
  EXPECT_EQ(localEvent.getMasterMessage(), nullptr);
  EXPECT_EQ(localEvent.getRoomMessage(), nullptr);
  // The payloads are deleted with the events; the leak checker holds us to it.
}

// Plain numbers are compared, so reordering the enumerators fails here even though code using the
// names would still build.
TEST(GameEvent, KindNumbersAreTheQueueContract) {
  EXPECT_EQ(kEventRoom, 0);
  EXPECT_EQ(kEventMaster, 1);
  EXPECT_EQ(kEventLocal, 2);
}

TEST(GameEvent, EventBuiltFromNullCarriesNothing) {
  // A bare nullptr would fit all three pointer constructors and be ambiguous; the cast chooses the
  // local one. The kind is set even so, which means the kind alone does not prove that a payload
  // is there.
  GameEvent event(static_cast<GameMessage*>(nullptr));
  EXPECT_EQ(event.getGameEventType(), kEventLocal);
  EXPECT_FALSE(event.hasPayload());
}

TEST(GameMessage, BodyIsAByteStringKeptExactly) {
  // The length must be given: built from the literal alone, the string would end at the first zero
  // byte and hold 4 of the 7 bytes.
  const std::string image("\x89PNG\0\0\x01", 7);  // zero bytes inside
  GameMessage avatar(kMsgAvatarChange, image);
  EXPECT_EQ(avatar.getMessageType(), kMsgAvatarChange);
  EXPECT_EQ(avatar.getMessageBody().size(), 7u);
  EXPECT_EQ(avatar.getMessageBody(), image);

  // The constructor without a body leaves it empty.
  GameMessage connected(kMsgMasterConnected);
  EXPECT_EQ(connected.getMessageBody(), "");
}

// Numbers 6, 7 and 10 have no row. A kind inserted without an explicit value would shift the ones
// after it, and the rows would show which.
TEST(GameMessage, KindValuesAreFixed) {
  struct Row {
    EGameMessageType type;
    int value;
  };
  const Row rows[] = {
      {kMsgMasterConnected, 0},      {kMsgMasterDisconnected, 1},  {kMsgMasterConnectFailed, 2},
      {kMsgRoomConnected, 3},        {kMsgRoomDisconnected, 4},    {kMsgRoomConnectFailed, 5},
      {kMsgLoginThirdFail, 8},       {kMsgLoginAccount, 9},        {kMsgStatusChange, 11},
      {kMsgRemoveChargeLoading, 12}, {kMsgAvatarChange, 13},       {kMsgAvatarSelected, 14},
      {kMsgBackToHall, 15},          {kMsgWeixinLogin, 16},        {kMsgWeixinBind, 17},
      {kMsgWeixinLoginReturn, 18},   {kMsgWeixinShareSuccess, 19}, {kMsgWeixinPaySuccess, 20},
  };
  for (const Row& row : rows) EXPECT_EQ(static_cast<int>(row.type), row.value);
}

}  // namespace
