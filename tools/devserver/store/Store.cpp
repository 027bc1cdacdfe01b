// The schema, its migration and the prepared statements of the store.
#include "devserver/store/Store.h"

#include "devserver/ServerLog.h"
#include "devserver/store/Statement.h"
#include "devserver/store/Transaction.h"

#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <system_error>

namespace devserver {

namespace {

// The schema this build writes; a file with a higher number came from a newer build.
constexpr int64_t kSchemaVersion = 1;

// user_id is an INTEGER PRIMARY KEY and so an alias of the rowid, which lets createAccount() read
// the new id from sqlite3_last_insert_rowid. The CHECK keeps balances at 0 or more, as
// saturatingCoins() assumes. The last line stamps the version in the same script that creates the
// tables, so it has to agree with kSchemaVersion.
constexpr const char* kCreateSchema = R"sql(
CREATE TABLE accounts (
  user_id INTEGER PRIMARY KEY,
  username TEXT NOT NULL UNIQUE,
  credential_hash TEXT NOT NULL,
  nickname TEXT NOT NULL,
  sex INTEGER NOT NULL DEFAULT 0,
  coins INTEGER NOT NULL DEFAULT 0 CHECK (coins >= 0),
  win_count INTEGER NOT NULL DEFAULT 0,
  run_count INTEGER NOT NULL DEFAULT 0,
  total_count INTEGER NOT NULL DEFAULT 0,
  user_type INTEGER NOT NULL DEFAULT 0,
  service_type INTEGER NOT NULL DEFAULT 0,
  service_expire_date INTEGER NOT NULL DEFAULT 0,
  ad_provider INTEGER NOT NULL DEFAULT 4,
  created_at INTEGER NOT NULL
);
CREATE TABLE user_properties (
  user_id INTEGER NOT NULL REFERENCES accounts(user_id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  type INTEGER NOT NULL,
  expire_date INTEGER NOT NULL
);
CREATE INDEX user_properties_by_user ON user_properties(user_id);
PRAGMA user_version = 1;
)sql";

// readAccount() reads these columns by position, so a change of order or a new column has to be
// made in both places. The credential hash is left out; only findLoginRecord() reads it.
constexpr const char* kAccountColumns =
    "user_id, username, nickname, sex, coins, win_count, run_count, total_count, user_type, "
    "service_type, service_expire_date, ad_provider";

// `row` must be standing on a row, after a step() that returned true. The values are copied out,
// so the Account stays valid after the statement is reset.
Account readAccount(const Statement& row) {
  Account a;
  a.userId = row.columnInt64(0);
  a.username = row.columnText(1);
  a.nickname = row.columnText(2);
  a.sex = static_cast<int>(row.columnInt64(3));
  a.coins = row.columnInt64(4);
  a.winCount = row.columnInt64(5);
  a.runCount = row.columnInt64(6);
  a.totalCount = row.columnInt64(7);
  a.userType = static_cast<int>(row.columnInt64(8));
  a.serviceType = static_cast<int>(row.columnInt64(9));
  a.serviceExpireDate = row.columnInt64(10);
  a.adProvider = static_cast<int>(row.columnInt64(11));
  return a;
}

// current + delta, held within 0 .. int64 max.
int64_t saturatingCoins(int64_t current, int64_t delta) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  // Comparing with kMax - delta avoids the overflow that current + delta would cause: with current
  // at kMax - 5 and delta 10, the limit is kMax - 10, so the result is kMax.
  if (delta > 0 && current > kMax - delta) return kMax;
  const int64_t sum = current + delta;  // current >= 0, so a negative delta cannot overflow
  // A loss larger than the balance empties it: 300 with a delta of -500 gives -200, stored as 0.
  return sum < 0 ? 0 : sum;
}

}  // namespace

