// SMS codes, profile changes and pictures. Log lines name accounts by user id and numbers only
// masked; credentials never appear. The code itself is logged on purpose: the log is where this
// server's "SMS gateway" delivers it.
#include "devserver/lobby/AccountChange.h"

#include "devserver/ServerLog.h"
#include "devserver/lobby/LobbyClock.h"
#include "devserver/lobby/LobbyServices.h"
#include "devserver/lobby/LobbySession.h"
#include "devserver/lobby/LobbySettings.h"
#include "devserver/lobby/OffThread.h"
#include "devserver/lobby/Refusal.h"
#include "devserver/store/AccountNames.h"
#include "devserver/store/PasswordHasher.h"
#include "devserver/store/Store.h"

#include "MasterMessage.pb.h"

#include <sodium.h>

#include <optional>

namespace devserver {

namespace {

using W = protocol::MMessageWrapper;

// maskedMobile() cuts at fixed positions that rely on this length: 3 digits shown, 4 hidden, 4
// shown.
constexpr std::size_t kMobileDigits = 11;

// Built digit by digit as text, so leading zeros survive and the code has exactly `digits`
// characters, such as "004217" for 6.
std::string newCode(int digits) {
  std::string code;
  for (int i = 0; i < digits; ++i) code.push_back(static_cast<char>('0' + randombytes_uniform(10)));
  return code;
}

// The fresh code sent to this account for `mobile`, if there is one.
bool hasFreshCode(LobbyServices& services, int64_t userId, const std::string& mobile) {
  const std::optional<SmsCode> code = services.store.findSmsCode(userId);
  // The code must have gone to this very number, and the age limit is inclusive: with 600 seconds,
  // a code issued at 1000 still counts at 1600 and no longer at 1601.
  return code && code->mobile == mobile &&
         nowSeconds() - code->issuedAt <= services.settings.account.smsCodeSeconds;
}

// Compares the leading signature and decodes nothing. Input shorter than a signature simply does
// not match.
bool isPicture(const std::string& bytes) {
  const auto startsWith = [&bytes](std::string_view magic) {
    return bytes.compare(0, magic.size(), magic) == 0;
  };
  return startsWith("\x89PNG\r\n\x1a\n") || startsWith("\xff\xd8\xff") || startsWith("GIF87a") ||
         startsWith("GIF89a");
}

// What a nickname may not be; empty when it is fine.
std::string nicknameFault(const std::string& nickname, const AccountRules& rules) {
  if (nickname.empty()) return "an empty nickname";
  // The limit counts bytes, not characters: in UTF-8 most Chinese characters take 3 bytes, so 30
  // bytes hold 10 of them.
  if (nickname.size() > rules.maxNicknameBytes)
    return "a nickname over " + std::to_string(rules.maxNicknameBytes) + " bytes";
  // The bytes are read as unsigned because, where char is signed, the bytes of a multi-byte UTF-8
  // character would be negative and fall under the 0x20 test.
  for (unsigned char c : nickname) {
    if (c < 0x20 || c == 0x7f) return "a nickname with a control character";
  }
  // A plain byte search anywhere in the nickname. An empty word in the list would match every
  // nickname, so the list must not hold one.
  for (const std::string& word : rules.blockedNicknameWords) {
    if (nickname.find(word) != std::string::npos) return "a nickname with a blocked word";
  }
  return "";
}

// Both bounds are allowed lengths. The text names the length and never the password, because the
// callers pass it on as a refusal reason: with limits 3 and 20, two bytes give "a password of 2
// bytes (3 to 20)".
std::string passwordFault(const std::string& password, const AccountRules& rules) {
  if (password.size() < rules.minPasswordBytes || password.size() > rules.maxPasswordBytes) {
    return "a password of " + std::to_string(password.size()) + " bytes (" +
           std::to_string(rules.minPasswordBytes) + " to " +
           std::to_string(rules.maxPasswordBytes) + ")";
  }
  return "";
}

// The success answer with the account as it is now; `password` is set when the change made it.
void answerChanged(LobbySession& session, LobbyServices& services, int64_t userId,
                   const std::string& password, const char* what) {
  // Read again from the store, so the answer shows what was kept rather than what the client asked
  // for.
  const std::optional<Account> account = services.store.findAccount(userId);
  if (!account) {
    refuseRequest(session, W::MProfileChange, services, "the changed account cannot be read");
    return;
  }
  W answer;
  answer.set_messagetype(W::MProfileChangeResult);
  protocol::MProfileChangeResult& result = *answer.mutable_profilechangeresult();
  result.set_userid(userId);
  result.set_success(true);
  result.set_nickname(account->nickname);
  result.set_sex(account->sex);
  // A guest's account name is its credential: it travels back only when this change made it.
  if (isPhoneAccount(account->username)) result.set_username(account->username);
  if (!password.empty()) result.set_password(password);
  if (const std::optional<std::string> mobile = services.store.findMobile(userId))
    result.set_mobile(*mobile);
  services.log.write(session.label() + ": user " + std::to_string(userId) + " " + what);
  session.sendLobby(answer);
}

// Hashes `password` off the network thread, then runs `store(hash)`; answers its outcome.
template <typename Keep>
void withHashedPassword(LobbySession& session, LobbyServices& services, const std::string& password,
                        Keep keep, const char* what) {
  // The work outlives this call, so both lambdas copy the password, and the second one uses the
  // session it is handed instead of capturing this one. `what` is kept as a bare pointer and must
  // live until the hash is done; both callers pass string literals.
  runOffThread(
      session, services, [&hasher = services.hasher, password]() { return hasher.hash(password); },
      [&services, password, keep = std::move(keep), what](LobbySession& s,
                                                          std::optional<std::string> hashed) {
        if (!hashed) {
          refuseRequest(s, W::MProfileChange, services, "hashing the new credential failed");
          return;
        }
        // `keep` does the store write and returns the reason it failed, or an empty string on
        // success. It runs after the hash is ready, so what it relies on may have changed since
        // the request was checked.
        const std::string refusal = keep(*hashed);
        if (!refusal.empty()) {
          refuseRequest(s, W::MProfileChange, services, refusal);
          return;
        }
        answerChanged(s, services, s.userId(), password, what);
      });
}

void upgradeToPhone(LobbySession& session, LobbyServices& services, const Account& account,
                    const protocol::MProfileChange& change) {
  const std::string& mobile = change.mobile();
  // For 13800138000 the account name has to be the prefix followed by that number, so a request
  // cannot name one number and bind another.
  const std::string expectedName = std::string(kPhoneAccountPrefix) + mobile;
  // The first fault of the upgrade, or "" when there is none.
  const std::string fault = [&]() -> std::string {
    if (isPhoneAccount(account.username)) return "the account is a phone account already";
    if (!isMobileNumber(mobile) || change.username() != expectedName)
      return "an upgrade needs \"手机\" + an 11-digit number and the same number";
    // The length is checked before the store is asked about codes, holders and names, and the
    // first fault found is the one reported.
    if (std::string password = passwordFault(change.password(), services.settings.account);
        !password.empty())
      return password;
    if (!hasFreshCode(services, account.userId, mobile))
      return "no fresh code was sent for " + maskedMobile(mobile);
    // The number may already be bound to this same account, as after bindPhone(); a different
    // holder is what stops the upgrade.
    if (const std::optional<int64_t> holder = services.store.findUserByMobile(mobile);
        holder && *holder != account.userId)
      return maskedMobile(mobile) + " is bound to another account";
    if (services.store.findLoginRecord(expectedName))
      return "the account name of " + maskedMobile(mobile) + " is taken";
    return "";
  }();
  if (!fault.empty()) {
    refuseRequest(session, W::MProfileChange, services, fault);
    return;
  }
  // `account` and `change` belong to the caller and may be gone when the hash is ready, so the
  // lambda below takes copies of the id, name and number.
  const int64_t userId = account.userId;
  withHashedPassword(
      session, services, change.password(),
      [&services, userId, expectedName, mobile](const std::string& hash) -> std::string {
        // The checks above ran before the hashing, and another account may have taken the number
        // or the name in between. The store's own result therefore decides.
        if (!services.store.upgradeToPhone(userId, expectedName, hash, mobile))
          return "the number or its account name was taken meanwhile";
        // The code is dropped once the upgrade is stored, so a failed attempt can be repeated
        // while the code is fresh and a later change needs a new one.
        services.store.dropSmsCode(userId);
        return "";
      },
      "became a phone account");
}

void changePassword(LobbySession& session, LobbyServices& services, const Account& account,
                    const std::string& password) {
  std::string fault = passwordFault(password, services.settings.account);
  // Checked if the length was fine, so a bad length is the fault reported when both apply. A guest
  // gets a password through upgradeToPhone() instead.
  if (fault.empty() && !isPhoneAccount(account.username))
    fault = "only a phone account sets its password";
  if (!fault.empty()) {
    refuseRequest(session, W::MProfileChange, services, fault);
    return;
  }
  // Copied for the same reason as in upgradeToPhone(): the lambda runs after `account` may be
  // gone.
  const int64_t userId = account.userId;
  withHashedPassword(
      session, services, password,
      [&services, userId](const std::string& hash) -> std::string {
        return services.store.setCredential(userId, hash) ? "" : "the credential cannot be stored";
      },
      "changed the password");
}

void bindPhone(LobbySession& session, LobbyServices& services, const Account& account,
               const std::string& mobile) {
  std::string fault;
  // The last condition of this chain does the binding itself, so it must stay behind the other
  // two: the number is written after its form and its code have been checked, and an empty fault
  // afterwards means it is bound.
  if (!isMobileNumber(mobile)) {
    fault = "not an 11-digit number";
  } else if (!hasFreshCode(services, account.userId, mobile)) {
    fault = "no fresh code was sent for " + maskedMobile(mobile);
  } else if (!services.store.bindMobile(account.userId, mobile)) {
    fault = maskedMobile(mobile) + " is bound to another account";
  }
  if (!fault.empty()) {
    refuseRequest(session, W::MProfileChange, services, fault);
    return;
  }
  services.store.dropSmsCode(account.userId);
  // The temporary text lives until answerChanged() returns, which is enough because that function
  // uses it at once. withHashedPassword() keeps its pointer longer and could not take such a text.
  // The empty password leaves that field out of the answer.
  answerChanged(session, services, account.userId, "", ("bound " + maskedMobile(mobile)).c_str());
}

void changeProfile(LobbySession& session, LobbyServices& services, const Account& account,
                   const protocol::MProfileChange& change) {
  // A missing sex counts as -1, which makes the request a rename. With sex 0 or 1 it is a sex
  // change, and a nickname sent along is ignored: nickname "Bo" with sex 1 stores the sex and
  // keeps the old name.
  const int sex = change.has_sex() ? change.sex() : -1;
  if (sex < -1 || sex > 1) {
    refuseRequest(session, W::MProfileChange, services,
                  "sex " + std::to_string(sex) + " (0, 1, or -1 for none)");
    return;
  }
  // A sex change keeps the nickname the account has.
  const std::string nickname = sex < 0 ? change.nickname() : account.nickname;
  // The rules apply to a new nickname. One the account already has is not tested again, so a sex
  // change still works if the rules have become stricter since.
  if (sex < 0) {
    const std::string fault = nicknameFault(nickname, services.settings.account);
    if (!fault.empty()) {
      refuseRequest(session, W::MProfileChange, services, fault);
      return;
    }
  }
  if (!services.store.setProfile(account.userId, nickname, sex)) {
    refuseRequest(session, W::MProfileChange, services, "the profile cannot be stored");
    return;
  }
  answerChanged(session, services, account.userId, "", sex < 0 ? "renamed" : "changed sex");
}

}  // namespace

std::string maskedMobile(std::string_view mobile) {
  // Anything that is not a number is shown by its size alone, such as "<5 bytes>", so client text
  // stays out of the log. The test also guards the cuts below, since substr(7) throws on a text
  // shorter than 7.
  if (!isMobileNumber(mobile)) return "<" + std::to_string(mobile.size()) + " bytes>";
  return std::string(mobile.substr(0, 3)) + "****" + std::string(mobile.substr(7));
}

// Separators and country codes are refused, not stripped: "+8613800138000" has 14 characters and
// fails on its length.
bool isMobileNumber(std::string_view text) {
  if (text.size() != kMobileDigits) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

void handleSmsRequest(LobbySession& session, const W& envelope, LobbyServices& services) {
  if (session.userId() == 0) {
    refuseRequest(session, envelope, services, "not logged in");
    return;
  }
  const std::string& mobile = envelope.smsmessagereq().mobile();
  if (!isMobileNumber(mobile)) {
    refuseRequest(session, envelope, services, "not an 11-digit number");
    return;
  }
  const AccountRules& rules = services.settings.account;
  const int64_t now = nowSeconds();
  // The interval belongs to the account, not the number, so asking for a different number does not
  // get around it. With 60 seconds and a code issued at 1000, a request at 1059 is refused and one
  // at 1060 passes.
  if (const std::optional<SmsCode> last = services.store.findSmsCode(session.userId());
      last && now - last->issuedAt < rules.smsResendSeconds) {
    refuseRequest(session, envelope, services,
                  "a code went out " + std::to_string(now - last->issuedAt) + " s ago (one per " +
                      std::to_string(rules.smsResendSeconds) + " s)");
    return;
  }
  const SmsCode code{mobile, newCode(rules.smsCodeDigits), now};
  // Stored before it is logged and answered, so a code that goes out is one hasFreshCode() can
  // find.
  if (!services.store.putSmsCode(session.userId(), code)) {
    refuseRequest(session, envelope, services, "the code cannot be kept");
    return;
  }
  services.log.write("sms gateway: to " + maskedMobile(mobile) + " (user " +
                     std::to_string(session.userId()) + "): your code is " + code.code);
  W answer;
  answer.set_messagetype(W::MSmsMessageRep);
  answer.mutable_smsmessagerep()->set_verifycode(code.code);
  session.sendLobby(answer);
}

void handleProfileChange(LobbySession& session, const W& envelope, LobbyServices& services) {
  const protocol::MProfileChange& change = envelope.profilechange();
  if (!checkSender(session, envelope, services, change.userid())) return;
  // Looked up by the session's user id, so the account changed is the one logged in on this
  // connection.
  const std::optional<Account> account = services.store.findAccount(session.userId());
  if (!account) {
    refuseRequest(session, envelope, services, "the account cannot be read");
    return;
  }
  // The fields are tried in a fixed order and the first match decides: a name, then a password,
  // then a mobile, then nickname or sex. A request with password and mobile but no name is thus a
  // password change, and its mobile is ignored.
  if (change.has_username()) {
    if (isWechatAccount(change.username())) {
      refuseRequest(session, envelope, services, "WeChat bindings are not served");
    } else if (isPhoneAccount(change.username()) && change.has_password() && change.has_mobile()) {
      upgradeToPhone(session, services, *account, change);
    } else {
      // A phone account name without a password or a mobile also ends here, because the upgrade
      // needs all three fields.
      refuseRequest(session, envelope, services,
                    "a new account name other than an upgrade to a phone account");
    }
  } else if (change.has_password()) {
    changePassword(session, services, *account, change.password());
  } else if (change.has_mobile()) {
    bindPhone(session, services, *account, change.mobile());
  } else if (change.has_nickname() || change.has_sex()) {
    changeProfile(session, services, *account, change);
  } else {
    refuseRequest(session, envelope, services, "it changes nothing");
  }
}

void handleUpdateAvatar(LobbySession& session, const W& envelope, LobbyServices& services) {
  const protocol::MUpdateAvatar& update = envelope.updateavatar();
  if (!checkSender(session, envelope, services, update.userid())) return;
  const std::string& picture = update.avatar();
  // The size limit is inclusive: with the default of 512 * 1024, a picture of 524288 bytes passes
  // and one byte more is refused.
  if (picture.empty() || picture.size() > services.settings.account.maxAvatarBytes ||
      !isPicture(picture)) {
    refuseRequest(session, envelope, services,
                  "a picture of " + std::to_string(picture.size()) +
                      " bytes that is no PNG, JPEG or GIF within " +
                      std::to_string(services.settings.account.maxAvatarBytes) + " bytes");
    return;
  }
  if (!services.store.setAvatar(session.userId(), picture)) {
    refuseRequest(session, envelope, services, "the picture cannot be stored");
    return;
  }
  // Success leaves this line, with the size and not the content, and sends nothing to the client.
  services.log.write(session.label() + ": user " + std::to_string(session.userId()) +
                     " keeps a picture of " + std::to_string(picture.size()) + " bytes");
}

}  // namespace devserver
