// The event queue on one thread: first in, first out; refusals; purge leaves the queue alone.
#include "core/EventManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MasterMessage.pb.h"
#include "RoomMessage.pb.h"
#include "core/GameEvent.h"
#include "tests/core/support/LogCapture.h"

namespace {

using testing_support::LogCapture;

// Declared first: GoogleTest runs tests in declaration order (no shuffling here), and nothing
// in this executable touches the queue before it, so it sees the queue's creation.
TEST(EventManagerLifecycle, FirstUseLogsInitOnceAndTheQueueIsUnique) {
  // The capture has to exist before the first sharedEventManager() call, because the init line is
  // written while the queue is created. The second call must add no line, so the list compared
  // below holds exactly one entry.
  LogCapture log;
  EventManager* queue = EventManager::sharedEventManager();
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(EventManager::sharedEventManager(), queue);
  EXPECT_EQ(log.getLines(), std::vector<std::string>{"Event Manager Init"});
}

// The queue is shared by the whole process, so events one test leaves behind would show up in the
// next test's drain(). Clearing on both sides keeps a test that stopped early at an ASSERT from
// spoiling its successors.
class EventManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { queue()->clear(); }
  void TearDown() override { queue()->clear(); }
  static EventManager* queue() { return EventManager::sharedEventManager(); }

  // Takes every event out, recording "<kind>:<detail>" per event, and deletes them.
  static std::vector<std::string> drain() {
    std::vector<std::string> seen;
    // A null from out() means the queue is empty and ends the loop. This is unambiguous because
    // in() refuses null events, so none can sit in the middle of the queue.
    while (GameEvent* event = queue()->out()) {
      // The kind decides which payload getter is read. Protobuf types are recorded as their enum
      // numbers and local messages as their body, so a local event with body "a" becomes
      // "local:a".
      switch (event->getGameEventType()) {
        case kEventMaster:
          seen.push_back("master:" + std::to_string(event->getMasterMessage()->messagetype()));
          break;
        case kEventRoom:
          seen.push_back("room:" + std::to_string(event->getRoomMessage()->messagetype()));
          break;
        case kEventLocal:
          seen.push_back("local:" + event->getGameMessage()->getMessageBody());
          break;
      }
      // out() has handed the event over, so it is deleted here, after its text has been copied
      // into the result.
      delete event;
    }
    return seen;
  }
};

TEST_F(EventManagerTest, OutOnAnEmptyQueueIsNullAndChangesNothing) {
  EXPECT_EQ(queue()->out(), nullptr);
  EXPECT_EQ(queue()->size(), 0u);
  EXPECT_EQ(queue()->out(), nullptr);
}

TEST_F(EventManagerTest, EventsLeaveInTheOrderTheyCameAcrossKinds) {
  auto* master = new protocol::MMessageWrapper();
  master->set_messagetype(protocol::MMessageWrapper_MMessageType_MLoginResult);
  auto* room = new protocol::RMessageWrapper();
  room->set_messagetype(protocol::RMessageWrapper_RMessageType_RDizhuChupai);
  queue()->in(new GameEvent(new GameMessage(kMsgMasterConnected, "first")));
  queue()->in(new GameEvent(master));
  queue()->in(new GameEvent(room));
  queue()->in(new GameEvent(new GameMessage(kMsgRoomDisconnected, "last")));
  // Size is checked before drain(), which empties the queue.
  EXPECT_EQ(queue()->size(), 4u);
  // 28 and 25 are the numeric values of the two enum constants set above, so renumbering them in
  // the message definitions breaks this expectation.
  EXPECT_EQ(drain(),
            (std::vector<std::string>{"local:first", "master:28", "room:25", "local:last"}));
  EXPECT_EQ(queue()->size(), 0u);
}

TEST_F(EventManagerTest, TheCallerOwnsWhatOutReturns) {
  queue()->in(new GameEvent(new GameMessage(kMsgBackToHall, "true")));
  GameEvent* event = queue()->out();
  ASSERT_NE(event, nullptr);
  // The message type is read directly here, since drain() records only the body of a local event.
  EXPECT_EQ(event->getGameMessage()->getMessageType(), kMsgBackToHall);
  EXPECT_EQ(queue()->out(), nullptr);  // taken once only
  delete event;
}

