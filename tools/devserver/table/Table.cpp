// Seats, readiness, the hand's timers and the settlement into the store.
#include "devserver/table/Table.h"

#include "devserver/ServerLog.h"
#include "devserver/lobby/RoomCatalog.h"
#include "devserver/store/Store.h"
#include "devserver/table/TableServices.h"
#include "devserver/table/TableSession.h"
#include "devserver/table/TableSettings.h"

#include <algorithm>
#include <ctime>

namespace devserver {

namespace {

using W = protocol::RMessageWrapper;

// Chat: phrases 1..12, emoticons -1..-20.
constexpr int kPhrases = 12;
constexpr int kEmoticons = 20;

// Bots start with ten times the room's entry, within its upper limit, and are topped up to it
// when a hand leaves them below the entry.
constexpr int64_t kBotCoinsPerEntry = 10;

// A steady_timer has no default constructor, so the array has to be built with each element given
// its io_context.
std::array<boost::asio::steady_timer, Table::kSeats> makeTimers(boost::asio::io_context& io) {
  return {boost::asio::steady_timer(io), boost::asio::steady_timer(io),
          boost::asio::steady_timer(io)};
}

const char* kindName(const W& envelope) {
  return W::RMessageType_Name(envelope.messagetype()).c_str();
}

}  // namespace

// The services and the room definition are held by reference and must outlive the table. The table
// id goes into the shuffler along with the seed.
Table::Table(TableServices& services, const RoomDefinition& room, int tableId,
             std::function<void(int)> onEmpty)
    : services_(services),
      room_(room),
      id_(tableId),
      onEmpty_(std::move(onEmpty)),
      shuffler_(services.seed, static_cast<uint64_t>(tableId), room.game == RoomGame::kWildcard),
      fillTimer_(services.io),
      timers_(makeTimers(services.io)) {}

Table::~Table() = default;

int Table::humanCount() const {
  return static_cast<int>(std::count_if(seats_.begin(), seats_.end(),
                                        [](const Seat& s) { return s.kind == SeatKind::kPlayer; }));
}

bool Table::hasSeatFor(bool orBot) const {
  if (hand_) return false;
  return std::any_of(seats_.begin(), seats_.end(), [orBot](const Seat& s) {
    return s.kind == SeatKind::kEmpty || (orBot && s.kind == SeatKind::kBot);
  });
}

// Bots are passed over, so a bot's id never matches here.
int Table::findUser(int64_t userId) const {
  for (int seat = 0; seat < kSeats; ++seat) {
    const Seat& s = seats_[static_cast<std::size_t>(seat)];
    if (s.kind == SeatKind::kPlayer && s.player.userId == userId) return seat;
  }
  return -1;
}

std::string Table::label() const {
  return "room " + std::to_string(room_.roomId) + " table " + std::to_string(id_);
}

std::string Table::seatLabel(int seat) const {
  const Seat& s = seats_[static_cast<std::size_t>(seat)];
  std::string text = label() + " seat " + std::to_string(seat);
  if (s.kind == SeatKind::kPlayer) text += " (user " + std::to_string(s.player.userId) + ")";
  if (s.kind == SeatKind::kBot) text += " (bot)";
  return text;
}

// An entry of 100 gives 1000 coins, or 500 if the room's upper limit is 500. An entry of 0 counts
// as 1, and a limit of 0 or below means none.
int64_t Table::botCoins() const {
  const int64_t coins = kBotCoinsPerEntry * std::max(1, room_.minCoins);
  return room_.maxCoins > 0 ? std::min<int64_t>(coins, room_.maxCoins) : coins;
}

// With three seats, seat 2 of table 5 gets id 3 x 5 + 2 = 17; no other seat or table of the room
// yields the same number.
TablePlayer Table::makeBot(int seat) const {
  TablePlayer bot;
  // Small ids: accounts start at seven digits, so a bot never shares a user's id.
  bot.userId = int64_t{kSeats} * id_ + seat;
  bot.nickname = "电脑玩家" + std::to_string(bot.userId);
  bot.coins = botCoins();
  bot.sex = seat % 2;
  return bot;
}

// The entries point into seats_, so the list has to be used up before a seat is reset or refilled.
std::vector<SeatedPlayer> Table::othersOf(int seat) const {
  std::vector<SeatedPlayer> others;
  for (int other = 0; other < kSeats; ++other) {
    const Seat& s = seats_[static_cast<std::size_t>(other)];
    if (other != seat && s.kind != SeatKind::kEmpty) others.push_back({other, &s.player});
  }
  return others;
}

void Table::sendToSeat(int seat, const TableEnvelope& envelope) {
  // A send may close the connection (a client that stopped reading), and the close empties the
  // seat's pointer: hold the session for the length of the call.
  const std::shared_ptr<TableSession> session = seats_[static_cast<std::size_t>(seat)].session;
  // Bots, empty seats and players whose connection is gone have no session, and the envelope is
  // dropped for them. A player who returns during a hand gets its state from resumePlayer()
  // instead.
  if (session) session->send(envelope);
}

void Table::sendToAll(const TableEnvelope& envelope) {
  for (int seat = 0; seat < kSeats; ++seat) sendToSeat(seat, envelope);
}

void Table::sendToOthers(int seat, const TableEnvelope& envelope) {
  for (int other = 0; other < kSeats; ++other) {
    if (other != seat) sendToSeat(other, envelope);
  }
}

// The seat's player must be set before this call, because attach() is given its user id. Coming
// back on the same session only attaches again and closes nothing.
void Table::bindSession(int seat, const std::shared_ptr<TableSession>& session) {
  Seat& s = seats_[static_cast<std::size_t>(seat)];
  std::shared_ptr<TableSession> earlier = std::exchange(s.session, session);
  session->attach(s.player.userId, weak_from_this(), seat);
  if (earlier && earlier != session) {
    // Its close must not empty the seat it no longer holds: detach first.
    earlier->detach();
    earlier->close("user " + std::to_string(s.player.userId) + " came back on " + session->label());
  }
}

void Table::seatPlayer(const std::shared_ptr<TableSession>& session, TablePlayer player, int dubo) {
  int seat = -1;
  // The whole table is searched for an empty seat before a bot is considered, so a bot is
  // displaced only when no seat is free.
  for (const SeatKind wanted : {SeatKind::kEmpty, SeatKind::kBot}) {
    for (int i = 0; i < kSeats && seat < 0; ++i) {
      if (seats_[static_cast<std::size_t>(i)].kind == wanted) seat = i;
    }
    if (seat >= 0) break;
  }
  if (seat < 0 || hand_) return;  // hasSeatFor() was checked by the room
  if (seats_[static_cast<std::size_t>(seat)].kind == SeatKind::kBot) {
    // The bot's departure is announced before the seat is overwritten, while its user id is still
    // there to name.
    sendToOthers(seat,
                 makePlayerLeave(seat, seats_[static_cast<std::size_t>(seat)].player.userId, id_));
  }
  Seat& s = seats_[static_cast<std::size_t>(seat)];
  // Starting from a blank seat drops the bot's readiness and any flag left from earlier use.
  s = Seat{};
  s.kind = SeatKind::kPlayer;
  s.player = std::move(player);
  bindSession(seat, session);
  services_.log.write(seatLabel(seat) + ": seated on " + session->label());
  // The others learn of the newcomer before setReady(), which may start the hand at once.
  sendToOthers(seat, makePlayerJoin({seat, &s.player}));
  setReady(seat, dubo);
}

void Table::resumePlayer(int seat, const std::shared_ptr<TableSession>& session, TablePlayer player,
                         int dubo) {
  Seat& s = seats_[static_cast<std::size_t>(seat)];
  const bool sameConnection = s.session == session;
  // Read before bindSession(), because a seat without a session counts as a robot and binding one
  // changes the answer. announceRobot() needs the state from before.
  const bool wasRobot = isRobot(seat);
  if (!hand_) s.player = std::move(player);  // fresh coins and counts between hands
  bindSession(seat, session);
  if (!hand_) {
    setReady(seat, dubo);
    return;
  }
  services_.log.write(seatLabel(seat) + ": back in the running hand on " + session->label() +
                      (sameConnection ? "" : " (a new connection)"));
  // From here the hand no longer counts as abandoned by this player, so settleHand() will not add
  // to its run count.
  s.abandoned = false;
  s.autoPlay = false;  // the rebuilt table shows no auto-play: the player plays again
  W envelope;
  envelope.set_messagetype(W::RReconnectResult);
  protocol::RReconnectResult& result = *envelope.mutable_reconnectresult();
  hand_->fillReconnect(seat, result);
  fillOtherPlayers(othersOf(seat), *result.mutable_otherplayer());
  session->send(envelope);
  // Comes after the reconnect result, and tells the others only if the server had been playing for
  // this seat.
  announceRobot(seat, wasRobot);
  if (hand_->phase() == HandPhase::kDoubling && hand_->isPending(seat)) {
    // The rebuilt table offers no doubling choice, so the player could only run out of time
    // and land in auto-play: it is taken as no double at once.
    services_.log.write(seatLabel(seat) + ": came back during the doubling; no double for it");
    hand_->chooseDouble(seat, false);
    afterHandStep();
    return;
  }
  // If this seat's turn is pending and was armed with the short robot delay, the changed robot
  // state makes armTimers() give the player a fresh turn.
  armTimers();
}

void Table::setReady(int seat, int dubo) {
  Seat& s = seats_[static_cast<std::size_t>(seat)];
  s.ready = true;
  s.dubo = dubo;
  // The entry result is sent before maybeStart(), so the client knows its seat before any envelope
  // of the hand arrives.
  sendToSeat(seat, makeEnterOk(id_, seat, s.player.userId, dubo, othersOf(seat)));
  maybeStart();
}

void Table::removePlayer(int seat) {
  const auto keep = shared_from_this();  // the room may drop the table in vacate()
  Seat& s = seats_[static_cast<std::size_t>(seat)];
  if (s.session) s.session->detach();
  s.session.reset();
  vacate(seat);
  notifyEmpty();
}

void Table::onSessionClosed(int seat, const TableSession* session) {
  const auto keep = shared_from_this();
  Seat& s = seats_[static_cast<std::size_t>(seat)];
  // A close counts only if it comes from the connection the seat holds now; one from a replaced
  // session must not unseat a player who is already back.
  if (s.kind != SeatKind::kPlayer || s.session.get() != session) return;
  const bool wasRobot = isRobot(seat);
  s.session.reset();
  // During a hand the seat keeps its player, since the hand still has to be played out and settled
  // for it. endHand() empties the seat later if no session has returned.
  if (hand_) {
    s.abandoned = true;
    services_.log.write(seatLabel(seat) + ": left the running hand; the server plays for it");
    announceRobot(seat, wasRobot);
    armTimers();
    return;
  }
  vacate(seat);
  notifyEmpty();
  // The players still here may be ready and have been waiting for the one who left. The seat is
  // now empty, so this can start the wait for bots.
  if (humanCount() > 0) maybeStart();
}

// The log line and the user id are taken before the reset, which wipes both the kind and the
// player. Emptying an already empty seat does nothing and sends nothing.
void Table::vacate(int seat) {
  Seat& s = seats_[static_cast<std::size_t>(seat)];
  if (s.kind == SeatKind::kEmpty) return;
  const int64_t userId = s.player.userId;
  if (s.kind == SeatKind::kPlayer) services_.log.write(seatLabel(seat) + ": left the table");
  s = Seat{};
  sendToOthers(seat, makePlayerLeave(seat, userId, id_));
}

// Bots do not keep a table open. closed_ is set first so the callback runs once at most, and the
// callback comes last because the room may release the table in it; callers hold a shared_ptr to
// get through that.
void Table::notifyEmpty() {
  if (closed_ || humanCount() != 0) return;
  closed_ = true;
  fillTimer_.cancel();
  fillArmed_ = false;
  for (auto& timer : timers_) timer.cancel();
  hand_.reset();
  for (int seat = 0; seat < kSeats; ++seat) seats_[static_cast<std::size_t>(seat)] = Seat{};
  services_.log.write(label() + ": closed, nobody is left");
  if (onEmpty_) onEmpty_(id_);
}

// Can be called after any change of seats or readiness. With a ready player and an empty seat it
// starts the wait for bots; with three ready seats it starts the hand; otherwise it does nothing,
// and a full table waits for the next setReady().
void Table::maybeStart() {
  if (hand_) return;
  const bool anyReady = std::any_of(seats_.begin(), seats_.end(), [](const Seat& s) {
    return s.kind == SeatKind::kPlayer && s.ready;
  });
  if (!anyReady) return;
  const bool anyEmpty = std::any_of(seats_.begin(), seats_.end(),
                                    [](const Seat& s) { return s.kind == SeatKind::kEmpty; });
  if (anyEmpty) {
    // A wait already running is left alone, so a second arrival does not push back the bots for
    // the first.
    if (fillArmed_) return;
    fillArmed_ = true;
    fillTimer_.expires_after(services_.settings.botWait);
    // The weak pointer keeps the pending wait from holding the table alive; a cancelled wait
    // arrives with an error code and is ignored.
    fillTimer_.async_wait([weak = weak_from_this()](const boost::system::error_code& ec) {
      const auto self = weak.lock();
      if (ec || !self) return;
      self->fillArmed_ = false;
      self->fillWithBots();
    });
    return;
  }
  const bool allReady =
      std::all_of(seats_.begin(), seats_.end(), [](const Seat& s) { return s.ready; });
  if (allReady) startHand();
}

void Table::fillWithBots() {
  // By the time the wait ends, a third player may have filled the table and started the hand, so
  // the state is checked again.
  if (hand_ || humanCount() == 0) return;
  for (int seat = 0; seat < kSeats; ++seat) {
    Seat& s = seats_[static_cast<std::size_t>(seat)];
    if (s.kind != SeatKind::kEmpty) continue;
    s.kind = SeatKind::kBot;
    s.player = makeBot(seat);
    s.ready = true;
    sendToOthers(seat, makePlayerJoin({seat, &s.player}));
  }
  services_.log.write(label() + ": bots took the empty seats");
  maybeStart();
}

void Table::startHand() {
  HandSetup setup;
  setup.tableId = id_;
  setup.room = HandRoom{room_.bet, room_.ticket, room_.maxPerScore};
  setup.wildcard = room_.game == RoomGame::kWildcard;
  std::string who;
  for (int seat = 0; seat < kSeats; ++seat) {
    Seat& s = seats_[static_cast<std::size_t>(seat)];
    // Only players have an account to look up. If none is found, the coins known from sitting down
    // are used.
    if (s.kind == SeatKind::kPlayer) {
      // The coins may have moved since the player sat down (another table, the lobby).
      if (const auto account = services_.store.findAccount(s.player.userId)) {
        s.player.coins = account->coins;
      }
    }
    setup.seats[static_cast<std::size_t>(seat)] = HandSeat{s.player.userId, s.player.coins, s.dubo};
    who += (seat ? ", " : "") + std::to_string(s.player.userId);
  }
  // HandHost is a private base, so this conversion works only inside the class. The hand sends its
  // envelopes and settles through it.
  hand_ = std::make_unique<HandMachine>(setup, shuffler_, static_cast<HandHost&>(*this));
  // The new number and the cleared timer records are in place before the hand can ask for its
  // first action.
  ++handNumber_;
  armed_ = {};
  services_.log.write(label() + ": hand " + std::to_string(handNumber_) + " begins, seats " + who);
  hand_->start();
  afterHandStep();
}

// Run after a step that may have moved the hand on. It can destroy hand_, so callers must not use
// the hand afterwards.
void Table::afterHandStep() {
  if (!hand_) return;
  if (hand_->phase() == HandPhase::kOver) {
    endHand();
  } else {
    armTimers();
  }
}

// Worked out afresh from kind, auto-play and session rather than stored. Code that changes one of
// these reads it beforehand and passes the old value to announceRobot().
bool Table::isRobot(int seat) const {
  const Seat& s = seats_[static_cast<std::size_t>(seat)];
  return s.kind != SeatKind::kPlayer || s.autoPlay || !s.session;
}

// Brings each seat's timer in line with what the hand is waiting for. It may be called at any
// time: a timer that already fits keeps running.
void Table::armTimers() {
  const TableSettings& settings = services_.settings;
  for (int seat = 0; seat < kSeats; ++seat) {
    const std::size_t index = static_cast<std::size_t>(seat);
    if (!hand_ || !hand_->isPending(seat)) {
      if (armed_[index].since != 0) timers_[index].cancel();
      armed_[index] = {};
      continue;
    }
    const ArmedTimer wanted{hand_->pendingSince(seat), isRobot(seat)};
    // The same pending action under the same kind of control keeps its deadline, so repeated calls
    // or another seat's request cannot lengthen a turn. A switch to or from robot play does re-arm
    // it.
    if (armed_[index].since == wanted.since && armed_[index].forRobot == wanted.forRobot) continue;
    armed_[index] = wanted;
    auto delay = wanted.forRobot ? settings.botDelay
                 : hand_->phase() == HandPhase::kDoubling
                     ? std::min(settings.doubleTimeout, settings.turnTimeout)
                     : settings.turnTimeout;
    // The first answer of a hand gets the deal wait on top, for bots and players alike.
    if (hand_->awaitsFirstAnswer()) delay += settings.dealWait;
    timers_[index].expires_after(delay);
    // Cancelling cannot stop a handler that is already queued, and that one arrives without an
    // error. The captured action and hand number let onTimer() recognise it as stale.
    timers_[index].async_wait([weak = weak_from_this(), seat, since = wanted.since,
                               hand = handNumber_](const boost::system::error_code& ec) {
      const auto self = weak.lock();
      if (!ec && self) self->onTimer(seat, since, hand);
    });
  }
}

void Table::onTimer(int seat, uint64_t since, uint64_t handNumber) {
  const std::size_t index = static_cast<std::size_t>(seat);
  if (!hand_ || handNumber != handNumber_ || hand_->pendingSince(seat) != since) return;
  // Cleared before acting: if the same action is still pending afterwards, armTimers() sees no
  // match and arms it again instead of leaving the seat without a timer.
  armed_[index] = {};
  // Running out of time once turns on auto-play, so the seat's further turns use the short bot
  // delay until the player turns it off, reconnects or the hand ends.
  if (!isRobot(seat)) {
    services_.log.write(seatLabel(seat) + ": out of time; the server plays for it");
    setAutoPlay(seat, true);
  }
  if (!hand_->actFor(seat)) {
    services_.log.write(seatLabel(seat) + ": no action could be played for it");
  }
  afterHandStep();
}

// A repeated request changes nothing and sends no notices. Timers are not touched here; the
// callers re-arm them afterwards.
void Table::setAutoPlay(int seat, bool on) {
  Seat& s = seats_[static_cast<std::size_t>(seat)];
  if (s.autoPlay == on) return;
  const bool wasRobot = isRobot(seat);
  s.autoPlay = on;
  services_.log.write(seatLabel(seat) + (on ? ": auto-play on" : ": auto-play off"));
  announceRobot(seat, wasRobot);
}

void Table::announceRobot(int seat, bool wasRobot) {
  const bool robot = isRobot(seat);
  // A seat can change its reason for robot play without a notice: a player already on auto-play
  // who then disconnects was a robot before and still is.
  if (robot == wasRobot) return;
  const int64_t userId = seats_[static_cast<std::size_t>(seat)].player.userId;
  // The whole table hears of it: each client acts only on the notice naming its own user.
  if (robot) sendToAll(makeRobotNotify(userId));
  sendToOthers(seat, makePlayerAuto(seat, userId, id_, robot));
}

void Table::endHand() {
  // Copied out because the hand is destroyed below. No scores are applied here; that is the work
  // of settleHand().
  const HandOutcome outcome = hand_->outcome();
  services_.log.write(label() + ": hand " + std::to_string(handNumber_) + " ends, landlord seat " +
                      std::to_string(outcome.landlord) + (outcome.landlordWon ? " won" : " lost") +
                      ", multiplier " + std::to_string(outcome.multiplier) + ", scores " +
                      std::to_string(outcome.scores[0]) + " " + std::to_string(outcome.scores[1]) +
                      " " + std::to_string(outcome.scores[2]));
  // The hand goes before any seat is vacated. Sending the leave notices may close another
  // connection, and onSessionClosed() must then see a table between hands and empty that seat too.
  hand_.reset();
  for (auto& timer : timers_) timer.cancel();
  armed_ = {};
  const auto keep = shared_from_this();
  for (int seat = 0; seat < kSeats; ++seat) {
    Seat& s = seats_[static_cast<std::size_t>(seat)];
    s.autoPlay = false;
    if (s.kind == SeatKind::kBot) {
      // With an entry of 100 and no upper limit, a bot down to 60 coins is back at 1000, while one
      // with 150 keeps its 150.
      if (s.player.coins < room_.minCoins) s.player.coins = botCoins();
      continue;
    }
    if (s.kind != SeatKind::kPlayer) continue;
    s.ready = false;  // until its next REnterRequest
    // The player lost its connection during the hand and did not return, so the seat held for it
    // is freed now.
    if (!s.session) vacate(seat);
  }
  notifyEmpty();
}

// Gathers the players' results, stores them in one call, then updates the seats and returns each
// seat's coin total. Bots have no account, so their coins change only in memory.
std::array<int64_t, 3> Table::settleHand(const HandOutcome& outcome) {
  std::vector<HandRecord> records;
  std::vector<HistoryEntry> lines;  // each player's line of its game record
  std::vector<int> playerSeats;
  for (int seat = 0; seat < kSeats; ++seat) {
    const std::size_t index = static_cast<std::size_t>(seat);
    const Seat& s = seats_[index];
    if (s.kind != SeatKind::kPlayer) continue;
    HistoryEntry line;
    line.roomId = room_.roomId;
    line.bet = room_.bet;
    line.score = outcome.scores[index];
    const bool landlord = seat == outcome.landlord;
    line.winType = outcome.won[index]
                       ? (landlord ? HistoryEntry::kLandlordWon : HistoryEntry::kFarmerWon)
                       : (landlord ? HistoryEntry::kLandlordLost : HistoryEntry::kFarmerLost);
    line.at = static_cast<int64_t>(std::time(nullptr));
    line.spring = outcome.spring;
    line.bombs = outcome.bombs;
    lines.push_back(line);
    // Records, lines and seat numbers are appended together, so the same index means the same
    // player in all three.
    records.push_back(
        HandRecord{s.player.userId, outcome.scores[index], outcome.won[index], s.abandoned});
    playerSeats.push_back(seat);
  }
  // With no player to record, an empty list stands in for the stored totals, so this is not taken
  // for a failed write.
  const auto stored = records.empty() ? std::optional<std::vector<int64_t>>(std::vector<int64_t>())
                                      : services_.store.recordHand(records, lines);
  if (!stored) {
    services_.log.write(label() + ": the hand's coins could not be stored; nobody's coins changed");
  }
  std::array<int64_t, 3> totals{};
  for (int seat = 0; seat < kSeats; ++seat) {
    const std::size_t index = static_cast<std::size_t>(seat);
    Seat& s = seats_[index];
    if (s.kind == SeatKind::kBot) {
      s.player.coins = std::max<int64_t>(0, s.player.coins + outcome.scores[index]);
    } else if (stored) {
      // The stored totals follow the order of the records, not the seats. With players in seats 0
      // and 2 and a bot in seat 1, playerSeats is {0, 2} and seat 2 reads entry 1.
      const auto at = std::find(playerSeats.begin(), playerSeats.end(), seat);
      s.player.coins = (*stored)[static_cast<std::size_t>(at - playerSeats.begin())];
      ++s.player.totalCount;
      if (outcome.won[index]) ++s.player.winCount;
      if (s.abandoned) ++s.player.runCount;
    }
    totals[index] = s.player.coins;
  }
  return totals;
}

// Both the seat and the table named in a request must match the connection's own. A mismatch is
// logged here, so callers simply return.
bool Table::checkClaim(int seat, const char* kind, int claimedSeat, int claimedTable) {
  if (claimedSeat == seat && claimedTable == id_) return true;
  refuse(seat, kind,
         "it names seat " + std::to_string(claimedSeat) + " at table " +
             std::to_string(claimedTable) + ", not this connection's seat " + std::to_string(seat) +
             " at table " + std::to_string(id_));
  return false;
}

// A refusal goes to the log only; the client is sent nothing.
void Table::refuse(int seat, const char* kind, const std::string& reason) {
  services_.log.write(seatLabel(seat) + ": refused " + kind + ": " + reason);
}

void Table::handleRequest(int seat, const TableEnvelope& envelope) {
  const char* kind = kindName(envelope);
  // Chat is handled before the check for a hand, so players can also talk between hands.
  if (envelope.messagetype() == W::RGameMessage) {
    relayChat(seat, envelope.gamemessage());
    return;
  }
  if (!hand_) {
    refuse(seat, kind, "no hand is running");
    return;
  }
  HandVerdict verdict;
  switch (envelope.messagetype()) {
    case W::RRobRequest: {
      const auto& r = envelope.robrequest();
      if (!checkClaim(seat, kind, r.positionid(), r.tableid())) return;
      verdict = hand_->answerCall(seat, r.rob());
      break;
    }
    case W::RDubo: {
      const auto& r = envelope.duborequest();
      if (!checkClaim(seat, kind, r.positionid(), r.tableid())) return;
      verdict = hand_->takeDubo(seat, r.dubo());
      break;
    }
    case W::RDouble: {
      const auto& r = envelope.doublerequest();
      if (!checkClaim(seat, kind, r.positionid(), r.tableid())) return;
      verdict = hand_->chooseDouble(seat, r.doubled());
      break;
    }
    case W::RCardRequest: {
      const auto& r = envelope.cardrequest();
      if (!checkClaim(seat, kind, r.positionid(), r.tableid())) return;
      if (r.cardrequesttype() == protocol::RCardRequest::CARD_PASS) {
        // A pass must come without cards. One that carries some is refused rather than read as
        // either a pass or a play.
        verdict = r.has_cardchu() && r.cardchu().card_size() > 0
                      ? HandVerdict{"a pass that carries cards"}
                      : hand_->pass(seat);
      } else {
        verdict = hand_->play(seat, r.cardchu().card());
      }
      break;
    }
    case W::RRobotRequest:
      // Auto-play does not move the hand, so there is no verdict and only the timers are adjusted.
      // Switching it on during the seat's own turn brings in the bot delay; switching it off gives
      // a full turn again.
      setAutoPlay(seat, envelope.robotrequest().enter());
      armTimers();
      return;
    default:
      refuse(seat, kind, "not a request of the hand");
      return;
  }
  // A refused request returns without touching the timers, so sending bad ones does not buy more
  // time.
  if (!verdict.accepted()) {
    refuse(seat, kind, verdict.refusal);
    return;
  }
  afterHandStep();
}

void Table::relayChat(int seat, const protocol::RGameMessage& message) {
  const int index = message.contentidx();
  // Zero falls in neither range and is refused along with anything beyond the two ends.
  if (!(index >= 1 && index <= kPhrases) && !(index <= -1 && index >= -kEmoticons)) {
    refuse(
        seat, "RGameMessage",
        "content index " + std::to_string(index) + " is no phrase (1..12) or emoticon (-1..-20)");
    return;
  }
  const Seat& s = seats_[static_cast<std::size_t>(seat)];
  if (message.userid() != s.player.userId) {
    refuse(seat, "RGameMessage", "it names user " + std::to_string(message.userid()));
    return;
  }
  // Relayed as the table knows the sender: a client cannot speak for another or send free text.
  sendToAll(makeGameMessage(s.player, index));
}

}  // namespace devserver
