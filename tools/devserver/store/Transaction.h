// A write transaction over prepared BEGIN IMMEDIATE / COMMIT / ROLLBACK statements: begun on
// construction, rolled back on destruction unless commit() succeeded. Network thread only.
#pragma once

#include "devserver/store/Statement.h"

namespace devserver {

class Transaction {
 public:
  Transaction(Statement& begin, Statement& commit, Statement& rollback)
      : commit_(commit), rollback_(rollback) {
    Statement::Use use(begin);
    open_ = use->run();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction() {
    if (!open_) return;
    Statement::Use use(rollback_);
    use->run();
  }
  [[nodiscard]] bool isOpen() const { return open_; }
  bool commit() {
    Statement::Use use(commit_);
    if (!use->run()) return false;  // still open: the destructor rolls back
    open_ = false;
    return true;
  }

 private:
  Statement& commit_;
  Statement& rollback_;
  bool open_ = false;
};

}  // namespace devserver