TEST_F(EventManagerTest, NullEventIsRefusedOnceAndTheQueueStillWorks) {
  queue()->in(new GameEvent(new GameMessage(kMsgStatusChange, "a")));
  // Capturing starts after the valid event is queued, so the count of one covers the refusal
  // alone.
  LogCapture log;
  queue()->in(nullptr);
  EXPECT_EQ(log.getLines().size(), 1u);
  EXPECT_EQ(log.countPrefix("EventManager::in refused a null event"), 1);
  EXPECT_EQ(queue()->size(), 1u);
  queue()->in(new GameEvent(new GameMessage(kMsgStatusChange, "b")));
  EXPECT_EQ(drain(), (std::vector<std::string>{"local:a", "local:b"}));
}

TEST_F(EventManagerTest, EventWithoutItsPayloadIsRefusedAndDeleted) {
  LogCapture log;
  // The cast selects the room constructor; a bare nullptr would fit several payload pointer types
  // and not compile. The log then reports this event as kind 0, while the master wrapper in the
  // batch test is kind 1.
  queue()->in(new GameEvent(static_cast<protocol::RMessageWrapper*>(nullptr)));
  EXPECT_EQ(log.getLines(), std::vector<std::string>{
                                "EventManager::in refused an event of kind 0 without its payload"});
  EXPECT_EQ(queue()->size(), 0u);  // and the leak checker sees the refused event deleted
  queue()->in(new GameEvent(new GameMessage(kMsgStatusChange, "ok")));
  EXPECT_EQ(drain(), std::vector<std::string>{"local:ok"});
}

TEST_F(EventManagerTest, BatchAppendKeepsOrderAndRefusesEachBadEventAlone) {
  queue()->in(new GameEvent(new GameMessage(kMsgStatusChange, "before")));
  // Bad entries stand between good ones, so stopping at the first refusal would lose "2".
  std::vector<GameEvent*> batch = {
      new GameEvent(new GameMessage(kMsgStatusChange, "1")),
      nullptr,
      new GameEvent(static_cast<protocol::MMessageWrapper*>(nullptr)),
      new GameEvent(new GameMessage(kMsgStatusChange, "2")),
  };
  LogCapture log;
  queue()->in(batch);
  // The call empties the caller's vector, leaving no pointers behind that could be deleted a
  // second time.
  EXPECT_TRUE(batch.empty());
  // Refusals are logged in batch order: the null entry first, then the master event without a
  // payload.
  EXPECT_EQ(log.getLines(),
            (std::vector<std::string>{
                "EventManager::in refused a null event; build the payload and wrap it first",
                "EventManager::in refused an event of kind 1 without its payload"}));
  EXPECT_EQ(drain(), (std::vector<std::string>{"local:before", "local:1", "local:2"}));
  std::vector<GameEvent*> empty;
  queue()->in(empty);
  EXPECT_EQ(queue()->size(), 0u);
}

TEST_F(EventManagerTest, PurgeOnlyLogsAndLeavesQueuedEventsInPlace) {
  // The pointer is kept to compare after the purge. Together with the surviving "kept" event, it
  // shows that the same queue lives on rather than a fresh one.
  EventManager* before = queue();
  queue()->in(new GameEvent(new GameMessage(kMsgStatusChange, "kept")));
  LogCapture log;
  EventManager::purgeEventManager();
  EXPECT_EQ(log.getLines(), std::vector<std::string>{"Event Manager Destroy"});
  EXPECT_EQ(EventManager::sharedEventManager(), before);
  queue()->release();  // does nothing: the queue stays usable
  EXPECT_EQ(drain(), std::vector<std::string>{"local:kept"});
}

TEST_F(EventManagerTest, ClearDeletesEveryQueuedEvent) {
  for (int i = 0; i < 3; ++i)
    queue()->in(new GameEvent(new GameMessage(kMsgStatusChange, std::to_string(i))));
  // Three events are queued, so clear() must go beyond the front one. The checks below see the
  // emptiness; the deletion itself shows only under the leak checker.
  queue()->clear();
  EXPECT_EQ(queue()->size(), 0u);
  EXPECT_EQ(queue()->out(), nullptr);
}

}  // namespace
