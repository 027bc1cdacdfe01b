// Registered accounts, made from the command line (the lobby only makes guests): an account
// name and a credential a login form can then use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

class PasswordHasher;
class ServerLog;
class Store;

/// Creates a registered account with `coins`, named "玩家<user id>". Refused (nullopt, a log
/// line) for an empty or oversized name or credential (over `maxBytes`), a WeChat name (those
/// logins are not served), a name already taken, or a failed hash or write.
[[nodiscard]] std::optional<int64_t> registerAccount(Store& store, const PasswordHasher& hasher,
                                                     ServerLog& log, std::string_view username,
                                                     std::string_view credential, int64_t coins,
                                                     std::size_t maxBytes);

/// The display name of a registered account with `userId`.
[[nodiscard]] std::string registeredNickname(int64_t userId);

}  // namespace devserver
