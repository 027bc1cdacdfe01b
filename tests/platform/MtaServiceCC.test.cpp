// The analytics stand-in: every call recorded in order, readable as lines, bounded, clearable.
#include "platform/analytics/MtaServiceCC.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Tencent::MtaServiceCC;

// The recording is static and shared by the whole test program, so it is cleared on both sides of
// a test: before, so that earlier calls don't count here, and after, so that nothing is left for
// whatever runs next.
class MtaServiceCCTest : public ::testing::Test {
 protected:
  void SetUp() override { MtaServiceCC::clearRecordedCalls(); }
  void TearDown() override { MtaServiceCC::clearRecordedCalls(); }
};

TEST_F(MtaServiceCCTest, RecordsEveryOperationInCallOrder) {
  MtaServiceCC::setDebugEnable(false);
  MtaServiceCC::commitEvents(10);
  MtaServiceCC::startStatServiceWithAppKey("ABC1234567890");
  MtaServiceCC::trackBeginPage("MainScene");
  MtaServiceCC::trackCustomBeginKVEvent("connectMaster", {{"address", "h:3411"}});
  MtaServiceCC::trackCustomEndKVEvent("connectMaster", {{"address", "h:3411"}});
  MtaServiceCC::trackCustomKVEvent("activityClicked", {{"username", "u"}, {"activity", "t"}});
  MtaServiceCC::trackEndPage("MainScene");

  const std::vector<std::string> expected = {
      "setDebugEnable 0",
      "commitEvents 10",
      "startStatServiceWithAppKey ABC1234567890",
      "trackBeginPage MainScene",
      "trackCustomBeginKVEvent connectMaster address=h:3411",
      "trackCustomEndKVEvent connectMaster address=h:3411",
      "trackCustomKVEvent activityClicked activity=t username=u",  // keys in order
      "trackEndPage MainScene",
  };
  // The whole list is compared, so a missing, extra or swapped line fails the test.
  EXPECT_EQ(MtaServiceCC::getRecordedLines(), expected);
}

TEST_F(MtaServiceCCTest, CallsKeepTheirFields) {
  MtaServiceCC::setDebugEnable(true);
  MtaServiceCC::trackCustomKVEvent("CardException", {{"error", "invalid card size"}});
  const std::vector<Tencent::MtaCall> calls = MtaServiceCC::getRecordedCalls();
  // The size is asserted, not just expected, because the checks below index both elements.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].operation, "setDebugEnable");
  // A bool argument is kept in the number field, true as 1. A call without a name leaves "" and
  // one without a number leaves 0.
  EXPECT_EQ(calls[0].number, 1);
  EXPECT_EQ(calls[0].name, "");
  EXPECT_EQ(calls[1].operation, "trackCustomKVEvent");
  EXPECT_EQ(calls[1].name, "CardException");
  EXPECT_EQ(calls[1].properties, (MtaServiceCC::Properties{{"error", "invalid card size"}}));
  EXPECT_EQ(calls[1].number, 0);
}

TEST_F(MtaServiceCCTest, ClearForgetsEverything) {
  MtaServiceCC::trackBeginPage("GameScene");
  MtaServiceCC::clearRecordedCalls();
  EXPECT_TRUE(MtaServiceCC::getRecordedCalls().empty());
  // A call made after the clear shows that recording goes on, and that it starts from nothing.
  MtaServiceCC::trackEndPage("GameScene");
  EXPECT_EQ(MtaServiceCC::getRecordedLines(), std::vector<std::string>{"trackEndPage GameScene"});
}

TEST_F(MtaServiceCCTest, RecordingKeepsOnlyTheNewestCalls) {
  const int total = static_cast<int>(MtaServiceCC::kMaxRecordedCalls) + 3;
  for (int i = 0; i < total; ++i) MtaServiceCC::commitEvents(i);
  const std::vector<Tencent::MtaCall> calls = MtaServiceCC::getRecordedCalls();
  // With numbers counted up from 0 and three calls too many, the front must be 3 and the back the
  // last number sent.
  ASSERT_EQ(calls.size(), MtaServiceCC::kMaxRecordedCalls);
  EXPECT_EQ(calls.front().number, 3);  // calls 0, 1 and 2 were forgotten
  EXPECT_EQ(calls.back().number, total - 1);
}

TEST_F(MtaServiceCCTest, CallsFromSeveralThreadsAreAllRecorded) {
  constexpr int kThreads = 4;
  constexpr int kCallsEach = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while the threads run. Thread t sends t *
    // 200 to t * 200 + 199, so the four threads cover 0 to 799 without overlap.
    threads.emplace_back([t] {
      for (int i = 0; i < kCallsEach; ++i) MtaServiceCC::commitEvents(t * kCallsEach + i);
    });
  }
  // Every thread must be joined before the recording is read, and before the vector goes, since
  // destroying a joinable std::thread ends the program.
  for (std::thread& thread : threads) thread.join();
  std::vector<bool> seen(kThreads * kCallsEach, false);
  // Only presence is checked, as the threads may interleave in any order. The test needs a
  // recording bound of at least 800 calls, and at() throws for a number outside 0 to 799.
  for (const Tencent::MtaCall& call : MtaServiceCC::getRecordedCalls())
    seen.at(static_cast<size_t>(call.number)) = true;
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << i;
}

}  // namespace
