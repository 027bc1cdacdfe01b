// The forms of account name the client sends: a WeChat login's name starts with "微信认证", a
// phone login's with "手机"; any other name is an account form's or a guest's.
#pragma once

#include <string_view>

namespace devserver {

inline constexpr std::string_view kWechatAccountPrefix = "微信认证";
inline constexpr std::string_view kPhoneAccountPrefix = "手机";

[[nodiscard]] inline bool isWechatAccount(std::string_view username) {
  return username.substr(0, kWechatAccountPrefix.size()) == kWechatAccountPrefix;
}
[[nodiscard]] inline bool isPhoneAccount(std::string_view username) {
  return username.substr(0, kPhoneAccountPrefix.size()) == kPhoneAccountPrefix;
}

}  // namespace devserver
