// Host events for a directly linked host: the analytics they report and the events they queue.
#include "core/Callback.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/EventManager.h"
#include "core/GameConfig.h"
#include "core/GameEvent.h"
#include "core/HostBridge.h"
#include "core/HostDeliveryGate.h"
#include "core/NetworkManager.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/EngineTest.h"
#include "platform/analytics/MtaServiceCC.h"
#include "platform/secrets/SecretStore.h"
#include "tests/core/support/NetworkFixture.h"
#include "tests/core/support/RecordingHostBridge.h"

namespace {

using Strings = std::vector<std::string>;

// The host bridge, event queue, recorded analytics, settings and stores are process-wide, so SetUp
// resets them before each test. A test calls one Callback entry point, then compares what drain(),
// analytics() and m_bridge recorded.
class CallbackTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::SecretStore::reset();  // the protected store follows the test's writable folder
    HostDeliveryGate::open();
    GameConfig::resetSettings();
    NetworkManager::purgeNetworkManager();
    EventManager::sharedEventManager()->clear();
    Tencent::MtaServiceCC::clearRecordedCalls();
    m_bridge = std::make_shared<testing_support::RecordingHostBridge>();
    // The global bridge and m_bridge share one recorder, which lets a test read the lines it
    // received.
    setHostBridge(m_bridge);
  }
  void TearDown() override {
    setHostBridge(nullptr);
    EventManager::sharedEventManager()->clear();
    platform::SecretStore::reset();
    EngineTest::TearDown();
  }

  // Takes events off the queue until out() gives null and returns them as text, oldest first. The
  // caller of out() owns the event, hence the delete, which must come after describe() has read
  // it. A second call sees only events queued since the first.
  static Strings drain() {
    Strings seen;
    while (GameEvent* event = EventManager::sharedEventManager()->out()) {
      seen.push_back(testing_support::describe(*event));
      delete event;
    }
    return seen;
  }
  static Strings analytics() { return Tencent::MtaServiceCC::getRecordedLines(); }

  std::shared_ptr<testing_support::RecordingHostBridge> m_bridge;
};

TEST_F(CallbackTest, MasterConnectedEndsTheConnectEvent) {
  ASSERT_TRUE(GameConfig::applySettings(
      {"lobby.example", "ABC1234567890", "store.example", "com.example"}));
  Callback::callMasterConnected();
  EXPECT_EQ(analytics(), Strings{"trackCustomEndKVEvent connectMaster address=lobby.example:3411"});
  EXPECT_TRUE(logContains("Master Connect success "));
  // The text after the event number is its argument; an event without one still leaves the
  // trailing space.
  EXPECT_EQ(drain(), Strings{"local 0 "});
}

TEST_F(CallbackTest, MasterConnectFailedReportsAddressAndTheStoredAccount) {
  engine::UserDefault::getInstance()->setStringForKey("username", "来宾123");
  Callback::callMasterConnectFailed("10.1.2.3", 3412);
  EXPECT_TRUE(logContains("callMasterConnectFailed"));
  // The event is queued inside the call itself, before any frame has run; only the analytics wait
  // for step().
  EXPECT_EQ(drain(), Strings{"local 2 "});
  step();  // the stored account is read on the engine thread, at the next frame
  EXPECT_EQ(analytics(), (Strings{"trackCustomKVEvent masterConnectFailed address=10.1.2.3:3412",
                                  "trackCustomEndKVEvent connectMaster address=127.0.0.1:3411",
                                  "trackCustomEndKVEvent login username=来宾123"}));
}

// A guest's stored name is its credential: the report carries its masked form.
TEST_F(CallbackTest, MasterConnectFailedMasksAStoredNameThatIsTheCredential) {
  // Storing the same text as name and password is what makes the name a credential here.
  ASSERT_TRUE(DataManager::setStoredAccount("来宾123", "来宾123"));
  Callback::callMasterConnectFailed("10.1.2.3", 3412);
  (void)drain();
  step();
  // The mask gives the length in UTF-8 bytes: two Chinese characters of 3 bytes each plus three
  // digits make 9.
  EXPECT_EQ(analytics().back(), "trackCustomEndKVEvent login username=<hidden 9 bytes>");
}

TEST_F(CallbackTest, MasterDisconnectedQueuesThenClosesTheTable) {
  Callback::callMasterDisconnected();
  EXPECT_TRUE(logContains("callMasterDisconnected"));
  EXPECT_EQ(drain(), Strings{"local 1 "});
  EXPECT_EQ(m_bridge->getLines(), Strings{"disconnectRoom"});
}

TEST_F(CallbackTest, RoomOutcomesReportTheirAddress) {
  Callback::callRoomConnected("t.example", 4001);
  Callback::callRoomConnectFailed("t.example", 4002);
  // Success gives one line and failure two, since a failed attempt also has to end the connectRoom
  // event.
  EXPECT_EQ(analytics(), (Strings{"trackCustomEndKVEvent connectRoom address=t.example:4001",
                                  "trackCustomKVEvent roomConnectFailed address=t.example:4002",
                                  "trackCustomEndKVEvent connectRoom address=t.example:4002"}));
  EXPECT_EQ(drain(), (Strings{"local 3 ", "local 5 "}));
}

TEST_F(CallbackTest, PlatformResultsQueueTheirEvents) {
  // Eight calls leave seven events, so one of them queues nothing. The second argument of
  // callWeixinLoginSuccess picks the event, 16 for "login" and 17 for "bind", and the "ignored"
  // texts do not reach the queue.
  Callback::callRoomDisconnected(true);
  Callback::callRemoveChargeLoading();
  Callback::callWeixinLoginSuccess("c1", "login");
  Callback::callWeixinLoginSuccess("c2", "bind");
  Callback::callWeixinLoginRetrun();
  Callback::callWeixinShareSuccess("ignored");
  Callback::callWeixinShareFault("ignored");
  Callback::callWeixinPaySuccess("P7");
  EXPECT_EQ(drain(), (Strings{"local 4 true", "local 12 ", "local 16 c1", "local 17 c2",
                              "local 18 ", "local 19 ", "local 20 P7"}));
  EXPECT_TRUE(analytics().empty());
}

TEST_F(CallbackTest, AvatarWithNegativeLengthIsRefused) {
  const char bytes[] = {'a', '\0', 'b'};
  // The length is signed here, and -1 turned into an unsigned size would be enormous, so it must
  // be refused before any byte is copied.
  Callback::callAvatarChange(bytes, -1);
  EXPECT_TRUE(logContains("callAvatarChange refused a negative length -1"));
  EXPECT_TRUE(drain().empty());
  Callback::callAvatarChange(bytes, 3);
  // The explicit length 12 is 9 characters of "local 13 " plus 3 bytes of data. Without it the
  // expected string would stop at the zero byte and hide a truncated copy.
  EXPECT_EQ(drain(), Strings{std::string("local 13 a\0b", 12)});
}

TEST_F(CallbackTest, DataGoesToTheStreams) {
  // Each buffer holds one complete frame, so a single receive call is enough to queue its event.
  // The two entry points must feed separate streams, which the "master" and "room" prefixes tell
  // apart.
  const std::string whole = testing_support::frame(testing_support::masterFuli(4));
  Callback::callMasterDataRecv(whole.data(), static_cast<unsigned>(whole.size()));
  const std::string chat = testing_support::frame(testing_support::roomChat("hi"));
  Callback::callRoomDataRecv(chat.data(), static_cast<unsigned>(chat.size()));
  EXPECT_EQ(drain(), (Strings{"master 32 count=4", "room 27 chat=hi"}));
}

}  // namespace
