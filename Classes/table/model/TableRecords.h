// The own player's two records at the table: the day's run of won hands and the best table
// multiplier won with that day. Each lives under one fixed key whose value carries the date it
// belongs to ("2024_05_01 3"), so a new day reads as 0 and the store does not grow a key per
// day. The rule is pure; updateRecords reads and writes through a small store interface.
// Not thread-safe.
#pragma once

#include <ctime>
#include <optional>
#include <string>

/// The record popup due at the next restart (m_iRecordType, m_iRecordValue).
enum ERecordType {
  kRecordNone = 0,
  kRecordWinRun = 1,   // "liansheng.png": the run of won hands
  kRecordBestBet = 2,  // "zuigaobei.png": the best multiplier won with
};

struct PendingRecord {
  int type = kRecordNone;  // an ERecordType
  int value = 0;           // the number the popup shows
  [[nodiscard]] bool isPending() const { return type != kRecordNone; }
};

/// The dates the two records belong to, from the local time when the own result is handled.
struct RecordDates {
  std::string day;   // "%Y_%m_%d"
  std::string week;  // "%Y_%m_%d_%W": the day of the month too, so it starts anew every day
};

/// Where the records are kept (the engine's persistent key-value store at the table, a map in
/// tests). A missing key reads as the empty string.
class RecordStore {
 public:
  virtual ~RecordStore() = default;
  virtual std::string getStringForKey(const char* key) = 0;
  virtual void setStringForKey(const char* key, const std::string& value) = 0;
};

class TableRecords {
 public:
  TableRecords() = delete;

  static constexpr const char* kRunKey = "day";    // the day's run of won hands
  static constexpr const char* kBestKey = "week";  // the day's best multiplier won with
  /// The run lengths that show the win-run popup are 3 and from 5 on (not 4).
  static constexpr int kFirstRunShown = 3;
  static constexpr int kRunShownFrom = 5;

  [[nodiscard]] static RecordDates getRecordDates(const std::tm& local);

  /// The number a stored value holds for `date`: 0 when the value belongs to another date, is
  /// empty, or is not "<date> <number 0..2^31-1>".
  [[nodiscard]] static int readRecord(const std::string& stored, const std::string& date);
  /// The stored value of `value` for `date`.
  [[nodiscard]] static std::string writeRecord(const std::string& date, int value);

  /// What one own result does to the records.
  struct Update {
    int run = 0;              // the run to store (0 after a loss)
    std::optional<int> best;  // a new best multiplier to store, when there is one
    PendingRecord pending;    // the popup due, at most one per hand
  };
  /// A loss ends the run. A win makes it run + 1; at 3 and from 5 on the win-run popup is due
  /// and the multiplier is neither compared nor stored; otherwise a `bet` above `best` and
  /// above 0 becomes the new best with its popup.
  [[nodiscard]] static Update settle(bool win, int bet, int run, int best);

  /// Reads both records for the dates of `local`, applies settle and stores the results.
  /// Returns the popup due.
  static PendingRecord updateRecords(RecordStore& store, const std::tm& local, bool win, int bet);
};