// The statements are compiled once per store and reused through Statement::Use, which resets them
// after each call. They need the tables to exist already, so prepare() builds this after the
// schema.
struct Store::Statements {
  // BEGIN IMMEDIATE takes the write lock at the start, so no other connection can change a balance
  // between reading and writing it. insertAccount numbers accounts itself: with ?1 = 1000 an empty
  // table gives 999 + 1 = 1000, and a highest id of 1007 gives 1008. Its nickname starts empty and
  // is filled in by setNickname. insertProperty selects from accounts, so an unknown user inserts
  // no row instead of breaking the foreign key.
  explicit Statements(sqlite3* db)
      : begin(db, "BEGIN IMMEDIATE"),
        commit(db, "COMMIT"),
        rollback(db, "ROLLBACK"),
        insertAccount(
            db,
            "INSERT INTO accounts (user_id, username, credential_hash, nickname, coins, "
            "user_type, created_at) VALUES ((SELECT COALESCE(MAX(user_id), ?1 - 1) + 1 "
            "FROM accounts), ?2, ?3, '', ?4, ?5, CAST(strftime('%s', 'now') AS INTEGER))"),
        setNickname(db, "UPDATE accounts SET nickname = ?2 WHERE user_id = ?1"),
        findLogin(db, "SELECT user_id, credential_hash FROM accounts WHERE username = ?1"),
        findAccount(db,
                    (std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE user_id = ?1")
                        .c_str()),
        findCoins(db, "SELECT coins FROM accounts WHERE user_id = ?1"),
        setCoins(db, "UPDATE accounts SET coins = ?2 WHERE user_id = ?1"),
        recordHand(db,
                   "UPDATE accounts SET coins = ?2, win_count = win_count + ?3, "
                   "run_count = run_count + ?4, total_count = total_count + 1 WHERE user_id = ?1"),
        findProperties(db,
                       "SELECT title, type, expire_date FROM user_properties WHERE user_id = ?1 "
                       "ORDER BY rowid"),
        insertProperty(db,
                       "INSERT INTO user_properties (user_id, title, type, expire_date) "
                       "SELECT user_id, ?2, ?3, ?4 FROM accounts WHERE user_id = ?1") {}

  // A statement added to the struct has to be listed here too, or a failure to prepare it goes
  // unnoticed when the store opens.
  [[nodiscard]] bool ok() const {
    for (const Statement* s :
         {&begin, &commit, &rollback, &insertAccount, &setNickname, &findLogin, &findAccount,
          &findCoins, &setCoins, &recordHand, &findProperties, &insertProperty}) {
      if (!s->ok()) return false;
    }
    return true;
  }

  Statement begin, commit, rollback;
  Statement insertAccount, setNickname, findLogin, findAccount, findCoins, setCoins, recordHand;
  Statement findProperties, insertProperty;
};

std::unique_ptr<Store> Store::open(const std::string& dataDir, ServerLog& log) {
  std::error_code ec;
  // An existing folder is not an error, so this also serves later starts.
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    log.write("store: cannot create the data folder " + dataDir + ": " + ec.message());
    return nullptr;
  }
  const std::string path = (std::filesystem::path(dataDir) / kFileName).string();
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a connection even when opening fails; it carries the message and
    // still has to be closed. It is null only when it could not be allocated, hence the fallback
    // to sqlite3_errstr, and closing null does nothing.
    log.write("store: cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    sqlite3_close(db);
    return nullptr;
  }
  // From here the Store owns the connection, so a failed prepare() closes it through the
  // destructor.
  std::unique_ptr<Store> store(new Store(db, path, log));
  if (!store->prepare()) return nullptr;
  return store;
}

Store::Store(sqlite3* db, std::string path, ServerLog& log)
    : db_(db), path_(std::move(path)), log_(log) {}

// The resets are explicit because members are destroyed only after this body, which would be after
// sqlite3_close.
Store::~Store() {
  // Statements first: a connection with live statements does not close.
  records_.reset();
  statements_.reset();
  sqlite3_close(db_);
}

// Runs a script of one or more statements and stops at the first that fails. A transaction the
// script opened can then still be open, and the caller has to roll it back.
bool Store::exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  log_.write("store: " + path_ + ": " + (message ? message : "unknown error"));
  sqlite3_free(message);
  return false;
}

