// A prepared SQLite statement: values only ever travel as bound parameters, never inside the
// SQL text. One owner, one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace devserver {

class Statement {
 public:
  /// Prepares `sql` on `db`; on failure ok() is false and error() says why.
  Statement(sqlite3* db, const char* sql);
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  [[nodiscard]] bool ok() const { return stmt_ != nullptr; }
  /// The connection's last error message.
  [[nodiscard]] std::string error() const;

  /// Binds the parameter at `index` (1-based). A failed bind makes the next step() fail.
  Statement& bind(int index, int64_t value);
  Statement& bind(int index, std::string_view text);
  /// Binds bytes as a blob (any values, zero bytes included).
  Statement& bindBlob(int index, std::string_view bytes);

  /// One step: true while a row is there. `done` (optional) is set when the statement ran to
  /// its end; a false return without it means an error (see error()).
  bool step(bool* done = nullptr);
  /// Runs the statement to its end; false on an error.
  bool run();

  [[nodiscard]] int64_t columnInt64(int column) const;
  [[nodiscard]] std::string columnText(int column) const;
  /// A blob (or text) column's bytes.
  [[nodiscard]] std::string columnBlob(int column) const;

  /// Makes the statement ready to run again with fresh bindings.
  void reset();

  /// Resets `statement` when it goes out of scope, so a reused statement never keeps a read
  /// lock or old bindings after an early return.
  class Use {
   public:
    explicit Use(Statement& statement) : statement_(statement) {}
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    ~Use() { statement_.reset(); }
    Statement* operator->() { return &statement_; }
    Statement& operator*() { return statement_; }

   private:
    Statement& statement_;
  };

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  bool bindFailed_ = false;  // set by a failed bind, cleared by reset
};

}  // namespace devserver
