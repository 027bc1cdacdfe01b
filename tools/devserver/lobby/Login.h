// The login: a guest's first login creates an account with a generated credential; every other
// login checks an account name and credential against the store. Hashing runs on the worker
// pool; the answer comes back on the network thread to a session that may have gone meanwhile.
#pragma once

#include "devserver/lobby/LobbyHandler.h"

#include <cstdint>
#include <string>

namespace devserver {

/// `MLogin`: refused (LOGININCORRECT) before an accepted version check, while another login of
/// the session runs, for a WeChat account, for a credential without an account name, for
/// oversized fields, for an unknown account and for a wrong credential. An empty name and
/// credential make a new guest, whose answer carries its credential as "<credential>##<nickname>".
/// A new login first ends the session's previous one.
void handleLogin(LobbySession& session, const protocol::MMessageWrapper& envelope,
                 LobbyServices& services);

/// The display name of a new guest with `userId`.
[[nodiscard]] std::string guestNickname(int64_t userId);

}  // namespace devserver
