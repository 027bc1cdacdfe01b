// The win-run and best-multiplier records: the rule per hand, dated values, and whole days of
// hands through a store that must keep exactly two keys.
#include "table/model/TableRecords.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

namespace {

// Wednesday 1 May 2024. Day of the year: 31 + 29 + 31 + 30 + 1 = 122, so tm_yday 121. %W counts
// weeks from the first Monday; 1 January 2024 was a Monday, so the week of 29 April (day 120)
// is (120 - 1) / 7 + 1 = 18.
std::tm may1st2024() {
  // The fields are set by hand, as no call here works them out: years count from 1900, months from
  // 0 (4 is May), weekdays from Sunday as 0. The week number is derived from tm_yday and tm_wday,
  // so these two must agree with the date.
  std::tm local{};
  local.tm_year = 2024 - 1900;
  local.tm_mon = 4;
  local.tm_mday = 1;
  local.tm_wday = 3;
  local.tm_yday = 121;
  local.tm_hour = 20;
  return local;
}

// Thursday 2 May 2024, the same week.
std::tm may2nd2024() {
  // Day of the month, weekday and day of the year have to move together. With %W, (122 + 7 - 3) /
  // 7 = 18, where 3 is the number of days since Monday, so the week stays 18.
  std::tm local = may1st2024();
  local.tm_mday = 2;
  local.tm_wday = 4;
  local.tm_yday = 122;
  return local;
}

TEST(TableRecords, DatesOfTheTwoRecords) {
  const RecordDates dates = TableRecords::getRecordDates(may1st2024());
  EXPECT_EQ(dates.day, "2024_05_01");
  EXPECT_EQ(dates.week, "2024_05_01_18");
  // The week value begins with the full day, so it changes from 1 to 2 May although both lie in
  // week 18. A best stored on one day therefore no longer matches on the next.
  EXPECT_EQ(TableRecords::getRecordDates(may2nd2024()).week, "2024_05_02_18");
}

// A stored value is the date, one space and a number from 0 up to the int limit. Whatever breaks
// this form reads as 0, the same as no record. The date has to match as a whole: "2024_05_01_18"
// begins with the day but must not count for it.
TEST(TableRecords, StoredValueCountsOnlyForItsOwnDate) {
  const struct {
    const char* stored;
    const char* date;
    int value;
  } kCases[] = {
      {"2024_05_01 3", "2024_05_01", 3},
      {"2024_05_01_18 120", "2024_05_01_18", 120},
      {"2024_05_01 0", "2024_05_01", 0},
      {"2024_04_30 3", "2024_05_01", 0},       // yesterday's run
      {"2024_05_01_18 120", "2024_05_01", 0},  // another key's date
      {"", "2024_05_01", 0},
      {"2024_05_01", "2024_05_01", 0},  // no number
      {"2024_05_01 ", "2024_05_01", 0},
      {"2024_05_01 x", "2024_05_01", 0},
      {"2024_05_01 3x", "2024_05_01", 0},
      {"2024_05_01 -2", "2024_05_01", 0},
      {"2024_05_01 99999999999", "2024_05_01", 0},  // beyond int
      {"2024_05_01  3", "2024_05_01", 0},           // the date part would be "2024_05_01 "
      {"x2024_05_01 3", "2024_05_01", 0},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(TableRecords::readRecord(c.stored, c.date), c.value) << '"' << c.stored << '"';
  }
  // The written form is exactly the one that reads back, with a single space.
  EXPECT_EQ(TableRecords::writeRecord("2024_05_01", 7), "2024_05_01 7");
}

// run and best are the values before the hand, the new ones those after it. An empty newBest means
// the best is not to be stored again, which differs from storing 0. pending is the one popup the
// hand may raise.
struct SettleCase {
  const char* name;
  bool win;
  int bet;
  int run;
  int best;
  int newRun;
  std::optional<int> newBest;
  PendingRecord pending;
};

// A hand raises at most one popup, and the run comes first: it is due at a new run of 3 and from 5
// on. In those hands a higher multiplier is neither shown nor stored, so at the third win 120
// leaves the best at 60. A run of 4 has no popup, which lets the 120 through. A best must be
// strictly greater, so 60 against 60 and 0 against 0 give nothing.
const SettleCase kSettleCases[] = {
    {"a loss ends the run", false, 120, 4, 60, 0, std::nullopt, {}},
    {"first win, above the best", true, 120, 0, 60, 1, 120, {kRecordBestBet, 120}},
    {"second win, below the best", true, 30, 1, 60, 2, std::nullopt, {}},
    {"equal to the best is no record", true, 60, 1, 60, 2, std::nullopt, {}},
    {"third win: only the run popup, best kept",
     true,
     120,
     2,
     60,
     3,
     std::nullopt,
     {kRecordWinRun, 3}},
    {"fourth win: no run popup, the best may come",
     true,
     120,
     3,
     60,
     4,
     120,
     {kRecordBestBet, 120}},
    {"fourth win below the best: nothing", true, 15, 3, 60, 4, std::nullopt, {}},
    {"fifth win", true, 120, 4, 60, 5, std::nullopt, {kRecordWinRun, 5}},
    {"sixth win", true, 15, 5, 0, 6, std::nullopt, {kRecordWinRun, 6}},
    {"a first best of a new day", true, 15, 0, 0, 1, 15, {kRecordBestBet, 15}},
    {"a multiplier of 0 is never a best", true, 0, 0, 0, 1, std::nullopt, {}},
    {"the run saturates", true, 15, INT_MAX, 0, INT_MAX, std::nullopt, {kRecordWinRun, INT_MAX}},
};

TEST(TableRecords, OneResultPerHand) {
  for (const SettleCase& c : kSettleCases) {
    const TableRecords::Update update = TableRecords::settle(c.win, c.bet, c.run, c.best);
    EXPECT_EQ(update.run, c.newRun) << c.name;
    EXPECT_EQ(update.best, c.newBest) << c.name;
    EXPECT_EQ(update.pending.type, c.pending.type) << c.name;
    EXPECT_EQ(update.pending.value, c.pending.value) << c.name;
  }
}

// Stands in for the device's storage. A missing key reads as an empty string, and the lookup uses
// find because operator[] would add the key while reading and upset the checks on what was stored.
class MapStore : public RecordStore {
 public:
  std::string getStringForKey(const char* key) override {
    const auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
  }
  void setStringForKey(const char* key, const std::string& value) override { values[key] = value; }

