// What the hall asks each time it is shown (MMessageRequest): the account's inbox messages newer
// than those the client holds, and with them the notices the hall lists.
#pragma once

#include "devserver/lobby/LobbyHandler.h"

namespace devserver {

/// `MMessageRequest`: answers `MMessageResponse` (type 1: new messages, those numbered above
/// `lastId`, and the unread count), then `MNoticeResponse` with the announcements. An
/// account's first request finds the welcome message in its inbox. Refused before a login.
void handleMessageRequest(LobbySession& session, const protocol::MMessageWrapper& envelope,
                          LobbyServices& services);

}  // namespace devserver
