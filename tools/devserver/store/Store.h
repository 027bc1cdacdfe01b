// The dev server's state in one SQLite file under the data folder: accounts with their hashed
// credentials, nicknames, coins and statistics, and each account's properties. Network thread
// only (one connection, its prepared statements reused); the table server settles hands into
// the same file through this class.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace devserver {

class ServerLog;
class Statement;

/// An account as the lobby reports it. The credential hash is not part of it.
struct Account {
  int64_t userId = 0;
  std::string username;  ///< the account name; for a guest it equals the credential
  std::string nickname;
  int sex = 0;  ///< 0 male, 1 female
  int64_t coins = 0;
  int64_t winCount = 0;
  int64_t runCount = 0;  ///< hands abandoned
  int64_t totalCount = 0;
  int userType = 0;  ///< kUserTypeGuest or kUserTypeRegistered
  int serviceType = 0;
  int64_t serviceExpireDate = 0;  ///< seconds since the epoch, 0 for none
  int adProvider = 4;             ///< 4: no advertising
};

/// What a new account starts with.
struct NewAccount {
  std::string username;
  std::string credentialHash;  ///< a PasswordHasher::hash string, never the credential itself
  int64_t coins = 0;
  int userType = 0;
};

/// One property of an account.
struct UserProperty {
  std::string title;
  int type = 0;
  int64_t expireDate = 0;  ///< seconds since the epoch
};

/// One account's share of a settled hand.
struct HandRecord {
  int64_t userId = 0;
  int64_t coinsDelta = 0;  ///< won (positive) or lost (negative), the ticket included
  bool won = false;        ///< counts a won hand
  bool abandoned = false;  ///< the player left during the hand: counts a run-away
};

/// What a login needs to check a credential.
struct LoginRecord {
  int64_t userId = 0;
  std::string credentialHash;
};

class Store {
 public:
  static constexpr int kUserTypeGuest = 0;
  static constexpr int kUserTypeRegistered = 1;
  /// The file under the data folder.
  static constexpr const char* kFileName = "devserver.sqlite3";
  /// The first user id handed out: seven digits, as the client's order numbers expect.
  static constexpr int64_t kFirstUserId = 1000001;

  /// Opens (creating the folder and the file if needed) and migrates the store. Null, with a
  /// log line naming the cause, when the folder or file cannot be used or the file was written
  /// by a newer schema.
  [[nodiscard]] static std::unique_ptr<Store> open(const std::string& dataDir, ServerLog& log);
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store();

  /// Creates an account and returns its user id; its nickname is `nicknameFor(userId)`, set in
  /// the same transaction. Nullopt (nothing stored, a log line) when the name is taken or the
  /// write fails.
  [[nodiscard]] std::optional<int64_t> createAccount(
      const NewAccount& account, const std::function<std::string(int64_t userId)>& nicknameFor);

  /// Quiet lookups: nullopt when there is no such account (or the read fails, logged).
  [[nodiscard]] std::optional<LoginRecord> findLoginRecord(std::string_view username);
  [[nodiscard]] std::optional<Account> findAccount(int64_t userId);

  /// Adds `delta` (negative to take) to the coins, saturating at 0 and at the int64 maximum;
  /// returns the new count, nullopt when there is no such account or the write fails.
  [[nodiscard]] std::optional<int64_t> addCoins(int64_t userId, int64_t delta);

  /// Stores a settled hand in one transaction: each account's coins move by its delta
  /// (saturating as addCoins), its hand count grows by one, its win count when it won and its
  /// run-away count when it left the hand. Returns the new coin counts in the order given;
  /// nullopt when an account is missing or a write fails, and then no account changed.
  [[nodiscard]] std::optional<std::vector<int64_t>> recordHand(
      const std::vector<HandRecord>& records);

  /// The account's properties in the order they were added; empty when it has none.
  [[nodiscard]] std::vector<UserProperty> findProperties(int64_t userId);
  /// Adds a property; false when there is no such account or the write fails.
  bool addProperty(int64_t userId, const UserProperty& property);

  /// The path of the SQLite file.
  [[nodiscard]] const std::string& path() const { return path_; }
  /// The connection, for the feature stores that keep tables of their own in the same file
  /// (DailyGiftStore, InboxStore). Valid while the store lives; network thread only.
  [[nodiscard]] sqlite3* connection() const { return db_; }

 private:
  struct Statements;
  Store(sqlite3* db, std::string path, ServerLog& log);
  bool prepare();
  bool exec(const char* sql);
  void logError(const char* what, const Statement& statement);

  sqlite3* db_ = nullptr;
  std::string path_;
  ServerLog& log_;
  std::unique_ptr<Statements> statements_;
};

}  // namespace devserver
