// The inbox beyond the hall's listing: the welcome message every account starts with, and a
// message's status change.
#pragma once

#include "devserver/lobby/LobbyHandler.h"

#include <cstdint>

namespace devserver {

class InboxStore;

/// Puts the welcome message into an account's inbox when the inbox is empty, so that it is
/// always the account's first message. Call before anything else is added.
void ensureWelcome(InboxStore& inbox, int64_t userId);

/// `MMessageUpdateRequest` from a logged-in client: the status (0 to 3) of one of its own
/// messages. No answer.
void handleMessageUpdate(LobbySession& session, const protocol::MMessageWrapper& envelope,
                         LobbyServices& services);

}  // namespace devserver