bool Store::prepare() {
  // A second process on the same file (a test, the sqlite3 shell) waits instead of failing.
  sqlite3_busy_timeout(db_, 5000);
  // WAL with NORMAL sync: a commit costs no fsync of the main file, and a crash loses at most
  // the last commits, never the file.
  if (!exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;")) {
    return false;
  }
  // -1 stands for "could not be read", since 0 is what a new file reports. The inner block
  // finalises the reading statement before the schema script opens its transaction.
  int64_t version = -1;
  {
    Statement read(db_, "PRAGMA user_version");
    if (read.ok() && read.step()) version = read.columnInt64(0);
  }
  if (version < 0) {
    log_.write("store: " + path_ + " is not a readable SQLite file: " + sqlite3_errmsg(db_));
    return false;
  }
  if (version > kSchemaVersion) {
    log_.write("store: " + path_ + " has schema " + std::to_string(version) +
               ", newer than this build's " + std::to_string(kSchemaVersion) +
               "; use a newer ddz-devserver or another --data folder");
    return false;
  }
  // Version 0 is a file without the schema. Tables and version number commit together, so a
  // failure part way leaves the file at 0 and the next open tries again from the start.
  if (version == 0) {
    const std::string script = std::string("BEGIN;") + kCreateSchema + "COMMIT;";
    if (!exec(script.c_str())) {
      exec("ROLLBACK;");
      return false;
    }
  }
  statements_ = std::make_unique<Statements>(db_);
  if (!statements_->ok()) {
    log_.write("store: " + path_ + ": cannot prepare the statements: " + sqlite3_errmsg(db_));
    return false;
  }
  return prepareRecords();
}

// The text is the connection's latest error, so call this before another SQLite call on the
// connection replaces it.
void Store::logError(const char* what, const Statement& statement) {
  log_.write(std::string("store: ") + what + " failed: " + statement.error());
}

// Two writes are needed because the nickname may depend on an id that exists only after the
// insert. Sharing one transaction keeps other connections from seeing the account with its empty
// nickname. A username already in use fails the insert on the UNIQUE column and gives nullopt.
std::optional<int64_t> Store::createAccount(
    const NewAccount& account, const std::function<std::string(int64_t userId)>& nicknameFor) {
  Statements& s = *statements_;
  Transaction transaction(s.begin, s.commit, s.rollback);
  if (!transaction.isOpen()) {
    logError("opening a transaction", s.begin);
    return std::nullopt;
  }
  {
    Statement::Use insert(s.insertAccount);
    insert->bind(1, kFirstUserId)
        .bind(2, account.username)
        .bind(3, account.credentialHash)
        .bind(4, account.coins)
        .bind(5, int64_t{account.userType});
    if (!insert->run()) {
      logError("creating an account", s.insertAccount);  // the message names the column only
      return std::nullopt;
    }
  }
  // Read this before any other insert on the connection, which would replace the value.
  const int64_t userId = sqlite3_last_insert_rowid(db_);
  {
    Statement::Use update(s.setNickname);
    update->bind(1, userId).bind(2, nicknameFor(userId));
    if (!update->run()) {
      logError("naming a new account", s.setNickname);
      return std::nullopt;
    }
  }
  if (!transaction.commit()) {
    logError("committing a new account", s.commit);
    return std::nullopt;
  }
  return userId;
}

std::optional<LoginRecord> Store::findLoginRecord(std::string_view username) {
  Statement::Use find(statements_->findLogin);
  find->bind(1, username);
  bool done = false;
  // step() returns false both for no row and for an error; `done` tells them apart, so an unknown
  // name gives nullopt without a log line.
  if (!find->step(&done)) {
    if (!done) logError("reading a login", statements_->findLogin);
    return std::nullopt;
  }
  return LoginRecord{find->columnInt64(0), find->columnText(1)};
}

std::optional<Account> Store::findAccount(int64_t userId) {
  Statement::Use find(statements_->findAccount);
  find->bind(1, userId);
  bool done = false;
  if (!find->step(&done)) {
    if (!done) logError("reading an account", statements_->findAccount);
    return std::nullopt;
  }
  // `find` wraps this same statement and resets it only on leaving the function, so the row is
  // still current here.
  return readAccount(statements_->findAccount);
}

