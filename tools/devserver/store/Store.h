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

#include "devserver/store/LobbyRecords.h"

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
  /// The same, with each account's line of its game record (`lines[i]` for `records[i]`; no
  /// lines: none) stored in the same transaction.
  [[nodiscard]] std::optional<std::vector<int64_t>> recordHand(
      const std::vector<HandRecord>& records, const std::vector<HistoryEntry>& lines);

  /// The account's properties in the order they were added; empty when it has none.
  [[nodiscard]] std::vector<UserProperty> findProperties(int64_t userId);
  /// Adds a property; false when there is no such account or the write fails.
  bool addProperty(int64_t userId, const UserProperty& property);

  /// The path of the SQLite file.
  [[nodiscard]] const std::string& path() const { return path_; }
  /// The connection, for the feature stores that keep tables of their own in the same file
  /// (DailyGiftStore, InboxStore). Valid while the store lives; network thread only.
  [[nodiscard]] sqlite3* connection() const { return db_; }

  // --- lobby records (StoreRecords.cpp) ---------------------------------------------------------
  // Reads answer empty (or nullopt) when nothing is found or the read fails (logged); writes
  // answer false (or nullopt) and change nothing when they fail.

  /// Appends a line to the game record: a settled hand (the table server) or a coin event.
  bool addHistory(int64_t userId, const HistoryEntry& entry);
  /// Lines of the record, newest first, `offset` lines skipped, at most `limit`.
  [[nodiscard]] std::vector<HistoryEntry> findHistory(int64_t userId, int64_t offset, int limit);
  [[nodiscard]] int64_t countHistory(int64_t userId);

  /// Phone numbers bound to accounts (one account per number).
  [[nodiscard]] std::optional<int64_t> findUserByMobile(std::string_view mobile);
  [[nodiscard]] std::optional<std::string> findMobile(int64_t userId);
  /// Binds `mobile`; false when another account holds it.
  bool bindMobile(int64_t userId, std::string_view mobile);
  /// Makes the account a phone account in one transaction: account name, credential hash and
  /// bound number. False when the name or the number is taken.
  bool upgradeToPhone(int64_t userId, std::string_view username, std::string_view credentialHash,
                      std::string_view mobile);
  /// Replaces the credential hash.
  bool setCredential(int64_t userId, std::string_view credentialHash);
  /// Sets the nickname, and the sex unless `sex` is negative.
  bool setProfile(int64_t userId, std::string_view nickname, int sex);
  /// The player's picture (encoded image bytes).
  bool setAvatar(int64_t userId, std::string_view picture);
  [[nodiscard]] std::optional<std::string> findAvatar(int64_t userId);

  /// Accounts ranked by `kind`, highest first (ties by user id), `offset` skipped, at most
  /// `limit`.
  [[nodiscard]] std::vector<RankEntry> findRanking(RankKind kind, int64_t offset, int limit);
  [[nodiscard]] int64_t countAccounts();

  /// Records a new unpaid order; false when its number is taken.
  bool addChargeOrder(const ChargeOrder& order);
  [[nodiscard]] std::optional<ChargeOrder> findChargeOrder(std::string_view orderNo);
  /// Pays an unpaid order in one transaction: marked paid at `at`, its coins added (saturating)
  /// and a purchase line in the game record. The coins after; nullopt when the order is not
  /// unpaid (or the write fails).
  [[nodiscard]] std::optional<int64_t> payChargeOrder(std::string_view orderNo, int64_t at);
  /// The account's paid orders, newest first, at most `limit`.
  [[nodiscard]] std::vector<ChargeOrder> findPaidCharges(int64_t userId, int limit);

  /// The day (any count of days the caller uses) an activity's reward was last taken.
  [[nodiscard]] std::optional<int64_t> lastClaimDay(int64_t userId, int activityId);
  /// Takes an activity's reward in one transaction: the claim for `day`, the coins (saturating)
  /// and an activity line in the game record. The coins after; nullopt when that day's reward
  /// was taken already (or the write fails).
  [[nodiscard]] std::optional<int64_t> claimActivity(int64_t userId, int activityId, int64_t day,
                                                     int64_t reward, int64_t at);

  /// The last code sent to the account (one at a time), and its removal once used.
  bool putSmsCode(int64_t userId, const SmsCode& code);
  [[nodiscard]] std::optional<SmsCode> findSmsCode(int64_t userId);
  bool dropSmsCode(int64_t userId);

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

  struct RecordStatements;
  // Defined beside the record statements, so this file needs only their name.
  struct RecordStatementsDeleter {
    void operator()(RecordStatements* statements) const;
  };
  // Creates the record tables that are missing and prepares their statements.
  bool prepareRecords();
  // Runs a writing statement; logs "<what> failed" and answers false when it fails.
  bool runLogged(Statement& statement, const char* what);
  // Adds `delta` to the coins within a running transaction (saturating); the coins after.
  std::optional<int64_t> addCoinsInTransaction(int64_t userId, int64_t delta);
  std::unique_ptr<RecordStatements, RecordStatementsDeleter> records_;
};

}  // namespace devserver
