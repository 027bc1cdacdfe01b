// The catalogue turned into the wire's room records.
#include "devserver/lobby/RoomListRequest.h"

#include "devserver/lobby/LobbyServices.h"
#include "devserver/lobby/LobbySession.h"
#include "devserver/lobby/Refusal.h"
#include "devserver/lobby/RoomCatalog.h"
#include "devserver/table/TableServer.h"

#include "MasterMessage.pb.h"

namespace devserver {

// Answers a room list request by joining two sources: the fixed catalogue gives names, limits and
// stakes, and the table server gives seated players and ports. handleRoomList checks the sender,
// then fillRoomList appends one record per room in id order.
void fillRoomList(const TableServer& table, protocol::MRoomListResult& result) {
  for (const RoomDefinition& room : roomCatalog()) {
    protocol::MRoomListResult_MRoomInfo& info = *result.add_roomlist();
    info.set_roomid(room.roomId);
    info.set_roomname(room.name);
    info.set_minscore(room.minCoins);
    // Rooms 4 and 8 send 0 here, which stands for no upper limit.
    info.set_maxscore(room.maxCoins);
    info.set_ticket(room.ticket);
    info.set_roomtype(room.game == RoomGame::kClassic ? protocol::AREA_NORMAL
                                                      : protocol::AREA_LAIZI);
    info.set_bet(room.bet);
    info.set_fenshu(room.entryText);
    info.set_fengding(room.capText);
    info.set_maxperscore(room.maxPerScore);
    // Read anew for each request, so the number is a snapshot that the client must ask for again
    // to refresh.
    info.set_nowusers(table.seatedPlayers(room.roomId));
    info.set_roomip(TableServer::kHost);
    info.set_roomport(table.port(room.roomId));
  }
}

void handleRoomList(LobbySession& session, const protocol::MMessageWrapper& envelope,
                    LobbyServices& services) {
  if (!checkSender(session, envelope, services, envelope.roomlist().userid())) return;
  protocol::MMessageWrapper answer;
  answer.set_messagetype(protocol::MMessageWrapper::MRoomListResult);
  fillRoomList(services.table, *answer.mutable_roomlistresult());
  session.sendLobby(answer);
}

}  // namespace devserver
