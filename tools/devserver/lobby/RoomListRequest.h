// The room list that opens the hall.
#pragma once

#include "devserver/lobby/LobbyHandler.h"

namespace protocol {
class MRoomListResult;
}

namespace devserver {

class TableServer;

/// `MRoomList`: answers the eight rooms of the catalogue, each at its table port;
/// refused before a login or for another user's id.
void handleRoomList(LobbySession& session, const protocol::MMessageWrapper& envelope,
                    LobbyServices& services);

/// The rooms as the lobby lists them: the catalogue, 127.0.0.1 and each room's table port,
/// and the players the table server has seated in each room now.
void fillRoomList(const TableServer& table, protocol::MRoomListResult& result);

}  // namespace devserver
