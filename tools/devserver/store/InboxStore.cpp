// The inbox table and its statements.
#include "devserver/store/InboxStore.h"

#include "devserver/ServerLog.h"
#include "devserver/store/FeatureTables.h"
#include "devserver/store/Statement.h"
#include "devserver/store/Store.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace devserver {

namespace {

// AUTOINCREMENT keeps SQLite from reusing the ids of deleted rows, so a newer message has a higher
// id. messagesAfter() depends on that to continue from the last id seen.
constexpr const char* kCreateTable = R"sql(
CREATE TABLE IF NOT EXISTS inbox_messages (
  message_id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER NOT NULL REFERENCES accounts(user_id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  content TEXT NOT NULL,
  type INTEGER NOT NULL,
  sender_id INTEGER NOT NULL,
  sender_name TEXT NOT NULL,
  sender_score INTEGER NOT NULL,
  args TEXT NOT NULL,
  status INTEGER NOT NULL,
  send_time TEXT NOT NULL
))sql";
// Covers both the filter on the user and the order by id, so a page of messages needs no separate
// sort.
constexpr const char* kCreateIndex =
    "CREATE INDEX IF NOT EXISTS inbox_messages_by_user ON inbox_messages(user_id, message_id)";

}  // namespace

// The insert selects its user_id from accounts, so an unknown user adds no row instead of raising
// an error; add() detects this by the change count. The other statements all filter on user_id,
// which keeps them within one user's inbox.
struct InboxStore::Statements {
  explicit Statements(sqlite3* db)
      : insert(
            db,
            "INSERT INTO inbox_messages (user_id, title, content, type, sender_id, sender_name, "
            "sender_score, args, status, send_time) "
            "SELECT user_id, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10 FROM accounts WHERE user_id = ?1"),
        after(
            db,
            "SELECT message_id, title, content, type, sender_id, sender_name, sender_score, args, "
            "status, send_time FROM inbox_messages WHERE user_id = ?1 AND message_id > ?2 "
            "ORDER BY message_id LIMIT ?3"),
        unread(db, "SELECT COUNT(*) FROM inbox_messages WHERE user_id = ?1 AND status = 0"),
        all(db, "SELECT COUNT(*) FROM inbox_messages WHERE user_id = ?1"),
        status(db, "UPDATE inbox_messages SET status = ?3 WHERE user_id = ?1 AND message_id = ?2") {
  }

  [[nodiscard]] bool ok() const {
    return insert.ok() && after.ok() && unread.ok() && all.ok() && status.ok();
  }

  Statement insert, after, unread, all, status;
};

std::unique_ptr<InboxStore> InboxStore::open(Store& store, ServerLog& log) {
  // The table is listed before its index, and both must exist before the statements that name them
  // are prepared.
  if (!createFeatureTables(store, log, "inbox", {kCreateTable, kCreateIndex})) return nullptr;
  auto statements = std::make_unique<Statements>(store.connection());
  if (!statements->ok()) {
    log.write(std::string("store: cannot prepare the inbox statements: ") +
              sqlite3_errmsg(store.connection()));
    return nullptr;
  }
  return std::unique_ptr<InboxStore>(
      new InboxStore(store.connection(), log, std::move(statements)));
}

// The connection is kept beside the statements because SQLite reports change counts and the last
// row id per connection, not per statement.
InboxStore::InboxStore(sqlite3* db, ServerLog& log, std::unique_ptr<Statements> statements)
    : db_(db), log_(log), statements_(std::move(statements)) {}

InboxStore::~InboxStore() = default;

void InboxStore::logError(const char* what, const Statement& statement) {
  log_.write(std::string("store: ") + what + " failed: " + statement.error());
}

// The id in the message passed in is ignored; the database assigns one and it is returned. A
// failed write is logged, while an unknown account gives nullopt without a log line.
std::optional<int64_t> InboxStore::add(int64_t userId, const InboxMessage& m) {
  Statement::Use insert(statements_->insert);
  insert->bind(1, userId)
      .bind(2, m.title)
      .bind(3, m.content)
      .bind(4, int64_t{m.type})
      .bind(5, m.senderId)
      .bind(6, m.senderName)
      .bind(7, m.senderScore)
      .bind(8, m.args)
      .bind(9, int64_t{m.status})
      .bind(10, m.sendTime);
  if (!insert->run()) {
    logError("adding an inbox message", statements_->insert);
    return std::nullopt;
  }
  if (sqlite3_changes(db_) != 1) return std::nullopt;  // the SELECT found no such account
  // Has to be read before anything else inserts on this connection, as that would replace the
  // value.
  return sqlite3_last_insert_rowid(db_);
}

// Pages by id: with messages 3, 5 and 9, afterId 3 and limit 1 return message 5, and passing 5
// next returns 9. Ids assigned by the table start at 1, so afterId 0 begins with the oldest
// message.
std::vector<InboxMessage> InboxStore::messagesAfter(int64_t userId, int64_t afterId,
                                                    std::size_t limit) {
  std::vector<InboxMessage> messages;
  Statement::Use find(statements_->after);
  // Capped at 2,147,483,647 before the cast: the largest size_t would otherwise become -1, and
  // SQLite reads a negative LIMIT as no limit. A limit of 0 returns no messages.
  const auto bound =
      static_cast<int64_t>(std::min<std::size_t>(limit, std::numeric_limits<int32_t>::max()));
  find->bind(1, userId).bind(2, afterId).bind(3, bound);
  bool done = false;
  while (find->step(&done)) {
    InboxMessage m;
    // Column numbers follow the order of the SELECT list in Statements, so the two must be changed
    // together.
    m.id = find->columnInt64(0);
    m.title = find->columnText(1);
    m.content = find->columnText(2);
    m.type = static_cast<int>(find->columnInt64(3));
    m.senderId = find->columnInt64(4);
    m.senderName = find->columnText(5);
    m.senderScore = find->columnInt64(6);
    m.args = find->columnText(7);
    m.status = static_cast<int>(find->columnInt64(8));
    m.sendTime = find->columnText(9);
    messages.push_back(std::move(m));
  }
  // The loop ends both after the last row and on an error; only the first sets done. After an
  // error the messages read so far are still returned.
  if (!done) logError("reading inbox messages", statements_->after);
  return messages;
}

// Only status 0 counts as unread. COUNT yields a row even for an empty inbox, so a step without
// one is a failure, which is logged and reported as 0.
int InboxStore::unreadCount(int64_t userId) {
  Statement::Use count(statements_->unread);
  count->bind(1, userId);
  if (!count->step()) {
    logError("counting unread messages", statements_->unread);
    return 0;
  }
  return static_cast<int>(count->columnInt64(0));
}

// Counts messages of every status, and like unreadCount() gives 0 when the read fails.
int64_t InboxStore::count(int64_t userId) {
  Statement::Use count(statements_->all);
  count->bind(1, userId);
  if (!count->step()) {
    logError("counting inbox messages", statements_->all);
    return 0;
  }
  return count->columnInt64(0);
}

// The user id is part of the match, so a message id from another user's inbox changes nothing and
// returns false.
bool InboxStore::setStatus(int64_t userId, int64_t messageId, int status) {
  Statement::Use update(statements_->status);
  update->bind(1, userId).bind(2, messageId).bind(3, int64_t{status});
  if (!update->run()) {
    logError("changing a message's status", statements_->status);
    return false;
  }
  // SQLite counts matched rows even if the value stays the same, so setting a status twice returns
  // true both times. False without a log line means no such message for this user.
  return sqlite3_changes(db_) == 1;
}

}  // namespace devserver
