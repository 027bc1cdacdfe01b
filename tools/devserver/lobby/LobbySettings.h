// What the lobby answers that is a choice of this server rather than of the wire: the accepted
// client version, a new guest's coins, the product settings and the input bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "devserver/lobby/AccountRules.h"

namespace devserver {

/// The product settings every logged-in client receives.
struct ProductSettings {
  bool showWithdraw = false;  ///< the hall's wealth-ranking button
  /// The word of the sell-coins texts. Left empty: the client also reads a non-empty one as
  /// its list of advertising services, and the desktop has none.
  std::string withdrawTitle;
  bool showCharge = true;  ///< the charge button opens the goods popup (else the activities)
};

struct LobbySettings {
  int acceptedVersion = 8;        ///< the one client version let through the version check
  int64_t startingCoins = 10000;  ///< a new guest's coins: enough for the first two grades
  std::size_t maxFrameBytes = std::size_t{1}
                              << 20;     ///< largest lobby envelope read (an avatar fits)
  std::size_t maxCredentialBytes = 256;  ///< longest account name or credential a login may carry
  ProductSettings product;
  /// Payments: MCharge grants a pack's coins only in sandbox mode (--sandbox). No payment
  /// provider stands behind the dev server, so outside it every confirmation is refused.
  bool sandbox = false;
  AccountRules account;  ///< SMS codes, nicknames, pictures
};

}  // namespace devserver
