// How an account name appears in the log, in analytics and in the plain settings store. Some
// account names are credentials themselves: a guest's generated name is also its password, a
// typed login may use one text for both, and a WeChat account name carries the WeChat
// credential. Those are never written out; a masked form that gives only their length stands
// in for them. Pure functions, any thread.
#pragma once

#include <string>

class AccountMask {
 public:
  AccountMask() = delete;

  /// The prefix of a WeChat account name; the WeChat credential follows it.
  static constexpr const char* kWeixinPrefix = "微信认证";
  /// The marker in a login answer's nickname between the generated account and the shown name.
  static constexpr const char* kNicknameMarker = "##";

  /// True when `name` must not be written out: it is not empty and equals `credential`, or it
  /// carries a WeChat credential (kWeixinPrefix followed by at least one byte).
  [[nodiscard]] static bool isCredential(const std::string& name, const std::string& credential);
  /// `name` itself when it is not a credential; otherwise "<hidden N bytes>" with its length in
  /// bytes, after kWeixinPrefix for a WeChat name (the prefix is no secret and tells the kind).
  [[nodiscard]] static std::string mask(const std::string& name, const std::string& credential);
  /// A login answer's nickname for the log: masked whole when it is the credential the login
  /// settles on (`credential`; the fallback that takes the nickname as account and credential);
  /// otherwise A + "##" + B gives mask(A, A) + "##" + B, and a nickname without the marker is
  /// given as it is.
  [[nodiscard]] static std::string maskNickname(const std::string& nickname,
                                                const std::string& credential);

 private:
  static std::string hidden(std::size_t bytes);
};
