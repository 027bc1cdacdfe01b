// The win-run and best-multiplier records, one dated key each.
#include "table/model/TableRecords.h"

#include <charconv>  // std::from_chars
#include <climits>

namespace {

// Keeps each record as text that starts with its date, so a value from another date reads as 0
// without any clean-up. updateRecords runs the whole cycle: it builds the dates, reads both values
// after a win, lets settle decide and writes back the outcome. settle itself touches no store and
// works on plain numbers.
constexpr char kDateSeparator = ' ';

std::string formatDate(const char* format, const std::tm& local) {
  char text[64] = {};
  // strftime returns 0 when the text does not fit, and the length then yields an empty string
  // instead of undefined buffer contents.
  const std::size_t length = std::strftime(text, sizeof text, format, &local);
  return std::string(text, length);
}

}  // namespace

RecordDates TableRecords::getRecordDates(const std::tm& local) {
  return RecordDates{formatDate("%Y_%m_%d", local), formatDate("%Y_%m_%d_%W", local)};
}

int TableRecords::readRecord(const std::string& stored, const std::string& date) {
  const std::size_t split = stored.rfind(kDateSeparator);
  if (split == std::string::npos || stored.compare(0, split, date) != 0) {
    return 0;
  }
  const char* first = stored.data() + split + 1;
  const char* last = stored.data() + stored.size();
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  // The number must fill the rest of the value, so "2024_05_01 3x" reads as 0, not 3. from_chars
  // itself reports an empty or out-of-range number.
  if (error != std::errc() || end != last || first == last || value < 0) return 0;
  return value;
}

std::string TableRecords::writeRecord(const std::string& date, int value) {
  return date + kDateSeparator + std::to_string(value);
}

TableRecords::Update TableRecords::settle(bool win, int bet, int run, int best) {
  Update update;
  if (!win) return update;
  update.run = run < INT_MAX ? run + 1 : INT_MAX;
  // A stored run of 3 becomes 4 and misses this branch, so a new best can still be recorded on
  // that hand.
  if (update.run == kFirstRunShown || update.run >= kRunShownFrom) {
    update.pending = PendingRecord{kRecordWinRun, update.run};
  } else if (bet > best && bet > 0) {
    update.best = bet;
    update.pending = PendingRecord{kRecordBestBet, bet};
  }
  return update;
}

PendingRecord TableRecords::updateRecords(RecordStore& store, const std::tm& local, bool win,
                                          int bet) {
  const RecordDates dates = getRecordDates(local);
  int run = 0;
  int best = 0;
  // A loss needs neither stored value: settle returns run 0, which is written below, and the best
  // stays untouched.
  if (win) {
    run = readRecord(store.getStringForKey(kRunKey), dates.day);
    best = readRecord(store.getStringForKey(kBestKey), dates.week);
  }
  const Update update = settle(win, bet, run, best);
  if (update.best) store.setStringForKey(kBestKey, writeRecord(dates.week, *update.best));
  store.setStringForKey(kRunKey, writeRecord(dates.day, update.run));
  return update.pending;
}
