// The series table, its day rule and the claim's transaction.
#include "devserver/store/DailyGiftStore.h"

#include "devserver/ServerLog.h"
#include "devserver/store/FeatureTables.h"
#include "devserver/store/Statement.h"
#include "devserver/store/Store.h"
#include "devserver/store/Transaction.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace devserver {

namespace {

// One row per account. The CHECK spells out the 7 of kGiftSeriesDays, so the two have to change
// together.
constexpr const char* kCreateTable = R"sql(
CREATE TABLE IF NOT EXISTS daily_gifts (
  user_id INTEGER PRIMARY KEY REFERENCES accounts(user_id) ON DELETE CASCADE,
  run_days INTEGER NOT NULL CHECK (run_days BETWEEN 1 AND 7),
  last_day INTEGER NOT NULL
))sql";

}  // namespace

// With a stored run of 3 and today 100: last day 99 gives day 4, pending; 100 gives day 3, taken;
// 98 gives day 1, pending. A run of 7 last taken on day 99 gives day 7 again.
DailyGiftState giftStateOn(int64_t today, std::optional<int> runDays, int64_t lastDay) {
  if (!runDays) return {};
  if (lastDay >= today) return DailyGiftState{std::clamp(*runDays, 1, kGiftSeriesDays), false};
  if (lastDay == today - 1)
    return DailyGiftState{std::clamp(*runDays + 1, 1, kGiftSeriesDays), true};
  return {};
}

// BEGIN IMMEDIATE takes SQLite's write lock at the start, so no other connection can change the
// run between claim()'s read and its writes.
struct DailyGiftStore::Statements {
  explicit Statements(sqlite3* db)
      : begin(db, "BEGIN IMMEDIATE"),
        commit(db, "COMMIT"),
        rollback(db, "ROLLBACK"),
        findRun(db, "SELECT run_days, last_day FROM daily_gifts WHERE user_id = ?1"),
        writeRun(db,
                 "INSERT INTO daily_gifts (user_id, run_days, last_day) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT(user_id) DO UPDATE SET run_days = excluded.run_days, "
                 "last_day = excluded.last_day"),
        // The accounts' coins, kept by the store; only ever raised here.
        addCoins(
            db,
            "UPDATE accounts SET coins = CASE WHEN coins > ?3 - ?2 THEN ?3 ELSE coins + ?2 END "
            "WHERE user_id = ?1"),
        findCoins(db, "SELECT coins FROM accounts WHERE user_id = ?1") {}

  [[nodiscard]] bool ok() const {
    for (const Statement* s :
         {&begin, &commit, &rollback, &findRun, &writeRun, &addCoins, &findCoins}) {
      if (!s->ok()) return false;
    }
    return true;
  }

  Statement begin, commit, rollback;
  Statement findRun, writeRun, addCoins, findCoins;
};

// The table has to exist before the statements are built, because SQLite resolves table names
// while preparing.
std::unique_ptr<DailyGiftStore> DailyGiftStore::open(Store& store, ServerLog& log) {
  if (!createFeatureTables(store, log, "daily-gift", {kCreateTable})) return nullptr;
  auto statements = std::make_unique<Statements>(store.connection());
  if (!statements->ok()) {
    log.write(std::string("store: cannot prepare the daily-gift statements: ") +
              sqlite3_errmsg(store.connection()));
    return nullptr;
  }
  return std::unique_ptr<DailyGiftStore>(new DailyGiftStore(log, std::move(statements)));
}

DailyGiftStore::DailyGiftStore(ServerLog& log, std::unique_ptr<Statements> statements)
    : log_(log), statements_(std::move(statements)) {}

DailyGiftStore::~DailyGiftStore() = default;

void DailyGiftStore::logError(const char* what, const Statement& statement) {
  log_.write(std::string("store: ") + what + " failed: " + statement.error());
}

// No row and a failed read both return nullopt; failed tells them apart, so that an error is not
// taken for an account that never claimed.
std::optional<std::pair<int, int64_t>> DailyGiftStore::readRun(int64_t userId, bool& failed) {
  failed = false;
  Statement::Use find(statements_->findRun);
  find->bind(1, userId);
  bool done = false;
  // step() returns false at the end of the rows as well as on an error, and only the first sets
  // done.
  if (!find->step(&done)) {
    if (!done) {
      failed = true;
      logError("reading a daily-gift run", statements_->findRun);
    }
    return std::nullopt;
  }
  return std::make_pair(static_cast<int>(find->columnInt64(0)), find->columnInt64(1));
}

std::optional<DailyGiftState> DailyGiftStore::stateOn(int64_t userId, int64_t today) {
  bool failed = false;
  const std::optional<std::pair<int, int64_t>> run = readRun(userId, failed);
  if (failed) return std::nullopt;
  // Without a run the 0 is never looked at, since giftStateOn() returns day 1, pending, before it
  // reaches lastDay.
  return run ? giftStateOn(today, run->first, run->second) : giftStateOn(today, std::nullopt, 0);
}

std::optional<GiftClaim> DailyGiftStore::claim(int64_t userId, int64_t today,
                                               const GiftCoins& coins) {
  Statements& s = *statements_;
  // Run and coins change together or not at all: each early return below leaves before commit().
  Transaction transaction(s.begin, s.commit, s.rollback);
  if (!transaction.isOpen()) {
    logError("opening a transaction", s.begin);
    return std::nullopt;
  }
  // Read inside the transaction, so a second claim on the same day finds last_day equal to today,
  // sees nothing pending and gives no coins.
  const std::optional<DailyGiftState> state = stateOn(userId, today);
  if (!state || !state->pending) return std::nullopt;
  GiftClaim claim;
  claim.day = state->day;
  // The day is clamped to 1..7, which makes the index 0..6. A negative configured amount counts as
  // 0, so a claim never lowers the coins.
  claim.amount = std::max(0, coins[static_cast<std::size_t>(state->day - 1)]);
  {
    Statement::Use write(s.writeRun);
    // The day reached is stored as the new run length. It stays at 7 once the series is full,
    // which keeps within the table's CHECK.
    write->bind(1, userId).bind(2, int64_t{state->day}).bind(3, today);
    if (!write->run()) {
      logError("writing a daily-gift run", s.writeRun);  // also: no such account
      return std::nullopt;
    }
  }
  {
    Statement::Use add(s.addCoins);
    // The third value is the ceiling M. With an amount of 100, coins above M - 100 become M;
    // comparing against the difference avoids a sum that overflows.
    add->bind(1, userId).bind(2, claim.amount).bind(3, std::numeric_limits<int64_t>::max());
    if (!add->run()) {
      logError("adding a daily gift's coins", s.addCoins);
      return std::nullopt;
    }
  }
  {
    // The total is read back after the update, so it shows what was really stored, including a sum
    // cut off at the ceiling.
    Statement::Use find(s.findCoins);
    find->bind(1, userId);
    if (!find->step()) {
      logError("reading coins", s.findCoins);
      return std::nullopt;
    }
    claim.coins = find->columnInt64(0);
  }
  // The claim is returned only once the commit has succeeded, so a caller never announces coins
  // that were not kept.
  if (!transaction.commit()) {
    logError("committing a daily gift", s.commit);
    return std::nullopt;
  }
  return claim;
}

}  // namespace devserver
