// The dev server's rules for account changes: SMS codes, nicknames and pictures. Its own
// choices, not the wire's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

struct AccountRules {
  int smsCodeDigits = 6;
  int64_t smsCodeSeconds = 600;   ///< how long a code binds its number
  int64_t smsResendSeconds = 60;  ///< the client's countdown: no second code sooner
  std::size_t maxNicknameBytes = 30;
  /// Nicknames holding one of these are refused (the client then names a sensitive word).
  std::vector<std::string> blockedNicknameWords{"管理员", "客服", "系统"};
  std::size_t minPasswordBytes = 3;  ///< as the client's own checks
  std::size_t maxPasswordBytes = 20;
  std::size_t maxAvatarBytes = 512 * 1024;
};

}  // namespace devserver
