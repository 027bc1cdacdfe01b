// The figures of a hand's settlement (RCardEndResult): the outcome of a seat, the own and the
// opponents' coins afterwards, the floating score texts, the doubling threshold, the interstitial
// ad command by provider and the share commands of the record popup. Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace protocol {
class RCardEndResult_RScoreEnd;
}  // namespace protocol

/// The settlement picture of the own side and result.
enum EBalanceType {
  kBalanceDizhuWin = 0,
  kBalanceDizhuLose = 1,
  kBalanceNongminWin = 2,
  kBalanceNongminLose = 3,
};

/// The own coins after a hand, with the way they were found (for the table's debug log).
struct CoinsAfterHand {
  int64_t coins = 0;            // never below 0
  bool fromTotalScore = false;  // the server's `totalScore` was taken as the coins
  int64_t added = 0;            // otherwise: the capped score that was added
};

/// A floating score: "+400", "-400", or "0" for nothing won or lost.
struct FloatingScore {
  std::string text;
  bool win = false;  // above 0: the win picture, else the loss picture
};

/// A host command of a share button: invoke `target` with `argument`.
struct ShareCommand {
  const char* target = "";
  std::string argument;
};

class Settlement {
 public:
  Settlement() = delete;

  /// The argument of every interstitial ad command.
  static constexpr const char* kInterstitialArgument = "show interstitial";
  /// The ad command that provider 7 prefers when the host has registered it.
  static constexpr const char* kPreferredAdCommand = "ad";

  /// Share button tags of the record popup.
  static constexpr int kShareTimeline = 1;  // WeChat moments
  static constexpr int kShareSession = 2;   // a WeChat chat
  static constexpr int kShareQQ = 3;

  /// True for a won hand: `wintype` DIZHU_WIN (1) or NONGMIN_WIN (3).
  [[nodiscard]] static bool isWin(int wintype);
  /// The settlement picture of a `wintype` 1..4 (0..3); -1 for any other value.
  [[nodiscard]] static int getBalanceType(int wintype);

  /// The own coins after a hand. When the server sent `totalScore` (present, whatever its
  /// value) it becomes the coins, raised to 0 when negative. Otherwise the coins grow by `score`
  /// capped to +-cap, cap being the room's `maxperscore` (doubled for the landlord, 0 when
  /// negative), and never fall below 0.
  [[nodiscard]] static CoinsAfterHand getOwnCoinsAfterHand(int64_t coins, int score,
                                                           std::optional<int64_t> totalScore,
                                                           int maxperscore, bool landlord);
  /// The same from the own seat's `scoreend` entry (`has_totalScore()` decides).
  [[nodiscard]] static CoinsAfterHand getOwnCoinsAfterHand(
      int64_t coins, const protocol::RCardEndResult_RScoreEnd& entry, int maxperscore,
      bool landlord);

  /// An opponent's coins as its coin label shows them after a hand: coins + score, never
  /// below 0.
  [[nodiscard]] static int64_t getOpponentCoinsAfterHand(int64_t coins, int64_t score);

  /// The floating score of a seat: `score` + the room's `ticket` (the ticket was taken before
  /// the score), signed.
  [[nodiscard]] static FloatingScore getFloatingScore(int score, int ticket);

  /// Coins as the table prints them: signed decimal ("%lld"), so a bad value never shows as a
  /// huge unsigned number.
  [[nodiscard]] static std::string formatCoins(int64_t coins);

  /// True when the own coins allow doubling: at least the room's `maxperscore`.
  [[nodiscard]] static bool canDouble(int64_t coins, int maxperscore);

  /// The host command that shows an interstitial ad for an ad provider, or null for provider
  /// 4 (no ads). Provider 7 uses "ad" when `preferredRegistered` (the host has that command),
  /// else "admobgdtad"; unknown providers use "gdtad". Static strings.
  [[nodiscard]] static const char* getInterstitialAdCommand(int adProvider,
                                                            bool preferredRegistered);

  /// The host command of a share button (tags kShareTimeline, kShareSession, kShareQQ) for a
  /// screenshot at `imagePath`; nothing for any other tag.
  [[nodiscard]] static std::optional<ShareCommand> getShareCommand(int tag,
                                                                   const std::string& imagePath);
};
