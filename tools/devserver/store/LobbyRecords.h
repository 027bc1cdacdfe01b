// What the lobby keeps beside the accounts: the game record (settled hands and coin events),
// the charge orders, the activity rewards taken, the SMS codes sent and the pictures.
// Plain values; the Store reads and writes them.
#pragma once

#include <cstdint>
#include <string>

namespace devserver {

/// One line of a player's game record: a settled hand, or a coin event (winType kCoinEvent with
/// the event's code in `bet`).
struct HistoryEntry {
  static constexpr int kLandlordWon = 0;
  static constexpr int kFarmerWon = 1;
  static constexpr int kLandlordLost = 2;
  static constexpr int kFarmerLost = 3;
  static constexpr int kCoinEvent = 4;
  // Coin event codes (in `bet`).
  static constexpr int kDailyLogin = -1;
  static constexpr int kActivity = -2;
  static constexpr int kPhoneBinding = -3;
  static constexpr int kWelfare = -4;
  static constexpr int kNewUser = -5;
  static constexpr int kGuest = -6;
  static constexpr int kPurchase = -7;

  int roomId = 0;     ///< the room of a hand; 0 for a coin event
  int bet = 0;        ///< the base score of a hand, or the event code
  int64_t score = 0;  ///< coins won (positive) or lost (negative)
  int winType = 0;    ///< one of the first five constants
  int64_t at = 0;     ///< seconds since the epoch
  int dubo = 1;       ///< the hand's open-hand multiplier
  bool doubled = false;
  int bottomBet = 1;  ///< the bottom cards' multiplier
  bool spring = false;
  int bombs = 0;
};

/// The rankings the lobby keeps, by the number the client sends.
enum class RankKind { kCoins = 0, kCharged = 1, kWins = 2, kGames = 3 };
inline constexpr int kRankKinds = 4;

/// One ranked account.
struct RankEntry {
  int64_t userId = 0;
  std::string nickname;
  int sex = 0;
  int64_t value = 0;  ///< coins, coins bought, hands won or hands played, by the kind
};

/// A coin pack order, from MChargeOrder to its payment.
struct ChargeOrder {
  std::string orderNo;
  int64_t userId = 0;
  int goodId = 0;
  int money = 0;      ///< the price in fen, as the server's catalogue has it
  int64_t coins = 0;  ///< the coins the pack gives
  int channel = 1;
  bool paid = false;
  int64_t createdAt = 0;  ///< seconds since the epoch
  int64_t paidAt = 0;     ///< 0 while not paid
};

/// A verification code sent for a phone number.
struct SmsCode {
  std::string mobile;
  std::string code;
  int64_t issuedAt = 0;  ///< seconds since the epoch
};

}  // namespace devserver
