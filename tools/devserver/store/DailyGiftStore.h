// The daily-gift series of each account, kept in its own table of the store's file: how many
// days in a row the account has taken its gift and on which calendar day it took the last one.
// A day is a number of calendar days (LobbySettings::today). Network thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace devserver {

class ServerLog;
class Statement;
class Store;

/// Days in the series; a run longer than that stays on its last day.
inline constexpr int kGiftSeriesDays = 7;
/// Coins of each day of the series.
using GiftCoins = std::array<int, kGiftSeriesDays>;

/// Where an account stands on `today`.
struct DailyGiftState {
  int day = 1;          ///< the day of the series reached (1..7), today included while pending
  bool pending = true;  ///< today's gift has not been taken
};

/// The state from the stored run: `runDays` days in a row up to `lastDay` (no row: no run).
/// A gift taken yesterday continues the run, an older one starts it again; a last day after
/// today (a clock set back) leaves nothing to take until that day has passed.
[[nodiscard]] DailyGiftState giftStateOn(int64_t today, std::optional<int> runDays,
                                         int64_t lastDay);

/// What a claim gave.
struct GiftClaim {
  int day = 0;         ///< the series day taken
  int64_t amount = 0;  ///< coins given
  int64_t coins = 0;   ///< the account's coins afterwards
};

class DailyGiftStore {
 public:
  /// Creates the table when it is missing and prepares the statements; null, with a log line,
  /// when that fails. `store` must outlive the result.
  [[nodiscard]] static std::unique_ptr<DailyGiftStore> open(Store& store, ServerLog& log);
  DailyGiftStore(const DailyGiftStore&) = delete;
  DailyGiftStore& operator=(const DailyGiftStore&) = delete;
  ~DailyGiftStore();

  /// The account's state on `today`; nullopt when the read fails (logged).
  [[nodiscard]] std::optional<DailyGiftState> stateOn(int64_t userId, int64_t today);
  /// Takes today's gift in one transaction: the run moves on to today and the day's coins are
  /// added to the account (saturating at the int64 maximum). Nullopt, with nothing changed, when
  /// nothing is pending today, there is no such account, or a write fails (logged).
  [[nodiscard]] std::optional<GiftClaim> claim(int64_t userId, int64_t today,
                                               const GiftCoins& coins);

 private:
  struct Statements;
  DailyGiftStore(ServerLog& log, std::unique_ptr<Statements> statements);
  /// The stored run, nullopt without one; `failed` is set when the read fails.
  std::optional<std::pair<int, int64_t>> readRun(int64_t userId, bool& failed);
  void logError(const char* what, const Statement& statement);

  ServerLog& log_;
  std::unique_ptr<Statements> statements_;
};

}  // namespace devserver
