// Coin packs: the order (priced by the server's own catalogue) and the payment confirmation,
// which grants the coins only in sandbox mode.
#pragma once

#include "devserver/lobby/LobbyHandler.h"

#include <array>
#include <cstdint>

namespace devserver {

/// A coin pack as the server sells it.
struct CoinPack {
  int goodId = 0;
  const char* name = "";
  int money = 0;      ///< price in fen
  int64_t coins = 0;  ///< coins granted
};

/// The nine packs, goods ids 101 to 109.
[[nodiscard]] const std::array<CoinPack, 9>& coinPacks();
/// The pack of `goodId`, or null.
[[nodiscard]] const CoinPack* findPackOrNull(int goodId);

/// `MChargeOrder` from the account itself: a pack of the catalogue and a new order number of
/// digits only. The order is priced by its `goodid` alone: the client's `money` and `score` are
/// not believed (a difference is logged). Answers `MChargeOrderResult` with the server's price
/// and pay channel 1; a refusal answers success false.
void handleChargeOrder(LobbySession& session, const protocol::MMessageWrapper& envelope,
                       LobbyServices& services);

/// `MCharge`: the client's word that the host took the payment of an unpaid order of its own,
/// quantity 1. In sandbox mode the order is paid: its coins are granted, a purchase line goes to
/// the game record and a receipt to the inbox, and `MChargeResult` carries the new coins and the
/// paid charges. Without sandbox mode (there is no payment provider to ask) and for any other
/// fault it is refused with `MChargeResult` success false and the coins as they are.
void handleCharge(LobbySession& session, const protocol::MMessageWrapper& envelope,
                  LobbyServices& services);

}  // namespace devserver
