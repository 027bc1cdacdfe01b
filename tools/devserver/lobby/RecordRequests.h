// The game record and the rankings, read from the store.
#pragma once

#include "devserver/lobby/LobbyHandler.h"

namespace devserver {

/// `MHistory` from the account itself: page `page` (from 1) of `pagesize` lines (1 to 20),
/// newest first; `count` is the number of pages. A page past the end carries no record list.
void handleHistory(LobbySession& session, const protocol::MMessageWrapper& envelope,
                   LobbyServices& services);

/// `MScoreRank` from a logged-in client: its `userid` field names the ranking (0 coins, 1 coins
/// bought, 2 hands won, 3 hands played); page `page` of `pagesize` (1 to 50) accounts, the
/// kind echoed in the answer's `userid`.
void handleScoreRank(LobbySession& session, const protocol::MMessageWrapper& envelope,
                     LobbyServices& services);

}  // namespace devserver