// Returns the balance as stored, after clamping, so the change can be smaller than `delta`. An
// unknown user gives nullopt without a log line.
std::optional<int64_t> Store::addCoins(int64_t userId, int64_t delta) {
  Statements& s = *statements_;
  Transaction transaction(s.begin, s.commit, s.rollback);
  if (!transaction.isOpen()) {
    logError("opening a transaction", s.begin);
    return std::nullopt;
  }
  int64_t coins = 0;
  {
    Statement::Use find(s.findCoins);
    find->bind(1, userId);
    bool done = false;
    if (!find->step(&done)) {
      if (!done) logError("reading coins", s.findCoins);
      return std::nullopt;
    }
    coins = saturatingCoins(find->columnInt64(0), delta);
  }
  {
    Statement::Use update(s.setCoins);
    update->bind(1, userId).bind(2, coins);
    if (!update->run()) {
      logError("writing coins", s.setCoins);
      return std::nullopt;
    }
  }
  if (!transaction.commit()) {
    logError("committing coins", s.commit);
    return std::nullopt;
  }
  return coins;
}

std::optional<std::vector<int64_t>> Store::recordHand(const std::vector<HandRecord>& records) {
  // With no history lines, the index test in the other overload never passes and only the accounts
  // are updated.
  return recordHand(records, {});
}

// The hand is settled as a whole: commit() is reached only when each record has been written, and
// the returned balances follow the order of `records`. An unknown user ends the settlement with a
// log line, unlike in addCoins(). If a user appears twice, the second record builds on the balance
// the first one wrote.
std::optional<std::vector<int64_t>> Store::recordHand(const std::vector<HandRecord>& records,
                                                      const std::vector<HistoryEntry>& lines) {
  Statements& s = *statements_;
  Transaction transaction(s.begin, s.commit, s.rollback);
  if (!transaction.isOpen()) {
    logError("opening a transaction", s.begin);
    return std::nullopt;
  }
  std::vector<int64_t> coins;
  coins.reserve(records.size());
  for (const HandRecord& record : records) {
    {
      Statement::Use find(s.findCoins);
      find->bind(1, record.userId);
      bool done = false;
      if (!find->step(&done)) {
        if (done) {
          log_.write("store: settling a hand: no user " + std::to_string(record.userId));
        } else {
          logError("reading coins", s.findCoins);
        }
        return std::nullopt;
      }
      coins.push_back(saturatingCoins(find->columnInt64(0), record.coinsDelta));
    }
    // total_count grows by one for each record; a hand that was won adds to win_count, and an
    // abandoned one to run_count.
    Statement::Use update(s.recordHand);
    update->bind(1, record.userId)
        .bind(2, coins.back())
        .bind(3, int64_t{record.won ? 1 : 0})
        .bind(4, int64_t{record.abandoned ? 1 : 0});
    if (!update->run()) {
      logError("settling a hand", s.recordHand);
      return std::nullopt;
    }
    // One balance has been pushed per record so far, so this is the record's own position, and
    // lines pair with records by it. With three records and two lines, the third player's account
    // is updated without a history entry; surplus lines are ignored. A failed history write ends
    // the whole settlement before the commit.
    const std::size_t index = coins.size() - 1;
    if (index < lines.size() && !addHistory(record.userId, lines[index])) return std::nullopt;
  }
  if (!transaction.commit()) {
    logError("committing a hand", s.commit);
    return std::nullopt;
  }
  return coins;
}

// Properties come in rowid order. On a read error the rows fetched so far are still returned and
// the failure is logged, so an empty result can mean either no properties or an error.
std::vector<UserProperty> Store::findProperties(int64_t userId) {
  std::vector<UserProperty> properties;
  Statement::Use find(statements_->findProperties);
  find->bind(1, userId);
  bool done = false;
  while (find->step(&done)) {
    properties.push_back(UserProperty{find->columnText(0), static_cast<int>(find->columnInt64(1)),
                                      find->columnInt64(2)});
  }
  if (!done) logError("reading properties", statements_->findProperties);
  return properties;
}

// Nothing makes titles unique, so adding the same property twice stores two rows. run() also
// succeeds when no row was inserted, which is why the result comes from the change count, read
// before any other write on the connection.
bool Store::addProperty(int64_t userId, const UserProperty& property) {
  Statement::Use insert(statements_->insertProperty);
  insert->bind(1, userId)
      .bind(2, property.title)
      .bind(3, int64_t{property.type})
      .bind(4, property.expireDate);
  if (!insert->run()) {
    logError("adding a property", statements_->insertProperty);
    return false;
  }
  return sqlite3_changes(db_) == 1;  // 0 when the SELECT found no such account
}

}  // namespace devserver
