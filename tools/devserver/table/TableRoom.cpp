// Entering, changing tables and routing the hand's requests.
#include "devserver/table/TableRoom.h"

#include "devserver/OnlineUsers.h"
#include "devserver/ServerLog.h"
#include "devserver/lobby/RoomCatalog.h"
#include "devserver/store/Store.h"
#include "devserver/table/Table.h"
#include "devserver/table/TableServer.h"
#include "devserver/table/TableServices.h"
#include "devserver/table/TableSession.h"
#include "devserver/table/TableSettings.h"

namespace devserver {

namespace {

using W = protocol::RMessageWrapper;
using Enter = protocol::REnterResult;

// These two are the only multipliers enter() accepts. The plain one is also what a player gets
// after changing tables.
constexpr int kPlainDubo = 1;
constexpr int kOpenCardsDubo = 5;

}  // namespace

// Both arguments are kept as references, so they must outlive the room. TableServer passes its own
// services member.
TableRoom::TableRoom(TableServices& services, const RoomDefinition& room)
    : services_(services), room_(room) {}

TableRoom::~TableRoom() = default;

int TableRoom::id() const {
  return room_.roomId;
}

int TableRoom::seatedPlayers() const {
  // Counted afresh from the tables on each call, so there is no separate total to keep in step
  // when players come and go.
  int players = 0;
  for (const auto& entry : tables_) players += entry.second->humanCount();
  return players;
}

bool TableRoom::hasPlayer(int64_t userId) const {
  for (const auto& entry : tables_) {
    // Seat 0 is a valid seat, so only a negative result means that the user is not at this table.
    if (entry.second->findUser(userId) >= 0) return true;
  }
  return false;
}

// The session has already checked that the payload matching the kind is present, so the cases read
// it without testing again.
void TableRoom::handle(TableSession& session, const TableEnvelope& envelope) {
  const W::RMessageType kind = envelope.messagetype();
  switch (kind) {
    case W::REnterRequest:
      enter(session, envelope.enterrequest());
      return;
    case W::RChangeTable:
      changeTable(session, envelope.changetable());
      return;
    case W::RRobRequest:
    case W::RDubo:
    case W::RDouble:
    case W::RCardRequest:
    case W::RRobotRequest:
    case W::RGameMessage:
      // The session holds its table weakly, so this is null for a client never seated, one
      // detached, or one whose table is gone. The local pointer keeps the table alive during the
      // request, even if it is erased from `tables_` meanwhile.
      if (const std::shared_ptr<Table> table = session.table()) {
        table->handleRequest(session.seat(), envelope);
        return;
      }
      services_.log.write(session.label() + ": refused " + W::RMessageType_Name(kind) +
                          ": not seated at a table");
      return;
    default:
      // Kinds that the server itself sends, such as RBeginCardResult, also end here. The client
      // gets no answer and stays connected.
      services_.log.write(session.label() + ": refused " + W::RMessageType_Name(kind) + " (kind " +
                          std::to_string(static_cast<int>(kind)) +
                          "): not a request the table server takes");
      return;
  }
}

// The reason goes to the log only; the client sees just the result type. A refused table change is
// answered with an REnterResult as well. Neither the connection nor a seat already held is
// touched.
void TableRoom::refuse(TableSession& session, const char* kind, const std::string& reason,
                       Enter::REnterResultType answer) {
  services_.log.write(session.label() + ": room " + std::to_string(room_.roomId) + " refused " +
                      kind + " with " + Enter::REnterResultType_Name(answer) + ": " + reason);
  session.send(makeEnterRefusal(answer));
}

bool TableRoom::admit(TableSession& session, const char* kind, int64_t userId,
                      TablePlayer& player) {
  const std::optional<Account> account = services_.store.findAccount(userId);
  if (!account) {
    refuse(session, kind, "user " + std::to_string(userId) + " cannot be read", Enter::ROOMERROR);
    return false;
  }
  // The values are matched to TablePlayer's fields by position, so the order here must follow the
  // order of the struct.
  player = TablePlayer{account->userId,   account->nickname, account->coins,     account->sex,
                       account->winCount, account->runCount, account->totalCount};
  return true;
}

bool TableRoom::checkCoins(TableSession& session, const char* kind, const TablePlayer& player) {
  // Both limits are inclusive. With limits of 1000 and 5000, 1000 and 5000 pass, 999 is too low
  // and 5001 too high.
  if (player.coins < room_.minCoins) {
    refuse(session, kind,
           std::to_string(player.coins) + " coins, fewer than the room's " +
               std::to_string(room_.minCoins),
           Enter::ROOMLOWSCORE);
    return false;
  }
  // A maximum of 0 or less means that the room has no upper limit.
  if (room_.maxCoins > 0 && player.coins > room_.maxCoins) {
    refuse(session, kind,
           std::to_string(player.coins) + " coins, more than the room's " +
               std::to_string(room_.maxCoins),
           Enter::ROOMHIGHTSCORE);
    return false;
  }
  return true;
}

void TableRoom::enter(TableSession& session, const protocol::REnterRequest& request) {
  const int64_t userId = request.userid();
  const int dubo = request.dubo();
  const char* kind = "REnterRequest";
  // A request that names no room is accepted, because the port already decides the room.
  if (request.has_peerid() && request.peerid() != room_.roomId) {
    refuse(session, kind,
           "it names room " + std::to_string(request.peerid()) + " on the port of room " +
               std::to_string(room_.roomId),
           Enter::ROOMERROR);
    return;
  }
  if (dubo != kPlainDubo && dubo != kOpenCardsDubo) {
    refuse(session, kind,
           "an open-hand multiplier of " + std::to_string(dubo) + " (1, or 5 with open cards)",
           Enter::ROOMERROR);
    return;
  }
  // A session without a seat has user 0 and may name any user. Once seated as user 7, it can enter
  // again only as user 7.
  if (session.userId() != 0 && session.userId() != userId) {
    refuse(session, kind,
           "it names user " + std::to_string(userId) + " on the connection of user " +
               std::to_string(session.userId()),
           Enter::ROOMERROR);
    return;
  }
  if (!services_.users.contains(userId)) {
    refuse(session, kind, "user " + std::to_string(userId) + " is not logged in at the lobby",
           Enter::ROOMERROR);
    return;
  }
  std::shared_ptr<Table> home;
  int seat = -1;
  // Looks for a seat the user still holds in this room. `seat` means something only when `home` is
  // set; otherwise it is negative.
  for (const auto& entry : tables_) {
    seat = entry.second->findUser(userId);
    if (seat >= 0) {
      home = entry.second;
      break;
    }
  }
  if (!home) {
    // Keeps a user to one seat across the rooms. This room has just been searched, so a hit can
    // only be another one; 0 is free to mean none because room ids start at 1.
    if (const int other = services_.server.findPlayerRoom(userId); other != 0) {
      refuse(session, kind,
             "user " + std::to_string(userId) + " is seated in room " + std::to_string(other),
             Enter::ROOMERROR);
      return;
    }
  }
  TablePlayer player;
  if (!admit(session, kind, userId, player)) return;
  // Tested before the coin limits, so a player whose coins have left the room's range can still
  // return to a running hand.
  if (home && home->isPlaying()) {
    home->resumePlayer(seat, session.shared(), std::move(player), dubo);
    return;
  }
  // Between hands the limits apply to a returning player too. The refusal does not free the seat
  // here.
  if (!checkCoins(session, kind, player)) return;
  if (home) {
    home->resumePlayer(seat, session.shared(), std::move(player), dubo);
    return;
  }
  // Table ids start at 1, so 0 excludes no table.
  const std::shared_ptr<Table> table = tableForNewcomer(0);
  if (!table) {
    refuse(session, kind,
           "all " + std::to_string(services_.settings.maxTablesPerRoom) + " tables are taken",
           Enter::ROOMFULL);
    return;
  }
  table->seatPlayer(session.shared(), std::move(player), dubo);
}

void TableRoom::changeTable(TableSession& session, const protocol::RChangeTable& request) {
  const std::shared_ptr<Table> current = session.table();
  const char* kind = "RChangeTable";
  if (!current) {
    services_.log.write(session.label() + ": refused RChangeTable: not seated at a table");
    return;
  }
  if (request.userid() != session.userId()) {
    services_.log.write(session.label() + ": refused RChangeTable: it names user " +
                        std::to_string(request.userid()));
    return;
  }
  if (current->isPlaying()) {
    services_.log.write(session.label() + ": refused RChangeTable: a hand is running");
    return;
  }
  TablePlayer player;
  // Everything that can refuse comes before the old seat is given up. The coin check runs only
  // after admit() has filled `player`.
  if (!admit(session, kind, session.userId(), player) || !checkCoins(session, kind, player)) return;
  // The current table is still open at this point and counts towards the room's limit: with a
  // limit of 1, the change is refused.
  const std::shared_ptr<Table> next = tableForNewcomer(current->id());
  if (!next) {
    // The player keeps the seat and may start again there.
    refuse(session, kind, "no other table is free", Enter::ROOMTABLEFULL);
    return;
  }
  // The old seat is freed before the new one is taken, so the user never holds two. `current`
  // keeps the old table alive through the call even if it is erased from `tables_`.
  current->removePlayer(session.seat());
  // The new seat starts with the plain multiplier, even if the player entered the room with 5.
  next->seatPlayer(session.shared(), std::move(player), kPlainDubo);
}

void TableRoom::onSessionClosed(TableSession& session) {
  // A session that was detached, for example because another connection took its seat, has no
  // table left, so its closing disturbs nobody.
  if (const std::shared_ptr<Table> table = session.table()) {
    table->onSessionClosed(session.seat(), &session);
  }
}

std::shared_ptr<Table> TableRoom::tableForNewcomer(int except) {
  // Two passes over the tables, the first without counting bots' seats. If table 3 has only a
  // bot's seat to give and table 4 an empty one, table 4 is chosen although table 3 is older.
  for (const bool orBot : {false, true}) {
    for (const auto& [id, table] : tables_) {
      if (id != except && table->hasSeatFor(orBot)) return table;
    }
  }
  if (static_cast<int>(tables_.size()) >= services_.settings.maxTablesPerRoom) return nullptr;
  const int id = ++services_.lastTableId;
  // The callback takes a closed table out of the map. That may drop the last lasting reference, so
  // code calling into a table needs its own shared pointer. It captures the room, which must still
  // exist when it runs.
  auto table =
      std::make_shared<Table>(services_, room_, id, [this](int gone) { tables_.erase(gone); });
  tables_.emplace(id, table);
  services_.log.write("room " + std::to_string(room_.roomId) + ": table " + std::to_string(id) +
                      " opened");
  return table;
}

}  // namespace devserver
