// The inbox: the hall's request for new messages and a message's status change.
#pragma once

#include "devserver/lobby/LobbyHandler.h"

#include <cstdint>

namespace devserver {

class Store;

/// `MMessageRequest` from a logged-in client: the account's messages with an id above
/// `lastId` (at most 50, oldest first) as new messages (`type` 1), `newCount` the unread ones.
/// An account's first request finds a welcome message in its inbox.
void handleMessageRequest(LobbySession& session, const protocol::MMessageWrapper& envelope,
                          LobbyServices& services);

/// Puts the welcome message into an account's inbox when the inbox is empty, so that it is
/// always the account's first message. Call before anything else is added.
void ensureWelcome(Store& store, int64_t userId);

/// `MMessageUpdateRequest` from a logged-in client: the status (0 to 3) of one of its own
/// messages. No answer.
void handleMessageUpdate(LobbySession& session, const protocol::MMessageWrapper& envelope,
                         LobbyServices& services);

}  // namespace devserver
