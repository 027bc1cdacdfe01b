// One table of a room: three seats (players or bots), the readiness of each for the next hand,
// the running hand (HandMachine) and the timers around it: bots taking empty seats, bots and
// auto-played seats acting, players running out of time. Sends the hand's envelopes to the
// seated players' connections and settles hands into the store. Network thread only; held by
// shared_ptr (timers hold it weakly).
#pragma once

#include "devserver/table/Deck.h"
#include "devserver/table/HandMachine.h"
#include "devserver/table/TablePlayer.h"

#include <boost/asio/steady_timer.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace devserver {

class TableSession;
struct RoomDefinition;
struct TableServices;

class Table final : public std::enable_shared_from_this<Table>, private HandHost {
 public:
  static constexpr int kSeats = HandMachine::kSeats;

  /// `onEmpty(id)` runs when the last player has left; the room then drops the table (it may be
  /// destroyed right after the call).
  Table(TableServices& services, const RoomDefinition& room, int tableId,
        std::function<void(int tableId)> onEmpty);
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  ~Table();

  [[nodiscard]] int id() const { return id_; }
  [[nodiscard]] bool isPlaying() const { return hand_ != nullptr; }
  /// Players (not bots) seated, connected or not.
  [[nodiscard]] int humanCount() const;
  /// True when a newcomer can sit: no hand runs and a seat is empty (`orBot`: or held by a bot).
  [[nodiscard]] bool hasSeatFor(bool orBot) const;
  /// The seat of `userId`, or -1.
  [[nodiscard]] int findUser(int64_t userId) const;

  /// Seats a newcomer ready for a hand with open-hand multiplier `dubo`, in the first empty seat
  /// or else a bot's (hasSeatFor must hold): REnterResult to it, RPlayerJoin to the others.
  void seatPlayer(const std::shared_ptr<TableSession>& session, TablePlayer player, int dubo);
  /// The player of `seat` comes back on `session` (a new connection, or the same one between
  /// hands): a running hand is sent as RReconnectResult and the player plays its own turns
  /// again (a doubling choice still open is taken as no double: the rebuilt table cannot offer
  /// it); otherwise the player is ready for the next hand with `dubo`. A different earlier
  /// connection of the seat is closed.
  void resumePlayer(int seat, const std::shared_ptr<TableSession>& session, TablePlayer player,
                    int dubo);
  /// Leaves between hands for another table (RChangeTable): the seat is emptied as on a close.
  void removePlayer(int seat);
  /// A request of the hand from `seat` (calling, open-hand multiplier, double, play, auto-play,
  /// chat); refused with a log line when it does not fit.
  void handleRequest(int seat, const TableEnvelope& envelope);
  /// `session`, the connection of `seat`, has closed: between hands the seat is emptied; during
  /// a hand the server plays for it (the others are told) until it comes back, or to the end,
  /// settles it, and then empties it.
  void onSessionClosed(int seat, const TableSession* session);

 private:
  enum class SeatKind { kEmpty, kPlayer, kBot };
  struct Seat {
    SeatKind kind = SeatKind::kEmpty;
    TablePlayer player;
    std::shared_ptr<TableSession> session;  // a player's live connection
    bool ready = false;                     // wants the next hand (bots always)
    int dubo = 1;
    bool autoPlay = false;   // the server plays for the player (asked for, or out of time)
    bool abandoned = false;  // the connection closed during the hand
  };
  struct ArmedTimer {
    uint64_t since = 0;  // the pending action it was armed for (HandMachine::pendingSince)
    bool forRobot = false;
  };

  // HandHost
  void sendToSeat(int seat, const TableEnvelope& envelope) override;
  void sendToAll(const TableEnvelope& envelope) override;
  std::array<int64_t, 3> settleHand(const HandOutcome& outcome) override;

  /// May close a connection (and so empty a seat) on the way: callers walk seats by index.
  void sendToOthers(int seat, const TableEnvelope& envelope);
  std::vector<SeatedPlayer> othersOf(int seat) const;
  void bindSession(int seat, const std::shared_ptr<TableSession>& session);
  void setReady(int seat, int dubo);
  void vacate(int seat);
  void maybeStart();
  void fillWithBots();
  void startHand();
  void afterHandStep();
  void endHand();
  void armTimers();
  void onTimer(int seat, uint64_t since, uint64_t handNumber);
  void setAutoPlay(int seat, bool on);
  /// Tells the table when `seat` has become played by the server (RRobotNotify to every seat,
  /// RPlayerAuto to the others) or has stopped being so (RPlayerLeaveAuto to the others).
  void announceRobot(int seat, bool wasRobot);
  void relayChat(int seat, const protocol::RGameMessage& message);
  [[nodiscard]] bool isRobot(int seat) const;
  [[nodiscard]] bool checkClaim(int seat, const char* kind, int claimedSeat, int claimedTable);
  void refuse(int seat, const char* kind, const std::string& reason);
  void notifyEmpty();
  [[nodiscard]] std::string label() const;
  [[nodiscard]] std::string seatLabel(int seat) const;
  [[nodiscard]] TablePlayer makeBot(int seat) const;
  [[nodiscard]] int64_t botCoins() const;

  TableServices& services_;
  const RoomDefinition& room_;
  int id_ = 0;
  std::function<void(int)> onEmpty_;
  Shuffler shuffler_;
  std::array<Seat, kSeats> seats_;
  std::unique_ptr<HandMachine> hand_;
  uint64_t handNumber_ = 0;  // tells a timer of an earlier hand from one of this hand
  boost::asio::steady_timer fillTimer_;
  bool fillArmed_ = false;
  bool closed_ = false;  // the last player left; the room drops the table
  std::array<boost::asio::steady_timer, kSeats> timers_;
  std::array<ArmedTimer, kSeats> armed_{};
};

}  // namespace devserver
