// The lobby's records beside the accounts: their tables (created when missing, so a store file
// from before them gains them), their prepared statements and the Store calls that use them.
#include "devserver/ServerLog.h"
#include "devserver/store/Statement.h"
#include "devserver/store/Store.h"
#include "devserver/store/Transaction.h"

#include <sqlite3.h>

namespace devserver {

namespace {

// Keeps what the lobby stores beside the accounts, such as game record lines, phone numbers,
// pictures, charge orders, reward claims and SMS codes, and ranks the accounts. prepareRecords
// creates the tables and then prepares one set of statements, which the Store calls borrow through
// a scoped Statement::Use, bind by parameter number and then step or run. Single writes run on
// their own, while upgradeToPhone, payChargeOrder and claimActivity group theirs under a
// Transaction that rolls back on an early return. All share one connection, so sqlite3_changes has
// to be read right after the write it is meant for.
constexpr const char* kCreateRecords = R"sql(
CREATE TABLE IF NOT EXISTS history (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES accounts(user_id) ON DELETE CASCADE,
  room_id INTEGER NOT NULL,
  bet INTEGER NOT NULL,
  score INTEGER NOT NULL,
  win_type INTEGER NOT NULL,
  at INTEGER NOT NULL,
  dubo INTEGER NOT NULL,
  doubled INTEGER NOT NULL,
  bottom_bet INTEGER NOT NULL,
  spring INTEGER NOT NULL,
  bombs INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS history_by_user ON history(user_id, id);
CREATE TABLE IF NOT EXISTS account_mobiles (
  user_id INTEGER PRIMARY KEY REFERENCES accounts(user_id) ON DELETE CASCADE,
  mobile TEXT NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS account_avatars (
  user_id INTEGER PRIMARY KEY REFERENCES accounts(user_id) ON DELETE CASCADE,
  picture BLOB NOT NULL
);
CREATE TABLE IF NOT EXISTS charge_orders (
  order_no TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES accounts(user_id) ON DELETE CASCADE,
  good_id INTEGER NOT NULL,
  money INTEGER NOT NULL,
  coins INTEGER NOT NULL,
  channel INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  paid_at INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS charge_orders_by_user ON charge_orders(user_id, paid_at);
CREATE TABLE IF NOT EXISTS activity_claims (
  user_id INTEGER NOT NULL REFERENCES accounts(user_id) ON DELETE CASCADE,
  activity_id INTEGER NOT NULL,
  day INTEGER NOT NULL,
  PRIMARY KEY (user_id, activity_id, day)
);
CREATE TABLE IF NOT EXISTS sms_codes (
  user_id INTEGER PRIMARY KEY REFERENCES accounts(user_id) ON DELETE CASCADE,
  mobile TEXT NOT NULL,
  code TEXT NOT NULL,
  issued_at INTEGER NOT NULL
);
)sql";

// The order is shared by insertHistory, findHistory and readHistory, so a new column has to be
// added to all three at the same place. A column read at index n is bound as ?(n+2) on insert,
// because ?1 is the user id: bombs is read at 9 and bound as ?11.
constexpr const char* kHistoryColumns =
    "room_id, bet, score, win_type, at, dubo, doubled, bottom_bet, spring, bombs";
// readOrder reads these by position, and insertOrder binds the first seven as ?1 to ?7 and writes
// a literal 0 for paid_at, so a new order starts unpaid whatever the caller's struct says.
constexpr const char* kOrderColumns =
    "order_no, user_id, good_id, money, coins, channel, created_at, paid_at";

// Each ranking's value column and the join it needs.
constexpr const char* kRankingSql[kRankKinds] = {
    "SELECT user_id, nickname, sex, coins AS value FROM accounts "
    "ORDER BY value DESC, user_id LIMIT ?2 OFFSET ?1",
    "SELECT a.user_id, a.nickname, a.sex, COALESCE(SUM(c.coins), 0) AS value FROM accounts a "
    "LEFT JOIN charge_orders c ON c.user_id = a.user_id AND c.paid_at > 0 GROUP BY a.user_id "
    "ORDER BY value DESC, a.user_id LIMIT ?2 OFFSET ?1",
    "SELECT user_id, nickname, sex, win_count AS value FROM accounts "
    "ORDER BY value DESC, user_id LIMIT ?2 OFFSET ?1",
    "SELECT user_id, nickname, sex, total_count AS value FROM accounts "
    "ORDER BY value DESC, user_id LIMIT ?2 OFFSET ?1",
};

// Call sites pass c_str() of the returned temporary, which stays valid only until the constructor
// of that Statement returns.
std::string select(const char* columns, const char* rest) {
  return std::string("SELECT ") + columns + " " + rest;
}

// Needs a statement standing on a row, with its columns in the order of kHistoryColumns. The flags
// are stored as 0 or 1, and a nonzero value reads as true.
HistoryEntry readHistory(const Statement& row) {
  HistoryEntry e;
  e.roomId = static_cast<int>(row.columnInt64(0));
  e.bet = static_cast<int>(row.columnInt64(1));
  e.score = row.columnInt64(2);
  e.winType = static_cast<int>(row.columnInt64(3));
  e.at = row.columnInt64(4);
  e.dubo = static_cast<int>(row.columnInt64(5));
  e.doubled = row.columnInt64(6) != 0;
  e.bottomBet = static_cast<int>(row.columnInt64(7));
  e.spring = row.columnInt64(8) != 0;
  e.bombs = static_cast<int>(row.columnInt64(9));
  return e;
}

ChargeOrder readOrder(const Statement& row) {
  ChargeOrder o;
  o.orderNo = row.columnText(0);
  o.userId = row.columnInt64(1);
  o.goodId = static_cast<int>(row.columnInt64(2));
  o.money = static_cast<int>(row.columnInt64(3));
  o.coins = row.columnInt64(4);
  o.channel = static_cast<int>(row.columnInt64(5));
  o.createdAt = row.columnInt64(6);
  o.paidAt = row.columnInt64(7);
  // There is no paid column: a paid_at of 0 means unpaid, and a positive time means paid. The
  // ranking and findPaid queries apply the same test in SQL.
  o.paid = o.paidAt > 0;
  return o;
}

}  // namespace

struct Store::RecordStatements {
  // Preparing compiles against the schema, so the tables must exist by now. In addCoins, 100 coins
  // with a delta of -150 end at max(0, -50) = 0, and a count within 10 of the int64 maximum ends
  // at that maximum when 11 are added. The OR IGNORE inserts turn a duplicate key into zero
  // changed rows instead of an error, which callers detect with sqlite3_changes. The upserts
  // resolve a conflict on user_id only, so a phone number held by another account still fails on
  // its UNIQUE constraint.
  explicit RecordStatements(sqlite3* db)
      : begin(db, "BEGIN IMMEDIATE"),
        commit(db, "COMMIT"),
        rollback(db, "ROLLBACK"),
        // Saturating: the CASE keeps coins + delta from overflowing, max() from going below 0.
        addCoins(
            db,
            "UPDATE accounts SET coins = CASE WHEN ?2 > 0 AND coins > 9223372036854775807 - ?2 "
            "THEN 9223372036854775807 ELSE max(0, coins + ?2) END WHERE user_id = ?1"),
        findCoins(db, "SELECT coins FROM accounts WHERE user_id = ?1"),
        insertHistory(db, (std::string("INSERT INTO history (user_id, ") + kHistoryColumns +
                           ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)")
                              .c_str()),
        findHistory(db,
                    select(kHistoryColumns,
                           "FROM history WHERE user_id = ?1 ORDER BY id DESC LIMIT ?3 OFFSET ?2")
                        .c_str()),
        countHistory(db, "SELECT COUNT(*) FROM history WHERE user_id = ?1"),
        findUserByMobile(db, "SELECT user_id FROM account_mobiles WHERE mobile = ?1"),
        findMobile(db, "SELECT mobile FROM account_mobiles WHERE user_id = ?1"),
        bindMobile(db,
                   "INSERT INTO account_mobiles (user_id, mobile) VALUES (?1, ?2) "
                   "ON CONFLICT(user_id) DO UPDATE SET mobile = excluded.mobile"),
        setUsernameAndCredential(db,
                                 "UPDATE accounts SET username = ?2, credential_hash = ?3, "
                                 "user_type = 1 WHERE user_id = ?1"),
        setCredential(db, "UPDATE accounts SET credential_hash = ?2 WHERE user_id = ?1"),
        setNickname(db, "UPDATE accounts SET nickname = ?2 WHERE user_id = ?1"),
        setNicknameAndSex(db, "UPDATE accounts SET nickname = ?2, sex = ?3 WHERE user_id = ?1"),
        setAvatar(db,
                  "INSERT INTO account_avatars (user_id, picture) VALUES (?1, ?2) "
                  "ON CONFLICT(user_id) DO UPDATE SET picture = excluded.picture"),
        findAvatar(db, "SELECT picture FROM account_avatars WHERE user_id = ?1"),
        countAccounts(db, "SELECT COUNT(*) FROM accounts"),
        insertOrder(db, (std::string("INSERT OR IGNORE INTO charge_orders (") + kOrderColumns +
                         ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0)")
                            .c_str()),
        findOrder(db, select(kOrderColumns, "FROM charge_orders WHERE order_no = ?1").c_str()),
        markPaid(db, "UPDATE charge_orders SET paid_at = ?2 WHERE order_no = ?1 AND paid_at = 0"),
        findPaid(db, select(kOrderColumns,
                            "FROM charge_orders WHERE user_id = ?1 AND paid_at > 0 "
                            "ORDER BY paid_at DESC, rowid DESC LIMIT ?2")
                         .c_str()),
        lastClaim(db,
                  "SELECT day FROM activity_claims WHERE user_id = ?1 AND activity_id = ?2 "
                  "ORDER BY day DESC LIMIT 1"),
        insertClaim(db,
                    "INSERT OR IGNORE INTO activity_claims (user_id, activity_id, day) "
                    "VALUES (?1, ?2, ?3)"),
        putSms(db,
               "INSERT INTO sms_codes (user_id, mobile, code, issued_at) VALUES (?1, ?2, ?3, ?4) "
               "ON CONFLICT(user_id) DO UPDATE SET mobile = excluded.mobile, code = excluded.code, "
               "issued_at = excluded.issued_at"),
        findSms(db, "SELECT mobile, code, issued_at FROM sms_codes WHERE user_id = ?1"),
        dropSms(db, "DELETE FROM sms_codes WHERE user_id = ?1") {
    // The position in kRankingSql is the numeric RankKind: 0 ranks by coins, 1 by coins from paid
    // orders, 2 by wins, 3 by hands played. The paid test of kind 1 sits in the join condition, so
    // accounts without a paid order stay in the list with 0.
    for (int kind = 0; kind < kRankKinds; ++kind)
      ranking[kind] = std::make_unique<Statement>(db, kRankingSql[kind]);
  }

  // A statement added to the struct has to be added to this list too, or a failure to prepare it
  // goes unnoticed until its first use.
  [[nodiscard]] bool ok() const {
    for (const Statement* s : {&begin,         &commit,       &rollback,
                               &addCoins,      &findCoins,    &insertHistory,
                               &findHistory,   &countHistory, &findUserByMobile,
                               &findMobile,    &bindMobile,   &setUsernameAndCredential,
                               &setCredential, &setNickname,  &setNicknameAndSex,
                               &setAvatar,     &findAvatar,   &countAccounts,
                               &insertOrder,   &findOrder,    &markPaid,
                               &findPaid,      &lastClaim,    &insertClaim,
                               &putSms,        &findSms,      &dropSms}) {
      if (!s->ok()) return false;
    }
    for (const auto& s : ranking) {
      if (!s->ok()) return false;
    }
    return true;
  }

  // Members are constructed in declaration order, so keep these lines in step with the
  // constructor's initializer list.
  Statement begin, commit, rollback;
  Statement addCoins, findCoins;
  Statement insertHistory, findHistory, countHistory;
  Statement findUserByMobile, findMobile, bindMobile, setUsernameAndCredential, setCredential;
  Statement setNickname, setNicknameAndSex, setAvatar, findAvatar, countAccounts;
  Statement insertOrder, findOrder, markPaid, findPaid;
  Statement lastClaim, insertClaim;
  Statement putSms, findSms, dropSms;
  std::unique_ptr<Statement> ranking[kRankKinds];
};

namespace {

// The one value of a COUNT(*) read, 0 when it fails.
int64_t readCount(Statement& statement) {
  // COUNT(*) yields one row even for an empty table, so a false step here means a failed read; the
  // caller can't tell that 0 from a true count of 0.
  return statement.step() ? statement.columnInt64(0) : 0;
}

}  // namespace

void Store::RecordStatementsDeleter::operator()(RecordStatements* statements) const {
  delete statements;
}

// The tables come first because SQLite can't prepare a statement that names a missing table. On an
// existing file the IF NOT EXISTS clauses leave the present tables and their rows as they are.
bool Store::prepareRecords() {
  if (!exec(kCreateRecords)) return false;
  records_.reset(new RecordStatements(db_));
  if (!records_->ok()) {
    log_.write("store: " + path_ +
               ": cannot prepare the record statements: " + sqlite3_errmsg(db_));
    return false;
  }
  return true;
}

// True means the statement ran, not that it touched a row: an UPDATE for an unknown user id
// succeeds with zero changes. Callers that need a row to exist also check sqlite3_changes.
bool Store::runLogged(Statement& statement, const char* what) {
  if (statement.run()) return true;
  logError(what, statement);
  return false;
}

// Starts no transaction of its own. On nullopt the caller must return without committing, so that
// its Transaction undoes the earlier writes.
std::optional<int64_t> Store::addCoinsInTransaction(int64_t userId, int64_t delta) {
  {
    Statement::Use update(records_->addCoins);
    update->bind(1, userId).bind(2, delta);
    if (!update->run()) {
      logError("writing coins", records_->addCoins);
      return std::nullopt;
    }
    // Zero rows means there is no such account. SQLite also counts a row whose value stays the
    // same, so a delta of 0 passes.
    if (sqlite3_changes(db_) != 1) return std::nullopt;
  }
  // The new count is read back, not computed, because the update may have saturated: 30 coins with
  // a delta of -50 leave 0, not -20.
  Statement::Use find(records_->findCoins);
  find->bind(1, userId);
  if (!find->step()) return std::nullopt;
  return find->columnInt64(0);
}

// --- game record ----------------------------------------------------------------------------------

bool Store::addHistory(int64_t userId, const HistoryEntry& e) {
  // Called inside payChargeOrder or claimActivity, this insert belongs to their open transaction,
  // since it runs on the same connection; called alone, it commits by itself.
  Statement::Use insert(records_->insertHistory);
  insert->bind(1, userId)
      .bind(2, int64_t{e.roomId})
      .bind(3, int64_t{e.bet})
      .bind(4, e.score)
      .bind(5, int64_t{e.winType})
      .bind(6, e.at)
      .bind(7, int64_t{e.dubo})
      .bind(8, int64_t{e.doubled ? 1 : 0})
      .bind(9, int64_t{e.bottomBet})
      .bind(10, int64_t{e.spring ? 1 : 0})
      .bind(11, int64_t{e.bombs});
  return runLogged(*insert, "adding a game record line");
}

std::vector<HistoryEntry> Store::findHistory(int64_t userId, int64_t offset, int limit) {
  std::vector<HistoryEntry> lines;
  Statement::Use find(records_->findHistory);
  // Offset 20 with limit 10 gives the 21st to 30th newest lines. Newest goes by row id, which is
  // insertion order, not by the `at` time. SQLite takes a negative limit as no limit.
  find->bind(1, userId).bind(2, offset).bind(3, int64_t{limit});
  // step() answers false both at the end of the rows and on a failure; `done` tells them apart, so
  // only a failure is logged.
  bool done = false;
  while (find->step(&done)) lines.push_back(readHistory(*find));
  if (!done) logError("reading the game record", records_->findHistory);
  return lines;
}

int64_t Store::countHistory(int64_t userId) {
  Statement::Use count(records_->countHistory);
  count->bind(1, userId);
  return readCount(*count);
}

// --- account changes ------------------------------------------------------------------------------

std::optional<int64_t> Store::findUserByMobile(std::string_view mobile) {
  Statement::Use find(records_->findUserByMobile);
  find->bind(1, mobile);
  if (!find->step()) return std::nullopt;
  return find->columnInt64(0);
}

std::optional<std::string> Store::findMobile(int64_t userId) {
  Statement::Use find(records_->findMobile);
  find->bind(1, userId);
  if (!find->step()) return std::nullopt;
  return find->columnText(0);
}

// The holder is looked up first so that a number taken by another account is refused without a
// logged constraint error. An account binding the number it already has passes. Binding a
// different one overwrites its single row, which frees the old number.
bool Store::bindMobile(int64_t userId, std::string_view mobile) {
  const std::optional<int64_t> holder = findUserByMobile(mobile);
  if (holder && *holder != userId) return false;
  Statement::Use bind(records_->bindMobile);
  bind->bind(1, userId).bind(2, mobile);
  return runLogged(*bind, "binding a phone number");
}

// Both names are checked before the transaction opens, so a taken one costs no write lock. A
// number or account name already held by this same account is accepted.
bool Store::upgradeToPhone(int64_t userId, std::string_view username,
                           std::string_view credentialHash, std::string_view mobile) {
  RecordStatements& s = *records_;
  const std::optional<int64_t> holder = findUserByMobile(mobile);
  if (holder && *holder != userId) return false;
  const std::optional<LoginRecord> named = findLoginRecord(username);
  if (named && named->userId != userId) return false;
  // From here on, each return before a successful commit() lets the destructor roll back, so the
  // account is never left renamed without its number.
  Transaction transaction(s.begin, s.commit, s.rollback);
  if (!transaction.isOpen()) {
    logError("opening a transaction", s.begin);
    return false;
  }
  {
    Statement::Use update(s.setUsernameAndCredential);
    update->bind(1, userId).bind(2, username).bind(3, credentialHash);
    // An unknown user id updates zero rows without an error, so the count is checked as well. The
    // statement also sets user_type to 1, the value of kUserTypeRegistered.
    if (!update->run() || sqlite3_changes(db_) != 1) {
      logError("renaming an account", s.setUsernameAndCredential);
      return false;
    }
  }
  {
    Statement::Use bind(s.bindMobile);
    bind->bind(1, userId).bind(2, mobile);
    // No row count is needed here, because the upsert either inserts or updates one row when it
    // succeeds.
    if (!bind->run()) {
      logError("binding a phone number", s.bindMobile);
      return false;
    }
  }
  return transaction.commit();
}

bool Store::setCredential(int64_t userId, std::string_view credentialHash) {
  Statement::Use update(records_->setCredential);
  update->bind(1, userId).bind(2, credentialHash);
  // The order of the operands matters: sqlite3_changes may still hold the count of an earlier
  // write when this one failed. Zero changes means no such account.
  return runLogged(*update, "changing a credential") && sqlite3_changes(db_) == 1;
}

bool Store::setProfile(int64_t userId, std::string_view nickname, int sex) {
  // The two statements differ in their parameters: with sex -1 the nickname-only one runs and the
  // stored sex stays, while 0 or 1 selects the one that has a ?3 to bind.
  Statement& statement = sex < 0 ? records_->setNickname : records_->setNicknameAndSex;
  Statement::Use update(statement);
  update->bind(1, userId).bind(2, nickname);
  if (sex >= 0) update->bind(3, int64_t{sex});
  return runLogged(*update, "changing a profile") && sqlite3_changes(db_) == 1;
}

bool Store::setAvatar(int64_t userId, std::string_view picture) {
  Statement::Use put(records_->setAvatar);
  // Bound as a blob, since encoded image bytes are not text. A second picture replaces the first.
  put->bind(1, userId).bindBlob(2, picture);
  return runLogged(*put, "keeping a picture");
}

std::optional<std::string> Store::findAvatar(int64_t userId) {
  Statement::Use find(records_->findAvatar);
  find->bind(1, userId);
  if (!find->step()) return std::nullopt;
  return find->columnBlob(0);
}

// --- rankings ---------------------------------------------------------------------------------------

std::vector<RankEntry> Store::findRanking(RankKind kind, int64_t offset, int limit) {
  std::vector<RankEntry> entries;
  const int index = static_cast<int>(kind);
  // The kind is checked before it indexes the array; one out of range gives an empty list.
  if (index < 0 || index >= kRankKinds) return entries;
  Statement& statement = *records_->ranking[index];
  Statement::Use find(statement);
  // Here the offset is ?1 and the limit ?2, the reverse of their order in the SQL text. The
  // tie-break by user id keeps pages from overlapping while the values don't change.
  find->bind(1, offset).bind(2, int64_t{limit});
  bool done = false;
  while (find->step(&done)) {
    // Every ranking query selects user id, nickname, sex and value in this order, which lets one
    // loop serve them all.
    entries.push_back(RankEntry{find->columnInt64(0), find->columnText(1),
                                static_cast<int>(find->columnInt64(2)), find->columnInt64(3)});
  }
  if (!done) logError("reading a ranking", statement);
  return entries;
}

int64_t Store::countAccounts() {
  Statement::Use count(records_->countAccounts);
  return readCount(*count);
}

// --- charges ----------------------------------------------------------------------------------------

bool Store::addChargeOrder(const ChargeOrder& order) {
  Statement::Use insert(records_->insertOrder);
  insert->bind(1, order.orderNo)
      .bind(2, order.userId)
      .bind(3, int64_t{order.goodId})
      .bind(4, int64_t{order.money})
      .bind(5, order.coins)
      .bind(6, int64_t{order.channel})
      .bind(7, order.createdAt);
  // A repeated order number is ignored by the insert, so the run succeeds with zero changes and
  // the answer is false without a log line. The stored order is untouched.
  return runLogged(*insert, "recording a charge order") && sqlite3_changes(db_) == 1;
}

std::optional<ChargeOrder> Store::findChargeOrder(std::string_view orderNo) {
  Statement::Use find(records_->findOrder);
  find->bind(1, orderNo);
  if (!find->step()) return std::nullopt;
  return readOrder(*find);
}

std::optional<int64_t> Store::payChargeOrder(std::string_view orderNo, int64_t at) {
  RecordStatements& s = *records_;
  // Read before the transaction to learn whom to credit and how much. The paid test here is only
  // an early exit; the condition in markPaid decides.
  const std::optional<ChargeOrder> order = findChargeOrder(orderNo);
  if (!order || order->paid) return std::nullopt;
  Transaction transaction(s.begin, s.commit, s.rollback);
  if (!transaction.isOpen()) {
    logError("opening a transaction", s.begin);
    return std::nullopt;
  }
  {
    Statement::Use mark(s.markPaid);
    mark->bind(1, orderNo).bind(2, at);
    // markPaid matches only while paid_at is 0, so an order can't be credited twice: the second
    // attempt changes no row and leaves before the coins move.
    if (!mark->run() || sqlite3_changes(db_) != 1) return std::nullopt;
  }
  const std::optional<int64_t> coins = addCoinsInTransaction(order->userId, order->coins);
  if (!coins) return std::nullopt;
  // A coin event reuses the fields of a hand: winType marks the line as an event, bet says which
  // kind, and score holds the amount. The score is the order's full amount even when the balance
  // saturated.
  HistoryEntry line;
  line.bet = HistoryEntry::kPurchase;
  line.score = order->coins;
  line.winType = HistoryEntry::kCoinEvent;
  line.at = at;
  if (!addHistory(order->userId, line)) return std::nullopt;
  // The count is handed out only after the commit. An account with 200 coins and an order of 5000
  // gets 5200, or nullopt with the order still unpaid.
  if (!transaction.commit()) return std::nullopt;
  return coins;
}

std::vector<ChargeOrder> Store::findPaidCharges(int64_t userId, int limit) {
  std::vector<ChargeOrder> orders;
  // Orders paid in the same second are listed with the later row first, through the rowid
  // tie-break.
  Statement::Use find(records_->findPaid);
  find->bind(1, userId).bind(2, int64_t{limit});
  bool done = false;
  while (find->step(&done)) orders.push_back(readOrder(*find));
  if (!done) logError("reading charges", records_->findPaid);
  return orders;
}

// --- activities ---------------------------------------------------------------------------------

std::optional<int64_t> Store::lastClaimDay(int64_t userId, int activityId) {
  Statement::Use find(records_->lastClaim);
  find->bind(1, userId).bind(2, int64_t{activityId});
  // The answer is the highest day number claimed, not the last one inserted.
  if (!find->step()) return std::nullopt;
  return find->columnInt64(0);
}

std::optional<int64_t> Store::claimActivity(int64_t userId, int activityId, int64_t day,
                                            int64_t reward, int64_t at) {
  RecordStatements& s = *records_;
  Transaction transaction(s.begin, s.commit, s.rollback);
  if (!transaction.isOpen()) {
    logError("opening a transaction", s.begin);
    return std::nullopt;
  }
  {
    // The claim goes in first and acts as the gate: its primary key is user, activity and day.
    // Claiming day 100 twice inserts once; the second insert is ignored, changes no row and ends
    // the call before any coins are added.
    Statement::Use insert(s.insertClaim);
    insert->bind(1, userId).bind(2, int64_t{activityId}).bind(3, day);
    if (!insert->run()) {
      logError("recording a reward", s.insertClaim);
      return std::nullopt;
    }
    if (sqlite3_changes(db_) != 1) return std::nullopt;  // taken already that day
  }
  const std::optional<int64_t> coins = addCoinsInTransaction(userId, reward);
  // Returning here also rolls back the claim, so a reward that could not be credited can be taken
  // again.
  if (!coins) return std::nullopt;
  HistoryEntry line;
  line.bet = HistoryEntry::kActivity;
  line.score = reward;
  line.winType = HistoryEntry::kCoinEvent;
  line.at = at;
  // The short circuit keeps a failed history line from being committed over.
  if (!addHistory(userId, line) || !transaction.commit()) return std::nullopt;
  return coins;
}

// --- SMS codes ----------------------------------------------------------------------------------

bool Store::putSmsCode(int64_t userId, const SmsCode& code) {
  // The upsert replaces number, code and time together, so a new code makes the previous one
  // unfindable.
  Statement::Use put(records_->putSms);
  put->bind(1, userId).bind(2, code.mobile).bind(3, code.code).bind(4, code.issuedAt);
  return runLogged(*put, "keeping an SMS code");
}

std::optional<SmsCode> Store::findSmsCode(int64_t userId) {
  Statement::Use find(records_->findSms);
  find->bind(1, userId);
  if (!find->step()) return std::nullopt;
  // The issue time is passed on without an age check; judging whether the code has expired is up
  // to the caller.
  return SmsCode{find->columnText(0), find->columnText(1), find->columnInt64(2)};
}

bool Store::dropSmsCode(int64_t userId) {
  Statement::Use drop(records_->dropSms);
  drop->bind(1, userId);
  // Also true when the account had no code, because the row count is not checked.
  return runLogged(*drop, "dropping an SMS code");
}

}  // namespace devserver
