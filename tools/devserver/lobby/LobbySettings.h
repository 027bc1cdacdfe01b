// What the lobby answers that is a choice of this server rather than of the wire: the accepted
// client version, a new guest's coins, the product settings, the input bounds, the daily gift's
// coins and calendar, and the hall's announcements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "devserver/store/DailyGiftStore.h"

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

/// Today as a calendar-day number in the server's local time (days since 1970-01-01).
[[nodiscard]] int64_t localCalendarDay();

struct LobbySettings {
  int acceptedVersion = 8;        ///< the one client version let through the version check
  int64_t startingCoins = 10000;  ///< a new guest's coins: enough for the first two grades
  std::size_t maxFrameBytes = std::size_t{1}
                              << 20;     ///< largest lobby envelope read (an avatar fits)
  std::size_t maxCredentialBytes = 256;  ///< longest account name or credential a login may carry
  ProductSettings product;
  /// Coins of the seven days of the daily-gift series.
  GiftCoins dailyGiftCoins{500, 1000, 1500, 2000, 2500, 3000, 5000};
  /// The calendar day the daily gift goes by; tests set their own.
  std::function<int64_t()> today = &localCalendarDay;
  /// The game announcements every hall lists, in display order (source "系统").
  std::vector<std::string> announcements{"欢迎来到斗地主！每天登录都有土豪金可以领取。",
                                         "这是本地开发服务器：牌局、账号和土豪金都只保存在本机。"};
  /// Most inbox messages one answer carries.
  std::size_t maxInboxMessages = 50;
  /// Payments: MCharge grants a pack's coins only in sandbox mode (--sandbox). No payment
  /// provider stands behind the dev server, so outside it every confirmation is refused.
  bool sandbox = false;
  AccountRules account;  ///< SMS codes, nicknames, pictures
};

}  // namespace devserver
