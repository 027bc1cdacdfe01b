// Thin RAII over sqlite3_stmt.
#include "devserver/store/Statement.h"

#include <sqlite3.h>

namespace devserver {

// A statement is prepared once, then goes through rounds of bind, step or run, column reads and
// reset. A failed bind is remembered in bindFailed_, so calls can be chained and the error
// surfaces at the next step(). If preparing fails, stmt_ stays null, which ok() reports; callers
// check that before use.
Statement::Statement(sqlite3* db, const char* sql) : db_(db) {
  if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

std::string Statement::error() const {
  return db_ ? sqlite3_errmsg(db_) : "no database";
}

Statement& Statement::bind(int index, int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) bindFailed_ = true;
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT: SQLite copies the bytes, so the view may die before step().
  if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
      SQLITE_OK) {
    bindFailed_ = true;
  }
  return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
  if (sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT) !=
      SQLITE_OK) {
    bindFailed_ = true;
  }
  return *this;
}

bool Statement::step(bool* done) {
  if (done) *done = false;
  if (bindFailed_) return false;
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE && done) *done = true;
  return false;
}

bool Statement::run() {
  bool done = false;
  // Any rows are discarded; the loop ends at completion or at an error, and only completion sets
  // `done`.
  while (step(&done)) {}
  return done;
}

// Columns count from 0, unlike bind indexes, which start at 1. SQL NULL reads as 0.
int64_t Statement::columnInt64(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

std::string Statement::columnText(int column) const {
  // The text is fetched before its length, because sqlite3_column_text may convert the value and
  // so change the byte count. NULL becomes an empty string.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  if (text == nullptr) return {};
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::string Statement::columnBlob(int column) const {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
  if (bytes == nullptr) return {};
  return std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

// sqlite3_reset keeps the bound values, so they are cleared separately; otherwise a parameter left
// unbound next time would reuse the old one.
void Statement::reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  bindFailed_ = false;
}

}  // namespace devserver
