// One room of the table server: who may enter (a live lobby login, coins within the room's
// limits, one seat per user across the rooms), which table a newcomer joins (the room fills a
// waiting table before it opens a new one) and which table a request goes to. Network thread
// only.
#pragma once

#include "devserver/table/TableMessages.h"
#include "devserver/table/TablePlayer.h"

#include <map>
#include <memory>
#include <string>

namespace devserver {

class Table;
class TableSession;
struct RoomDefinition;
struct TableServices;

class TableRoom {
 public:
  TableRoom(TableServices& services, const RoomDefinition& room);
  TableRoom(const TableRoom&) = delete;
  TableRoom& operator=(const TableRoom&) = delete;
  ~TableRoom();

  /// An envelope from `session` (its payload present): REnterRequest and RChangeTable are the
  /// room's; the hand's requests go to the session's table.
  void handle(TableSession& session, const TableEnvelope& envelope);
  /// `session` has closed.
  void onSessionClosed(TableSession& session);

  /// Players seated in this room now (bots not counted).
  [[nodiscard]] int seatedPlayers() const;
  /// True when `userId` holds a seat in this room.
  [[nodiscard]] bool hasPlayer(int64_t userId) const;
  [[nodiscard]] int id() const;

 private:
  void enter(TableSession& session, const protocol::REnterRequest& request);
  void changeTable(TableSession& session, const protocol::RChangeTable& request);
  /// Reads the account into `player`; refuses (ROOMERROR) and returns false when it cannot.
  bool admit(TableSession& session, const char* kind, int64_t userId, TablePlayer& player);
  /// Refuses (ROOMLOWSCORE, ROOMHIGHTSCORE) and returns false for coins outside the room's limits.
  bool checkCoins(TableSession& session, const char* kind, const TablePlayer& player);
  void refuse(TableSession& session, const char* kind, const std::string& reason,
              protocol::REnterResult::REnterResultType answer);
  /// A waiting table with a free seat (an empty one first, then a bot's), other than `except`;
  /// a new table when there is none and the room may open one; null when it may not.
  std::shared_ptr<Table> tableForNewcomer(int except);

  TableServices& services_;
  const RoomDefinition& room_;
  std::map<int, std::shared_ptr<Table>> tables_;  // by id: the oldest first
};

}  // namespace devserver
