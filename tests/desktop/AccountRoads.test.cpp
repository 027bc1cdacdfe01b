// The desktop host's part in the account roads: a payment confirmed in sandbox mode (the charge
// confirmation sent, no cancel), the two flags, the SMS code read from the server's log, and
// every account road naming only selectors and actions that exist.
#include "desktop/AccountRoads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "MasterMessage.pb.h"
#include "core/EventManager.h"
#include "core/GameEvent.h"
#include "core/GameMessage.h"
#include "core/HostBridge.h"
#include "core/HostDeliveryGate.h"
#include "core/NetworkManager.h"
#include "desktop/AsioHostBridge.h"
#include "desktop/DesktopOptions.h"
#include "desktop/HostRecord.h"
#include "support/TemporaryFolder.h"
#include "tests/core/support/RecordingHostBridge.h"

namespace {

// The kinds of the local events queued so far (taken out of the queue).
std::vector<int> takeLocalKinds() {
  std::vector<int> kinds;
  // The caller owns each event taken out, hence the delete. Events of other kinds are dropped too,
  // so the queue is empty afterwards.
  while (GameEvent* event = EventManager::sharedEventManager()->out()) {
    if (event->getGameEventType() == kEventLocal)
      kinds.push_back(event->getGameMessage()->getMessageType());
    delete event;
  }
  return kinds;
}

TEST(AccountRoadsHost, ASandboxPaymentIsConfirmedAfterItsDelay) {
  // The gate, manager and queue are shared by the whole process, so state left by an earlier test
  // is cleared before anything is counted.
  HostDeliveryGate::open();
  NetworkManager::purgeNetworkManager();
  EventManager::sharedEventManager()->clear();
  // The confirmation goes out through whatever host is installed: a recording one here.
  auto recording = std::make_shared<testing_support::RecordingHostBridge>();
  setHostBridge(recording);
  auto record = std::make_shared<HostRecord>();
  AsioHostBridge bridge(SAsioHostSettings{"", 0, 0.05}, record);
  bridge.start();
  EXPECT_EQ(bridge.callLocalString("pay", "pay order150305100000103723"), "");
  std::vector<int> kinds;
  // The confirmation arrives asynchronously after the 0.05 delay, so the queue is polled every 5
  // ms. The 5 second limit turns a missing event into a failed expectation instead of a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (kinds.empty() && std::chrono::steady_clock::now() < deadline) {
    kinds = takeLocalKinds();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The loop stops at the first batch that is not empty, so this compares that whole batch: a
  // second local event in it would fail the test.
  EXPECT_EQ(kinds, std::vector<int>{kMsgRemoveChargeLoading});
  const std::vector<protocol::MMessageWrapper> sent = recording->getMasterEnvelopes();
  ASSERT_EQ(sent.size(), 1u) << "one confirmation, no cancel";
  EXPECT_EQ(sent[0].messagetype(), protocol::MMessageWrapper_MMessageType_MCharge);
  // The order number is the command's text after "pay order", without that word.
  EXPECT_EQ(sent[0].charge().orderno(), "150305100000103723");
  EXPECT_EQ(sent[0].charge().quantity(), 1);
  // find gives a position, so 0 is already a match.
  EXPECT_GE(record->find("payment of order 150305100000103723 confirmed (sandbox)"), 0);
  // The bridge is stopped before the recording host, queue and manager are taken away, so it
  // cannot report into them during the cleanup.
  bridge.stop();
  setHostBridge(nullptr);
  EventManager::sharedEventManager()->clear();
  NetworkManager::purgeNetworkManager();
}

TEST(AccountRoadsHost, TheSandboxAndSmsLogFlags) {
  SDesktopOptions options;
  std::string error;
  ASSERT_TRUE(
      parseDesktopOptions({"--sandbox-pay", "--sms-log", "/tmp/server.log"}, options, error))
      << error;
  EXPECT_TRUE(options.sandboxPay);
  EXPECT_EQ(options.smsLog, "/tmp/server.log");
  SDesktopOptions plain;
  // An empty argument list is valid and leaves sandbox payment off.
  ASSERT_TRUE(parseDesktopOptions({}, plain, error));
  EXPECT_FALSE(plain.sandboxPay);
  // The flag needs a file name after it; on its own it makes parsing fail.
  EXPECT_FALSE(parseDesktopOptions({"--sms-log"}, plain, error));
  EXPECT_NE(desktopUsage().find("--sandbox-pay"), std::string::npos);
}

TEST(AccountRoadsHost, TheSmsCodeIsTheLastTheServersLogHolds) {
  test_support::TemporaryFolder folder{"ddz-sms"};
  const std::string log = folder.file("devserver.log");
  std::string code;
  // The log name is a setting that outlives this test, so it is emptied here and again at the end.
  setSmsLogFile("");
  EXPECT_FALSE(lastSmsCode(code)) << "no log named";
  setSmsLogFile(log);
  EXPECT_FALSE(lastSmsCode(code)) << "no file yet";
  {
    // The inner scope closes the stream, which flushes the lines to disk before lastSmsCode reads
    // them.
    std::ofstream out(log);
    out << "devserver: lobby#1: login ok\n"
        << "devserver: sms gateway: to 138****8000 (user 1): your code is 111111\n"
        << "devserver: sms gateway: to 139****9000 (user 1): your code is 222222\n"
        << "devserver: lobby#1: something else\n";
  }
  ASSERT_TRUE(lastSmsCode(code));
  // Two codes are in the file and an unrelated line follows them, so the result must be the last
  // code found, 222222, not the first one and not whatever the final line holds.
  EXPECT_EQ(code, "222222");
  setSmsLogFile("");
}

TEST(AccountRoadsHost, EveryAccountRoadNamesSelectorsAndActionsThatExist) {
  std::vector<const SRoad*> roads;
  // Takes addresses of the list's own elements, so those must stay in place while the runner uses
  // them.
  for (const SRoad& road : builtInRoads()) roads.push_back(&road);
  for (const char* name : {"activities", "bind-phone", "phone-login", "nickname", "show-nickname",
                           "game-record", "buy-pack", "sell-coins", "rankings", "inbox"}) {
    // Looks the roads up by name as well, because one missing from the built-in list would
    // otherwise simply go unchecked by the runner below.
    EXPECT_NE(findRoad(name), nullptr) << name;
  }
  RoadRunner runner(roads,
                    SRoadContext{"a", "b", nullptr, nullptr, [](const std::string&) {}, nullptr});
  // No step is run: the status is read straight after construction, and the failure text is
  // printed if it is not kRunning.
  EXPECT_EQ(runner.status(), RoadRunner::EStatus::kRunning) << runner.failure();
}

}  // namespace
