// Platform actions that the lobby and the table start in the same way.
#pragma once

#include <string>

class Platform {
 public:
  /// Asks the host to pay for a coin pack: logs "buyAppleScore  <goodId> <goodName> <money>"
  /// and runs the command "pay" with "pay order" followed directly by `orderNo` (no blank).
  /// The outcome arrives later through the pay-success or pay-cancel callback. Engine thread.
  static void buyAppleScore(int goodId, const std::string& orderNo, const std::string& goodName,
                            int money);
};
