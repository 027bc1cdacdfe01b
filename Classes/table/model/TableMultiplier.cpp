// The shown table multiplier and the calling flag.
#include "table/model/TableMultiplier.h"

#include <algorithm>  // std::min

#include "RoomMessage.pb.h"
#include "table/model/ServerCardType.h"

// Keeps one running number for display, together with the flag that tells the first call from a
// later rob. The event handlers filter their input and then go through multiply, the one place
// where factors are applied and capped. reset, onRedeal and onReconnect set both fields afresh
// instead of building on the previous hand.
void TableMultiplier::reset() {
  m_iBet = kStartBet;
  m_bJiaodizhu = false;
}

void TableMultiplier::multiply(int factor) {
  // The product is taken in 64 bits, where two ints cannot overflow, and then cut to kMaxBet. Only
  // the upper end is limited, so callers must pass factors of at least 1.
  m_iBet = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(m_iBet) * factor, kMaxBet));
}

bool TableMultiplier::applyDubo(int dubo) {
  if (dubo < 1) return false;
  multiply(dubo);
  return true;
}

TableMultiplier::ERobAnswer TableMultiplier::onRobResult(bool rob) {
  if (!rob) return ERobAnswer::kPass;
  // The first yes sets the flag without doubling, so three yes answers from 15 show 15, 30 and 60.
  if (!m_bJiaodizhu) {
    m_bJiaodizhu = true;
    return ERobAnswer::kCall;
  }
  multiply(2);
  return ERobAnswer::kRob;
}

void TableMultiplier::onLandlordFixed(bool ownSeat) {
  if (ownSeat) multiply(2);
}

bool TableMultiplier::applyBottomBet(int dipaibet) {
  if (dipaibet <= 1) return false;
  multiply(dipaibet);
  return true;
}

void TableMultiplier::onRedeal(bool mingpaiStart) {
  m_iBet = mingpaiStart ? kOpenStartBet : kStartBet;
  m_bJiaodizhu = false;
}

void TableMultiplier::onOwnDouble(bool doubled) {
  if (doubled) multiply(2);
}

bool TableMultiplier::onCardAction(int serverCardType) {
  if (!ServerCardType::isBombOrRocket(serverCardType)) return false;
  multiply(2);
  return true;
}

bool TableMultiplier::onReconnect(int dubo, bool jiabei, std::optional<int> dipaibet,
                                  bool somebodyCalled) {
  m_iBet = jiabei ? kDoubledStartBet : kStartBet;
  m_bJiaodizhu = somebodyCalled;
  // A refused factor does not stop the other one: dubo 0 with jiabei and dipaibet 3 shows 30 x 3 =
  // 90 and returns false.
  const bool duboOk = applyDubo(dubo);
  bool dipaibetOk = true;
  if (dipaibet) {
    // A dipaibet of 1 is valid here, while applyBottomBet returns false for it.
    dipaibetOk = *dipaibet >= 1;
    if (dipaibetOk) multiply(*dipaibet);
  }
  return duboOk && dipaibetOk;
}

bool TableMultiplier::onReconnect(const protocol::RReconnectResult& result) {
  std::optional<int> dipaibet;
  if (result.has_dipaibet()) dipaibet = result.dipaibet();
  const bool somebodyCalled = result.has_hasjiaodizhu() && result.hasjiaodizhu();
  return onReconnect(result.dubo(), result.jiabei(), dipaibet, somebodyCalled);
}

std::string TableMultiplier::getBottomBetBadgeText(int dipaibet) {
  return dipaibet > 1 ? std::to_string(dipaibet) : std::string();
}
