// The daily-gift series and the inbox, each in its table beside the store's on a temporary
// folder: the day rule, claims once a day with the run going on or starting again, coins added
// in the same transaction, and the inbox numbered for the client's "after the last one" asks.
#include "devserver/ServerLog.h"
#include "devserver/lobby/DailyGift.h"
#include "devserver/store/DailyGiftStore.h"
#include "devserver/store/InboxStore.h"
#include "devserver/store/Store.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace devserver_test {
namespace {

using devserver::DailyGiftState;
using devserver::DailyGiftStore;
using devserver::GiftClaim;
using devserver::GiftCoins;
using devserver::InboxMessage;
using devserver::InboxStore;
using devserver::NewAccount;
using devserver::Store;

// Entry 0 belongs to day 1 of a run, so day 3 pays 30 and day 7 pays 70.
const GiftCoins kCoins{10, 20, 30, 40, 50, 60, 70};

// Opens the three stores on a temporary folder without a server, so the day is simply an argument
// of each call.
class HallStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { open(); }

  // Also called in the middle of a test to act as a restart. The gift and inbox stores were opened
  // on *store_, so they are released before it, and the old store is gone before the folder is
  // opened again.
  void open() {
    gifts_.reset();
    inbox_.reset();
    store_.reset();
    store_ = Store::open(folder_.file("data"), log_);
    ASSERT_TRUE(store_);
    gifts_ = DailyGiftStore::open(*store_, log_);
    inbox_ = InboxStore::open(*store_, log_);
    ASSERT_TRUE(gifts_);
    ASSERT_TRUE(inbox_);
  }
  // The id is known only once the account is created, so the nickname comes from a callback that
  // receives it: id 5 gives "n5". A failed creation returns 0.
  int64_t create(const std::string& name, int64_t coins) {
    const auto id = store_->createAccount(NewAccount{name, "hash", coins, 0},
                                          [](int64_t id) { return "n" + std::to_string(id); });
    EXPECT_TRUE(id.has_value());
    return id.value_or(0);
  }
  // Dereferences the lookup without a check, so it may be called only for accounts that exist.
  int64_t coinsOf(int64_t userId) { return store_->findAccount(userId)->coins; }

  // The order of these members matters, as they are destroyed from the bottom up: the stores go
  // before the log they were given, the log before the lines its callback writes to, and the
  // folder last.
  test_support::TemporaryFolder folder_{"ddz-hall-store"};
  std::vector<std::string> lines_;
  devserver::ServerLog log_{[this](const std::string& line) { lines_.push_back(line); }};
  std::unique_ptr<Store> store_;
  std::unique_ptr<DailyGiftStore> gifts_;
  std::unique_ptr<InboxStore> inbox_;
};

TEST(DailyGiftRule, YesterdaysGiftContinuesTheRunAndAnOlderOneStartsItAgain) {
  struct Case {
    std::optional<int> runDays;
    int64_t lastDay;
    int day;
    bool pending;
  };
  const int64_t today = 100;
  // With today at 100, a last gift on day 99 moves the run on by one, up to 7. One on day 98
  // starts it again at 1. One on day 100 or later leaves the day as it is with nothing pending, so
  // a clock set back from 150 cannot earn a second gift.
  const Case cases[] = {
      {std::nullopt, 0, 1, true},  // never taken
      {1, 99, 2, true},           {6, 99, 7, true},
      {7, 99, 7, true},                                // the run stays on its last day
      {3, 98, 1, true},                                // a day missed
      {3, 100, 3, false},                              // taken today
      {7, 100, 7, false},         {4, 150, 4, false},  // a clock set back: nothing until then
  };
  for (const Case& c : cases) {
    const DailyGiftState state = devserver::giftStateOn(today, c.runDays, c.lastDay);
    EXPECT_EQ(state.day, c.day) << c.runDays.value_or(0) << " up to " << c.lastDay;
    EXPECT_EQ(state.pending, c.pending) << c.runDays.value_or(0) << " up to " << c.lastDay;
  }
}

TEST(DailyGiftRule, CalendarDaysCountFrom1970) {
  // Worked with Python's datetime.date(...) - datetime.date(1970, 1, 1).
  EXPECT_EQ(devserver::daysFromCivil(1970, 1, 1), 0);
  // Days before 1970 count downwards, so the result is signed.
  EXPECT_EQ(devserver::daysFromCivil(1969, 12, 31), -1);
  EXPECT_EQ(devserver::daysFromCivil(2000, 3, 1), 11017);
  EXPECT_EQ(devserver::daysFromCivil(2015, 3, 5), 16499);
  // 29 February 2024 and 1 March must be neighbours, 19782 and 19783, which fails if the leap day
  // is left out.
  EXPECT_EQ(devserver::daysFromCivil(2024, 2, 29), 19782);
  EXPECT_EQ(devserver::daysFromCivil(2024, 3, 1), 19783);
}

