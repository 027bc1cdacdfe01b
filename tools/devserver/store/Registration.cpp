// Checks, hashing and the store write of a registration.
#include "devserver/store/Registration.h"

#include "devserver/ServerLog.h"
#include "devserver/store/AccountNames.h"
#include "devserver/store/PasswordHasher.h"
#include "devserver/store/Store.h"

namespace devserver {

// Registration goes from cheap to costly: size and name checks, the lookup for a taken name, the
// slow hash, then the store write. A request refused by a check therefore costs no hash, and the
// store receives only the hashed credential. The nickname contains the user id, so this function
// is handed to createAccount(), which calls it once the id is known.
std::string registeredNickname(int64_t userId) {
  return "玩家" + std::to_string(userId);
}

std::optional<int64_t> registerAccount(Store& store, const PasswordHasher& hasher, ServerLog& log,
                                       std::string_view username, std::string_view credential,
                                       int64_t coins, std::size_t maxBytes) {
  const auto refuse = [&log](const std::string& why) {
    log.write("register: refused: " + why);
    return std::nullopt;
  };
  if (username.empty() || credential.empty()) return refuse("an empty account name or credential");
  if (username.size() > maxBytes || credential.size() > maxBytes) {
    return refuse("an account name or credential over " + std::to_string(maxBytes) + " bytes");
  }
  if (isWechatAccount(username)) {
    return refuse("WeChat accounts cannot log in here");
  }
  // This lookup gives a clear log line; the UNIQUE username column still decides if another
  // process takes the name before the insert.
  if (store.findLoginRecord(username)) return refuse("the account name is taken");
  const std::optional<std::string> hashed = hasher.hash(credential);
  if (!hashed) return refuse("hashing the credential failed");
  const NewAccount account{std::string(username), *hashed, coins, Store::kUserTypeRegistered};
  const std::optional<int64_t> userId = store.createAccount(account, &registeredNickname);
  if (userId) log.write("register: created user " + std::to_string(*userId));
  return userId;
}

}  // namespace devserver
