// The table multiplier on show (display only: the scores come from the server): 15 at the start,
// times the open-hand multiplier, x2 per rob, x2 for the own landlord, times the bottom-card
// multiplier, x2 for the own double, x2 per bomb or rocket. Also keeps whether somebody has
// called the landlord, which decides whether a yes is a call or a rob. Not thread-safe.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace protocol {
class RReconnectResult;
}  // namespace protocol

class TableMultiplier {
 public:
  static constexpr int kStartBet = 15;
  /// The open-hand multiplier of an open-cards start.
  static constexpr int kOpenStartDubo = 5;
  /// 75: the start after a redeal of an open-cards start.
  static constexpr int kOpenStartBet = kStartBet * kOpenStartDubo;
  /// 30: the base of a reconnection after the own double.
  static constexpr int kDoubledStartBet = kStartBet * 2;
  /// Products saturate here, so hostile factors cannot overflow the shown number.
  static constexpr int kMaxBet = INT32_MAX;

  /// What a seat's answer to the landlord question was.
  enum class ERobAnswer {
    kCall,  // the first yes of the hand: sets "somebody has called"
    kRob,   // a yes after a call: the multiplier doubles
    kPass,  // a no
  };

  [[nodiscard]] int getBet() const { return m_iBet; }
  /// Somebody has called the landlord in this hand (m_bJiaodizhu).
  [[nodiscard]] bool hasCalled() const { return m_bJiaodizhu; }

  /// A new table or hand: 15, nobody has called.
  void reset();

  /// Seated (REnterResult) or the open-hand multiplier taken (RDuboResult): x `dubo`. A
  /// factor below 1 is refused (returns false, nothing changes).
  bool applyDubo(int dubo);

  /// A seat answered: a yes after a call is a rob and doubles; the first yes is the call.
  ERobAnswer onRobResult(bool rob);

  /// The landlord is fixed: x2 when it is the own seat.
  void onLandlordFixed(bool ownSeat);

  /// The bottom-card multiplier: x `dipaibet` when it is above 1; below that nothing changes.
  /// Returns true when it applied (the table then shows the bottom-card badge).
  bool applyBottomBet(int dipaibet);

  /// Nobody called: the cards are dealt again; 75 after an open-cards start, else 15, and
  /// nobody has called.
  void onRedeal(bool mingpaiStart);

  /// The own seat's double accepted (RDoubleResult of the own seat): x2 when `doubled`. Other
  /// seats' doubles do not change the multiplier.
  void onOwnDouble(bool doubled);

  /// A seat played: x2 for a bomb or rocket (server card-type codes 6 and 7). Returns true
  /// when the multiplier doubled.
  bool onCardAction(int serverCardType);

  /// A reconnection: `dubo` x 15, or `dubo` x 30 when the own seat doubled, then x `dipaibet`
  /// when the message carries it; "somebody has called" as given. Robs, own doubles and bombs
  /// of the running hand are not known and not counted (the classic layer then applies
  /// onLandlordFixed). A `dubo` or `dipaibet` below 1 is left out and the call returns false.
  bool onReconnect(int dubo, bool jiabei, std::optional<int> dipaibet, bool somebodyCalled);
  /// The same from the message: `dipaibet` when present, and somebody has called when
  /// `hasjiaodizhu` is present and true.
  bool onReconnect(const protocol::RReconnectResult& result);

  /// The number on the bottom-card badge: the real `dipaibet` in decimal, or empty when it is
  /// 1 or less (no badge).
  [[nodiscard]] static std::string getBottomBetBadgeText(int dipaibet);

 private:
  void multiply(int factor);

  int m_iBet = kStartBet;     // the multiplier on show
  bool m_bJiaodizhu = false;  // somebody has called the landlord in this hand
};