TEST_F(HallStoreTest, AGiftIsTakenOnceADayWithTheRunDaysCoins) {
  const int64_t user = create("a", 1000);
  EXPECT_EQ(gifts_->stateOn(user, 500)->day, 1);
  // The claim returns the run day, the amount and the new total: day 1 pays 10, and 1000 + 10 =
  // 1010. The total is also read back from the account, to show that it was stored and not just
  // reported.
  const std::optional<GiftClaim> first = gifts_->claim(user, 500, kCoins);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->day, 1);
  EXPECT_EQ(first->amount, 10);
  EXPECT_EQ(first->coins, 1010);
  EXPECT_EQ(coinsOf(user), 1010);
  EXPECT_FALSE(gifts_->stateOn(user, 500)->pending);
  EXPECT_FALSE(gifts_->claim(user, 500, kCoins));  // once a day
  EXPECT_EQ(coinsOf(user), 1010);

  // The next days continue the run; a missed day starts it again.
  EXPECT_EQ(gifts_->claim(user, 501, kCoins)->amount, 20);
  EXPECT_EQ(gifts_->claim(user, 502, kCoins)->amount, 30);
  // Day 503 was skipped, so the last gift, on day 502, is two days old and the run starts again
  // with 10 coins.
  const std::optional<GiftClaim> again = gifts_->claim(user, 504, kCoins);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->day, 1);
  EXPECT_EQ(coinsOf(user), 1010 + 20 + 30 + 10);
}

TEST_F(HallStoreTest, ARunPastSevenDaysKeepsTheSeventhDaysCoins) {
  const int64_t user = create("a", 0);
  for (int64_t day = 1; day <= 9; ++day) ASSERT_TRUE(gifts_->claim(user, day, kCoins)) << day;
  // Claims on days 1 to 9 pay 280 for the first seven and 70 for each of the last two, 420 in all.
  EXPECT_EQ(coinsOf(user), 10 + 20 + 30 + 40 + 50 + 60 + 70 + 70 + 70);
  EXPECT_EQ(gifts_->stateOn(user, 10)->day, 7);
}

TEST_F(HallStoreTest, CoinsStopAtTheLargestCountAndAnUnknownAccountGetsNothing) {
  const int64_t rich = create("rich", std::numeric_limits<int64_t>::max() - 5);
  // Adding 10 to a count 5 below the limit would overflow int64_t. The sum stops at the largest
  // value and the claim still succeeds.
  EXPECT_EQ(gifts_->claim(rich, 1, kCoins)->coins, std::numeric_limits<int64_t>::max());
  EXPECT_FALSE(gifts_->claim(424242, 1, kCoins));
  // The state is worked out from the stored runs alone, so an unknown account looks like one that
  // never took a gift. It is the claim that refuses it.
  EXPECT_TRUE(gifts_->stateOn(424242, 1)->pending);  // nothing stored for it
}

TEST_F(HallStoreTest, TheRunOutlivesTheServer) {
  const int64_t user = create("a", 0);
  ASSERT_TRUE(gifts_->claim(user, 7, kCoins));
  // Everything is closed and read back from the folder, so the checks below see only what was
  // written to disk.
  open();
  EXPECT_FALSE(gifts_->stateOn(user, 7)->pending);
  EXPECT_EQ(gifts_->stateOn(user, 8)->day, 2);
}

TEST_F(HallStoreTest, InboxMessagesAreNumberedAndListedAfterTheLastOneHeld) {
  const int64_t alice = create("alice", 0);
  const int64_t bob = create("bob", 0);
  InboxMessage m;
  m.title = "t1";
  m.content = "c1";
  m.senderName = "系统";
  m.sendTime = "2024-01-02 03:04:05";
  const int64_t first = inbox_->add(alice, m).value();
  m.title = "t2";
  // Status 1 marks the message as read. Together with the first one, left at its default, it shows
  // that unreadCount leaves read messages out.
  m.status = 1;
  const int64_t second = inbox_->add(alice, m).value();
  m.title = "for bob";
  m.status = 0;
  ASSERT_TRUE(inbox_->add(bob, m));
  EXPECT_FALSE(inbox_->add(424242, m));  // no such account

  // The arguments are the account, the last id held and the most messages to return. Bob's letter
  // must not show up in Alice's list.
  std::vector<InboxMessage> all = inbox_->messagesAfter(alice, 0, 50);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].id, first);
  EXPECT_EQ(all[0].title, "t1");
  EXPECT_EQ(all[0].senderName, "系统");
  EXPECT_EQ(all[0].sendTime, "2024-01-02 03:04:05");
  EXPECT_EQ(all[1].id, second);
  // The id given is itself excluded: after `first` only the second message is left, and after
  // `second` none.
  EXPECT_EQ(inbox_->messagesAfter(alice, first, 50).size(), 1u);
  EXPECT_TRUE(inbox_->messagesAfter(alice, second, 50).empty());
  // With a limit of 1 the oldest message comes back, not the newest, so a client that asks in
  // steps from its last id misses nothing.
  EXPECT_EQ(inbox_->messagesAfter(alice, 0, 1).front().id, first);  // the oldest first
  EXPECT_EQ(inbox_->unreadCount(alice), 1);
  EXPECT_EQ(inbox_->unreadCount(bob), 1);
}

}  // namespace
}  // namespace devserver_test
