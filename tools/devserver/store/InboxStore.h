// The accounts' inbox messages, kept in their own table of the store's file and numbered by the
// store (the client asks for those after the highest number it holds). Network thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace devserver {

class ServerLog;
class Statement;
class Store;

/// One inbox message as the lobby sends it.
struct InboxMessage {
  int64_t id = 0;  ///< given by the store
  std::string title;
  std::string content;
  int type = 0;
  int64_t senderId = 0;
  std::string senderName;
  int64_t senderScore = 0;
  std::string args;
  int status = 0;  ///< 0 unread; 2 and above are no longer listed by the client
  std::string sendTime;
};

class InboxStore {
 public:
  /// Creates the table when it is missing and prepares the statements; null, with a log line,
  /// when that fails. `store` must outlive the result.
  [[nodiscard]] static std::unique_ptr<InboxStore> open(Store& store, ServerLog& log);
  InboxStore(const InboxStore&) = delete;
  InboxStore& operator=(const InboxStore&) = delete;
  ~InboxStore();

  /// Stores a message for `userId` (its `id` is ignored) and returns the id it got; nullopt
  /// when there is no such account or the write fails (logged).
  [[nodiscard]] std::optional<int64_t> add(int64_t userId, const InboxMessage& message);
  /// The account's messages numbered above `afterId`, oldest first, at most `limit` of them
  /// (the oldest ones: the client asks again from the last it got).
  [[nodiscard]] std::vector<InboxMessage> messagesAfter(int64_t userId, int64_t afterId,
                                                        std::size_t limit);
  /// How many of the account's messages are unread (status 0).
  [[nodiscard]] int unreadCount(int64_t userId);
  /// How many messages the account has, whatever their status.
  [[nodiscard]] int64_t count(int64_t userId);
  /// Sets the status of one of the account's own messages; false when it has no such message
  /// (or the write fails, logged).
  bool setStatus(int64_t userId, int64_t messageId, int status);

 private:
  struct Statements;
  InboxStore(sqlite3* db, ServerLog& log, std::unique_ptr<Statements> statements);
  void logError(const char* what, const Statement& statement);

  sqlite3* db_ = nullptr;
  ServerLog& log_;
  std::unique_ptr<Statements> statements_;
};

}  // namespace devserver
