// Guest creation and credential checks. Log lines name accounts by user id, by the form of the
// account name and by masked lengths: a guest's account name is its credential.
#include "devserver/lobby/Login.h"

#include "devserver/ServerLog.h"
#include "devserver/lobby/DailyGift.h"
#include "devserver/lobby/LobbyServices.h"
#include "devserver/lobby/LobbySession.h"
#include "devserver/lobby/LobbySettings.h"
#include "devserver/lobby/OffThread.h"
#include "devserver/lobby/Refusal.h"
#include "devserver/store/AccountNames.h"
#include "devserver/store/PasswordHasher.h"
#include "devserver/store/Store.h"

#include "MasterMessage.pb.h"

#include <memory>
#include <optional>

namespace devserver {

namespace {

using W = protocol::MMessageWrapper;

// Separates a new guest's credential from its nickname in the login answer.
constexpr std::string_view kCredentialMarker = "##";

// The form of an account name, for log lines that may not show the name itself.
std::string accountForm(std::string_view username) {
  if (isPhoneAccount(username)) return "phone account";
  return "account";
}

void refuseLogin(LobbySession& session, LobbyServices& services, const std::string& reason) {
  refuseRequest(session, W::MLogin, services, reason);
}

// Answers LOGINOK for `userId`; `created` marks a new guest, whose nickname carries its credential.
void acceptLogin(LobbySession& session, LobbyServices& services, int64_t userId, bool created) {
  const std::optional<Account> account = services.store.findAccount(userId);
  if (!account) {
    refuseLogin(session, services, "user " + std::to_string(userId) + " cannot be read");
    return;
  }
  session.setUserId(userId);
  W answer;
  answer.set_messagetype(W::MLoginResult);
  protocol::MLoginResult& result = *answer.mutable_loginresult();
  result.set_loginresulttype(protocol::MLoginResult::LOGINOK);
  protocol::MLoginResult_MUserInfo& info = *result.mutable_userinfo();
  info.set_userid(account->userId);
  // A new guest learns its account name and credential (the same text) from the nickname.
  info.set_nickname(created ? account->username + std::string(kCredentialMarker) + account->nickname
                            : account->nickname);
  info.set_score(account->coins);
  info.set_sex(account->sex);
  info.set_wincount(account->winCount);
  info.set_runcount(account->runCount);
  info.set_totalcount(account->totalCount);
  fillDailyGift(info, services, userId);
  services.log.write(session.label() + ": login ok: user " + std::to_string(userId) +
                     (account->userType == Store::kUserTypeGuest ? " (guest" : " (registered") +
                     (created ? ", new)" : ")"));
  session.sendLobby(answer);
}

// Hashing and checks run off the network thread; the session refuses a second login meanwhile.
template <typename Work, typename Done>
void offThread(LobbySession& session, LobbyServices& services, Work work, Done done) {
  session.setLoginPending(true);
  runOffThread(session, services, std::move(work),
               [done = std::move(done)](LobbySession& s, auto result) mutable {
                 s.setLoginPending(false);
                 done(s, std::move(result));
               });
}

void createGuest(LobbySession& session, LobbyServices& services) {
  std::string credential = PasswordHasher::generateCredential();
  offThread(
      session, services,
      [&hasher = services.hasher, credential]() { return hasher.hash(credential); },
      [&services, credential](LobbySession& s, std::optional<std::string> hashed) {
        if (!hashed) {
          refuseLogin(s, services, "hashing a new guest's credential failed");
          return;
        }
        const NewAccount account{credential, *hashed, services.settings.startingCoins,
                                 Store::kUserTypeGuest};
        const std::optional<int64_t> userId = services.store.createAccount(account, &guestNickname);
        if (!userId) {
          refuseLogin(s, services, "the new guest account cannot be stored");
          return;
        }
        acceptLogin(s, services, *userId, true);
      });
}

void checkCredential(LobbySession& session, LobbyServices& services, const std::string& username,
                     const std::string& password) {
  const std::optional<LoginRecord> record = services.store.findLoginRecord(username);
  if (!record) {
    refuseLogin(session, services,
                "no " + accountForm(username) + " named " + maskedCredential(username));
    return;
  }
  offThread(
      session, services,
      [&hasher = services.hasher, hash = record->credentialHash, password]() {
        return hasher.verify(hash, password);
      },
      [&services, userId = record->userId](LobbySession& s, bool matches) {
        if (!matches) {
          refuseLogin(s, services, "wrong credential for user " + std::to_string(userId));
          return;
        }
        acceptLogin(s, services, userId, false);
      });
}

}  // namespace

std::string guestNickname(int64_t userId) {
  return "游客" + std::to_string(userId);
}

void handleLogin(LobbySession& session, const protocol::MMessageWrapper& envelope,
                 LobbyServices& services) {
  if (session.isLoginPending()) {
    // The running login answers; a second answer would confuse the client.
    services.log.write(session.label() + ": refused MLogin (kind 27): a login is already running");
    return;
  }
  session.setUserId(0);
  const protocol::MLogin& login = envelope.login();
  const std::string& username = login.username();
  const std::string& password = login.password();
  if (!session.isVersionAccepted()) {
    refuseLogin(session, services, "no accepted version check came first");
  } else if (username.size() > services.settings.maxCredentialBytes ||
             password.size() > services.settings.maxCredentialBytes) {
    refuseLogin(session, services,
                "account name " + maskedCredential(username) + " or credential " +
                    maskedCredential(password) + " over " +
                    std::to_string(services.settings.maxCredentialBytes) + " bytes");
  } else if (username.empty() && password.empty()) {
    createGuest(session, services);
  } else if (username.empty()) {
    refuseLogin(session, services, "a credential without an account name");
  } else if (isWechatAccount(username)) {
    refuseLogin(session, services, "WeChat logins are not served");
  } else {
    checkCredential(session, services, username, password);
  }
}

}  // namespace devserver