  std::map<std::string, std::string> values;
};

// The day is a function so that each hand can be played on its own date.
struct HandStep {
  std::tm (*day)();
  bool win;
  int bet;
  PendingRecord pending;
  const char* dayValue;
  const char* weekValue;  // null: not stored yet
};

TEST(TableRecords, DaysOfHandsKeepTwoKeys) {
  const HandStep kSteps[] = {
      {may1st2024, true, 60, {kRecordBestBet, 60}, "2024_05_01 1", "2024_05_01_18 60"},
      {may1st2024, true, 30, {}, "2024_05_01 2", "2024_05_01_18 60"},
      {may1st2024, true, 120, {kRecordWinRun, 3}, "2024_05_01 3", "2024_05_01_18 60"},
      {may1st2024, true, 120, {kRecordBestBet, 120}, "2024_05_01 4", "2024_05_01_18 120"},
      {may1st2024, true, 15, {kRecordWinRun, 5}, "2024_05_01 5", "2024_05_01_18 120"},
      {may1st2024, false, 240, {}, "2024_05_01 0", "2024_05_01_18 120"},
      {may1st2024, true, 30, {}, "2024_05_01 1", "2024_05_01_18 120"},
      // A new day: yesterday's run and best read as 0.
      {may2nd2024, true, 30, {kRecordBestBet, 30}, "2024_05_02 1", "2024_05_02_18 30"},
  };
  // One store lives through all the steps, so every row builds on the one before. The loss at 240
  // ends the run but leaves the best at 120, as only a win can raise it.
  MapStore store;
  int step = 0;
  for (const HandStep& s : kSteps) {
    const PendingRecord pending = TableRecords::updateRecords(store, s.day(), s.win, s.bet);
    EXPECT_EQ(pending.type, s.pending.type) << "hand " << step;
    EXPECT_EQ(pending.value, s.pending.value) << "hand " << step;
    EXPECT_EQ(store.values["day"], s.dayValue) << "hand " << step;
    EXPECT_EQ(store.values["week"], s.weekValue) << "hand " << step;
    // A new date replaces the values under the same two keys. Keys made per date would grow this
    // count on 2 May.
    EXPECT_EQ(store.values.size(), 2u) << "hand " << step;
    ++step;
  }
}

TEST(TableRecords, FirstLossStoresZeroAndLeavesTheBestAlone) {
  MapStore store;
  EXPECT_FALSE(TableRecords::updateRecords(store, may1st2024(), false, 60).isPending());
  // The whole map is compared, so a "week" entry written by a loss would fail here.
  EXPECT_EQ(store.values, (std::map<std::string, std::string>{{"day", "2024_05_01 0"}}));
}

TEST(TableRecords, DamagedStoredValuesStartFromZero) {
  MapStore store;
  store.values["day"] = "garbage";
  // The date is right but the number is negative, so the best counts as 0 and 15 beats it. The
  // unreadable day value likewise gives a run of 0, and the win makes it 1. Both damaged strings
  // are overwritten.
  store.values["week"] = "2024_05_01_18 -1";
  const PendingRecord pending = TableRecords::updateRecords(store, may1st2024(), true, 15);
  EXPECT_EQ(pending.type, kRecordBestBet);
  EXPECT_EQ(pending.value, 15);
  EXPECT_EQ(store.values["day"], "2024_05_01 1");
  EXPECT_EQ(store.values["week"], "2024_05_01_18 15");
}

}  // namespace
