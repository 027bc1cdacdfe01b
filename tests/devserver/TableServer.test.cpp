// The table server over loopback: who may enter which room, full hands with three players and
// with bots, refused plays, auto-play on request and on timeout, a player dropping out and
// coming back, the next hand, chat, and coins settled into the lobby's store.
#include "ServerFixture.h"
#include "ScriptedPlayer.h"

#include "devserver/store/Store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <future>
#include <thread>

namespace devserver_test {
namespace {

using devserver::Milliseconds;
using devserver::TableClient;
using W = protocol::RMessageWrapper;
using Enter = protocol::REnterResult;

constexpr int kRoom = 1;             // base 50, ticket 10, cap 2000, entry 1000
constexpr Milliseconds kQuiet{200};  // how long "nothing more comes" is waited for

class TableServerTest : public ServerFixture {
 protected:
  void SetUp() override { restart(tableConfig(7)); }

  // Bots sit down, act and deal at once, so a hand runs as fast as the clients answer.
  devserver::DevServerConfig tableConfig(uint64_t seed) {
    devserver::DevServerConfig config = defaultConfig();
    config.tables.seed = seed;
    config.tables.botWait = Milliseconds(0);
    config.tables.botDelay = Milliseconds(0);
    config.tables.dealWait = Milliseconds(0);
    return config;
  }
  // Players only: bots would take the empty seats before a second player comes.
  void restartForPlayers(Milliseconds botDelay = Milliseconds(0)) {
    devserver::DevServerConfig config = tableConfig(7);
    config.tables.botWait = std::chrono::seconds(60);
    config.tables.botDelay = botDelay;
    restart(config);
  }
  uint16_t lobbyPort() const { return server_->ports().lobby; }
  uint16_t roomPort(int room = kRoom) const { return server_->ports().tablePort(room); }

  std::unique_ptr<ScriptedPlayer> loggedIn() {
    auto player = std::make_unique<ScriptedPlayer>();
    EXPECT_TRUE(player->login(lobbyPort()));
    return player;
  }
  // Enters and waits for the seat.
  std::unique_ptr<ScriptedPlayer> seated(int room = kRoom) {
    auto player = loggedIn();
    EXPECT_TRUE(player->enter(roomPort(room), room));
    const auto entered = player->table.receiveKind(W::REnterResult);
    EXPECT_TRUE(entered.has_value());
    if (entered) player->handle(*entered);
    EXPECT_EQ(entered ? entered->enterresult().enterresulttype() : Enter::ROOMERROR, Enter::ROOMOK);
    return player;
  }
  // Three players at one table. The server waits a minute before it acts for a seat that has
  // left, so a player who drops finds the hand as it left it.
  std::array<std::unique_ptr<ScriptedPlayer>, 3> threeAtOneTable() {
    restartForPlayers(std::chrono::seconds(60));
    std::array<std::unique_ptr<ScriptedPlayer>, 3> players{seated(), seated(), seated()};
    for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(players[seat]->seat, seat);
    return players;
  }
  std::string seatLog(const ScriptedPlayer& p) const {
    return "seat " + std::to_string(p.seat) + " (user " + std::to_string(p.userId) + ")";
  }
  // `p` loses its table connection, enters again on a new one (its lobby login stays) and
  // handles the RReconnectResult it is sent first, which it returns.
  protocol::RReconnectResult comeBack(ScriptedPlayer& p) {
    p.table.close();
    EXPECT_TRUE(waitForLog(seatLog(p) + ": left the running hand; the server plays for it"));
    EXPECT_TRUE(p.enter(roomPort(), kRoom));
    const auto back = p.table.receiveTable();
    EXPECT_TRUE(back.has_value());
    if (!back) return {};
    EXPECT_EQ(back->messagetype(), W::RReconnectResult);
    p.handle(*back);
    EXPECT_TRUE(waitForLog(seatLog(p) + ": back in the running hand"));
    return back->reconnectresult();
  }
  // The lobby's next login reports `p`'s coins as its last hand settled them, and `runs`
  // hands abandoned.
  void expectSettled(const ScriptedPlayer& p, int64_t runs) {
    const auto& end = p.last(W::RCardEndResult).cardendresult();
    int64_t abandoned = -1;
    EXPECT_EQ(p.coinsAtLobby(lobbyPort(), &abandoned), 10000 + end.scoreend(p.seat).score());
    EXPECT_EQ(abandoned, runs);
  }
  // A player connected to `room`'s port that sends `request` and gets the answer.
  Enter::REnterResultType enterResult(int room, const W& request) {
    TableClient client;
    EXPECT_TRUE(client.connect(roomPort(room)));
    EXPECT_TRUE(client.sendTable(request));
    const auto answer = client.receiveKind(W::REnterResult);
    EXPECT_TRUE(answer.has_value());
    return answer ? answer->enterresult().enterresulttype() : Enter::ROOMERROR;
  }
};

// ---- entering ---------------------------------------------------------------------------------

TEST_F(TableServerTest, EnteringIsRefusedWithoutLoginOrOutsideLimits) {
  auto player = loggedIn();
  const int64_t id = player->userId;
  struct Case {
    int room;
    W request;
    Enter::REnterResultType answer;
    std::string log;
  };
  W noPeer = TableClient::enterRequest(id, 1, kRoom);
  noPeer.mutable_enterrequest()->clear_peerid();  // the room comes from the port alone
  const Case cases[] = {
      {kRoom, TableClient::enterRequest(id + 1, 1, kRoom), Enter::ROOMERROR,
       "refused REnterRequest with ROOMERROR: user " + std::to_string(id + 1) +
           " is not logged in at the lobby"},
      {5, TableClient::enterRequest(id, 1, 6), Enter::ROOMERROR,
       "room 5 refused REnterRequest with ROOMERROR: it names room 6 on the port of room 5"},
      {kRoom, TableClient::enterRequest(id, 1, 2), Enter::ROOMERROR,
       "refused REnterRequest with ROOMERROR: it names room 2 on the port of room 1"},
      {kRoom, TableClient::enterRequest(id, 3, kRoom), Enter::ROOMERROR,
       "an open-hand multiplier of 3 (1, or 5 with open cards)"},
      {3, TableClient::enterRequest(id, 1, 3), Enter::ROOMLOWSCORE,
       "refused REnterRequest with ROOMLOWSCORE: 10000 coins, fewer than the room's 50000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    EXPECT_EQ(enterResult(c.room, c.request), c.answer);
    EXPECT_TRUE(waitForLog(c.log));
  }
  EXPECT_EQ(enterResult(kRoom, noPeer), Enter::ROOMOK);
}

TEST_F(TableServerTest, TooManyCoinsForTheRoomIsRefused) {
  auto player = loggedIn();
  player->lobby.close();
  server_.reset();  // the store is the server's while it runs
  {
    devserver::ServerLog log;
    auto store = devserver::Store::open(folder_.path(), log);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->addCoins(player->userId, 100000), std::optional<int64_t>(110000));
  }
  restart(tableConfig(7));
  devserver::LobbyClient again;  // logged in while it enters
  ASSERT_TRUE(again.connect(lobbyPort()));
  ASSERT_TRUE(again.checkVersion().has_value());
  const auto login = again.login(player->credential, player->credential);
  ASSERT_TRUE(login.has_value());
  const int64_t rich = login->userinfo().userid();
  EXPECT_EQ(enterResult(kRoom, TableClient::enterRequest(rich, 1, kRoom)), Enter::ROOMHIGHTSCORE);
  EXPECT_TRUE(waitForLog("110000 coins, more than the room's 100000"));
  EXPECT_EQ(enterResult(2, TableClient::enterRequest(rich, 1, 2)), Enter::ROOMOK);
}

TEST_F(TableServerTest, BadFramesAndStrayRequestsCloseOrAreLoggedOneClientOnly) {
  TableClient keeper, intruder;
  ASSERT_TRUE(keeper.connect(roomPort()));
  ASSERT_TRUE(intruder.connect(roomPort()));
  const unsigned char lobbyKind[] = {0x02, 0x08, 0x01};  // kind 1 is no table kind
  ASSERT_TRUE(intruder.sendBytes(lobbyKind, sizeof lobbyKind));
  EXPECT_TRUE(intruder.waitForClose());
  EXPECT_TRUE(waitForLog("table#2: closed: a frame of 2 bytes that is not a table envelope"));

  W empty;  // a kind without its payload
  empty.set_messagetype(W::RCardRequest);
  ASSERT_TRUE(keeper.sendTable(empty));
  EXPECT_TRUE(
      waitForLog("table#1: refused RCardRequest (kind 13): the envelope carries no payload"));
  ASSERT_TRUE(keeper.sendTable(TableClient::passRequest(0, 1)));
  EXPECT_TRUE(waitForLog("table#1: refused RCardRequest: not seated at a table"));
  W result;  // a kind only the server sends
  result.set_messagetype(W::RDizhuChupai);
  result.mutable_dizhuchupai()->set_positionid(0);
  ASSERT_TRUE(keeper.sendTable(result));
  EXPECT_TRUE(waitForLog("table#1: refused RDizhuChupai (kind 25): not a request"));
  EXPECT_FALSE(keeper.receiveTable(kQuiet).has_value());
  EXPECT_TRUE(keeper.isConnected());
}

TEST_F(TableServerTest, OneSeatPerUserAcrossRooms) {
  restartForPlayers();
  auto player = seated(kRoom);
  EXPECT_EQ(enterResult(2, TableClient::enterRequest(player->userId, 1, 2)), Enter::ROOMERROR);
  EXPECT_TRUE(waitForLog("user " + std::to_string(player->userId) + " is seated in room 1"));
}

// ---- hands ------------------------------------------------------------------------------------

// Joins a thread however the test leaves its scope.
struct Joined {
  std::thread& thread;
  ~Joined() {
    if (thread.joinable()) thread.join();
  }
};

// Every seat plays by the hints until the settlement; seat 0 calls, the others pass.
void playTogether(std::vector<ScriptedPlayer*> players) {
  std::vector<std::thread> threads;
  for (ScriptedPlayer* p : players) {
    threads.emplace_back([p] { EXPECT_TRUE(p->playHand()) << "seat " << p->seat; });
  }
  for (auto& t : threads) t.join();
}

std::vector<std::string> handKinds(int cardActions) {
  std::vector<std::string> kinds{"RBeginCardResult", "RRobActionResult", "RRobActionResult",
                                 "RRobActionResult", "RRobEndResult",    "RDoubleResult",
                                 "RDoubleResult",    "RDoubleResult",    "RDizhuChupai"};
  kinds.insert(kinds.end(), static_cast<std::size_t>(cardActions), "RCardActionResult");
  kinds.push_back("RCardEndResult");
  return kinds;
}

int countKind(const std::vector<std::string>& kinds, const char* kind) {
  return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind));
}

std::vector<int> idsOf(const protocol::RCards& cards) {
  return std::vector<int>(cards.card().begin(), cards.card().end());
}

std::vector<int> sorted(std::vector<int> ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The notices `p` received that the player `userId` at `seat` is, or is no longer, played for
// by the server, in order.
std::vector<std::string> robotNotices(const ScriptedPlayer& p, int64_t userId, int seat) {
  std::vector<std::string> notices;
  for (const W& e : p.received) {
    const bool about =
        (e.messagetype() == W::RRobotNotify && e.robotnotify().userid() == userId) ||
        (e.messagetype() == W::RPlayerAuto && e.playauto().positionid() == seat) ||
        (e.messagetype() == W::RPlayerLeaveAuto && e.playerleaveauto().positionid() == seat);
    if (about) notices.push_back(W::RMessageType_Name(e.messagetype()));
  }
  return notices;
}

// The cards each seat holds by a returning player's counters, own seat included.
std::array<int, 3> countersOf(const protocol::RReconnectResult& state) {
  std::array<int, 3> counts{};
  counts[static_cast<std::size_t>(state.positionid())] = state.mycards().card_size();
  for (const auto& leave : state.othercardleave()) {
    counts[static_cast<std::size_t>(leave.positionid())] = leave.cardleave();
  }
  return counts;
}

TEST_F(TableServerTest, ThreePlayersPlayAHandToTheSettlementAndTheLobbyShowsTheCoins) {
  restartForPlayers();
  auto a = seated();
  auto b = seated();
  auto c = seated();
  EXPECT_EQ(a->seat, 0);
  EXPECT_EQ(b->seat, 1);
  EXPECT_EQ(c->seat, 2);
  EXPECT_EQ(a->tableId, c->tableId);  // one table fills before another opens
  // The third entrant is told of the two already seated.
  const auto& others = c->last(W::REnterResult).enterresult().otherplayer();
  ASSERT_EQ(others.player_size(), 2);
  EXPECT_EQ(others.player(0).userid(), a->userId);
  EXPECT_EQ(others.player(0).positionid(), 0);
  EXPECT_EQ(others.player(0).score(), 10000);
  EXPECT_EQ(others.player(1).userid(), b->userId);

  playTogether({a.get(), b.get(), c.get()});

  // The order each client sees: the joins it missed, then one hand from the deal to the end.
  const int actions = countKind(a->kinds(), "RCardActionResult");
  EXPECT_GE(actions, 1);
  std::vector<std::string> aExpected{"REnterResult", "RPlayerJoin", "RPlayerJoin"};
  std::vector<std::string> bExpected{"REnterResult", "RPlayerJoin"};
  std::vector<std::string> cExpected{"REnterResult"};
  for (auto* expected : {&aExpected, &bExpected, &cExpected}) {
    const auto hand = handKinds(actions);
    expected->insert(expected->end(), hand.begin(), hand.end());
  }
  EXPECT_EQ(a->kinds(), aExpected);
  EXPECT_EQ(b->kinds(), bExpected);
  EXPECT_EQ(c->kinds(), cExpected);

  // Every card played once, each seat's counter ending at what it holds.
  const auto& end = a->last(W::RCardEndResult).cardendresult();
  EXPECT_EQ(end.dzpos(), 0);
  const auto& robEnd = a->last(W::RRobEndResult).robendresult();
  EXPECT_EQ(robEnd.robpositionid(), 0);
  EXPECT_EQ(robEnd.dipai().card_size(), 3);
  int played = 0, left = 0;
  for (const W& e : a->received) {
    if (e.messagetype() == W::RCardActionResult)
      played += e.cardactionresult().cardchu().card_size();
  }
  for (const auto& leave : end.leavecard()) left += leave.cards_size();
  EXPECT_EQ(played + left, 54 - 3 + 3);  // 17 x 3 dealt plus the bottom, all in hands

  // The multiplier from the hand's own figures: bottom x 2 per bomb x 2 for a spring; nobody
  // robbed or doubled. Each farmer's stake is 50 x that (capped at 2000), the ticket 10.
  const int64_t bet = int64_t{robEnd.dipaibet()} << end.bomb() << (end.spring() ? 1 : 0);
  EXPECT_EQ(end.bet(), bet);
  const int64_t stake = std::min<int64_t>(50 * bet, 2000);
  const bool lordWon = end.scoreend(0).wintype() == protocol::RCardEndResult_RScoreEnd::DIZHU_WIN;
  EXPECT_EQ(end.scoreend(0).score(), (lordWon ? 2 * stake : -2 * stake) - 10);
  for (int seat : {1, 2}) EXPECT_EQ(end.scoreend(seat).score(), (lordWon ? -stake : stake) - 10);

  // The store holds what was settled, and the lobby's next login reports it.
  for (ScriptedPlayer* p : {a.get(), b.get(), c.get()}) {
    const auto& own = p->last(W::RCardEndResult).cardendresult().scoreend(p->seat);
    EXPECT_EQ(own.totalscore(), 10000 + own.score());
    EXPECT_EQ(p->coinsAtLobby(lobbyPort()), 10000 + own.score());
  }
  EXPECT_TRUE(waitForLog("room 1 table 1: hand 1 ends, landlord seat 0"));
}

TEST_F(TableServerTest, OnePlayerGetsTwoBotsAndPlaysTheNextHandOnTheSameConnection) {
  auto player = seated();
  ASSERT_TRUE(player->playHand());
  const auto kinds = player->kinds();
  ASSERT_GE(kinds.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(kinds.begin(), kinds.begin() + 3),
            (std::vector<std::string>{"REnterResult", "RPlayerJoin", "RPlayerJoin"}));
  EXPECT_EQ(player->seat, 0);
  const auto& bot = player->received[1].playjoin();
  EXPECT_EQ(bot.positionid(), 1);
  EXPECT_LT(bot.userid(), devserver::Store::kFirstUserId);  // never an account's id
  EXPECT_FALSE(bot.nickname().empty());
  const auto& end = player->last(W::RCardEndResult).cardendresult();
  const int64_t score = end.scoreend(0).score();
  EXPECT_EQ(player->coinsAtLobby(lobbyPort()), 10000 + score);

  // Start again: the bots are still seated and listed, and a new hand is dealt.
  player->received.clear();
  ASSERT_TRUE(player->table.sendTable(TableClient::enterRequest(player->userId, 1, kRoom)));
  ASSERT_TRUE(player->playHand());
  EXPECT_EQ(player->kinds().front(), "REnterResult");
  EXPECT_EQ(player->received.front().enterresult().otherplayer().player_size(), 2);
  EXPECT_EQ(player->kinds()[1], "RBeginCardResult");
  const int64_t second = player->last(W::RCardEndResult).cardendresult().scoreend(0).score();
  EXPECT_EQ(player->coinsAtLobby(lobbyPort()), 10000 + score + second);
}

TEST_F(TableServerTest, IllegalPlaysAreRefusedAndTheTurnStaysWithThePlayer) {
  auto player = seated();
  bool tried = false;
  player->onTurn = [this, &tried](ScriptedPlayer& p, bool leads) {
    if (tried) return false;
    tried = true;
    const std::vector<int> own = p.cards();
    const std::vector<int> notOwn = [&own] {
      for (int id = 1; id <= 54; ++id) {
        if (std::find(own.begin(), own.end(), id) == own.end()) return std::vector<int>{id};
      }
      return std::vector<int>{};
    }();
    struct Case {
      W request;
      std::string log;
    };
    std::vector<Case> cases{
        {TableClient::playRequest(p.seat, p.tableId, notOwn),
         "refused RCardRequest: card " + std::to_string(notOwn[0]) + " is not in the hand"},
        {TableClient::playRequest(p.seat, p.tableId, {own[0], own[0]}), " twice"},
        {TableClient::playRequest((p.seat + 1) % 3, p.tableId, {own[0]}), "it names seat"},
    };
    if (leads) cases.push_back({TableClient::passRequest(p.seat, p.tableId), "may not pass"});
    for (const Case& c : cases) {
      EXPECT_TRUE(p.table.sendTable(c.request));
      EXPECT_TRUE(waitForLog(c.log)) << c.log;
    }
    // Nothing was played: no result came, and a legal play is still taken.
    EXPECT_FALSE(p.table.receiveTable(kQuiet).has_value());
    const std::vector<int> legal = p.hintPlay(leads);
    EXPECT_TRUE(p.table.sendTable(legal.empty()
                                      ? TableClient::passRequest(p.seat, p.tableId)
                                      : TableClient::playRequest(p.seat, p.tableId, legal)));
    const auto result = p.table.receiveKind(W::RCardActionResult);
    EXPECT_TRUE(result.has_value());
    if (result) {
      EXPECT_EQ(result->cardactionresult().positionid(), p.seat);
      EXPECT_EQ(std::vector<int>(result->cardactionresult().cardchu().card().begin(),
                                 result->cardactionresult().cardchu().card().end()),
                legal);
      p.handle(*result);
    }
    return true;
  };
  ASSERT_TRUE(player->playHand());
  EXPECT_TRUE(tried);
}

TEST_F(TableServerTest, AutoPlayOnRequestPlaysTheHandForThePlayer) {
  auto player = seated();
  ASSERT_TRUE(player->table.receiveKind(W::RBeginCardResult).has_value());
  ASSERT_TRUE(player->table.sendTable(TableClient::robotRequest(true)));
  const auto notify = player->table.receiveKind(W::RRobotNotify);
  ASSERT_TRUE(notify.has_value());
  EXPECT_EQ(notify->robotnotify().userid(), player->userId);
  // The player sends nothing more; the server calls and plays for it to the end.
  const auto end = player->table.receiveKind(W::RCardEndResult);
  ASSERT_TRUE(end.has_value());
  EXPECT_TRUE(waitForLog("seat 0 (user " + std::to_string(player->userId) + "): auto-play on"));
  EXPECT_EQ(player->coinsAtLobby(lobbyPort()), 10000 + end->cardendresult().scoreend(0).score());
}

TEST_F(TableServerTest, AWildcardRoomRevealsItsWildRankAndPlaysTheHandWithIt) {
  constexpr int kWildcardRoom = 5;
  auto player = seated(kWildcardRoom);
  ASSERT_TRUE(player->table.receiveKind(W::RBeginCardResult).has_value());
  ASSERT_TRUE(player->table.sendTable(TableClient::robotRequest(true)));
  // The server and its bots play the whole hand with the wildcard rules.
  std::optional<W> fixed;
  do {
    fixed = player->table.receiveKind(W::RRobEndResult);
    ASSERT_TRUE(fixed.has_value());
  } while (fixed->robendresult().robendtype() != protocol::RRobEndResult::ROB_OK);
  ASSERT_TRUE(fixed->robendresult().has_laizi());
  EXPECT_GE(fixed->robendresult().laizi(), 1);
  EXPECT_LE(fixed->robendresult().laizi(), 13);
  const auto end = player->table.receiveKind(W::RCardEndResult);
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(player->coinsAtLobby(lobbyPort()), 10000 + end->cardendresult().scoreend(0).score());
}

TEST_F(TableServerTest, APlayerOutOfTimeIsPlayedForAndPutIntoAutoPlay) {
  devserver::DevServerConfig config = tableConfig(7);
  config.tables.turnTimeout = std::chrono::seconds(1);
  restart(config);
  auto player = loggedIn();
  player->callPolicy = nullptr;
  ASSERT_TRUE(player->enter(roomPort(), kRoom));
  // Seat 0 is asked first and never answers.
  std::vector<W> before;
  const auto notify = player->table.receiveKind(W::RRobotNotify, Milliseconds(5000), &before);
  ASSERT_TRUE(notify.has_value());
  const auto answer = player->table.receiveKind(W::RRobActionResult);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->robactionresult().positionid(), 0);
  EXPECT_EQ(std::count_if(before.begin(), before.end(),
                          [](const W& e) { return e.messagetype() == W::RRobActionResult; }),
            0);
  EXPECT_TRUE(waitForLog("seat 0 (user " + std::to_string(player->userId) +
                         "): out of time; the server plays for it"));
  EXPECT_TRUE(player->table.receiveKind(W::RCardEndResult).has_value());
}

TEST_F(TableServerTest, APlayerWhoDropsIsPlayedForToTheEndAndSettled) {
  restartForPlayers();
  auto a = seated();
  auto b = seated();
  auto c = seated();
  // c leaves once it has its cards; its lobby login stays.
  const auto deal = c->table.receiveKind(W::RBeginCardResult);
  ASSERT_TRUE(deal.has_value());
  c->table.close();
  playTogether({a.get(), b.get()});
  EXPECT_TRUE(waitForLog("seat 2 (user " + std::to_string(c->userId) +
                         "): left the running hand; the server plays for it"));
  const auto& end = a->last(W::RCardEndResult).cardendresult();
  int64_t runs = 0;
  EXPECT_EQ(c->coinsAtLobby(lobbyPort(), &runs), 10000 + end.scoreend(2).score());
  EXPECT_EQ(runs, 1);  // the hand counts as abandoned
  // The others were told at once that the server plays for the seat.
  for (ScriptedPlayer* p : {a.get(), b.get()}) {
    EXPECT_EQ(robotNotices(*p, c->userId, 2),
              (std::vector<std::string>{"RRobotNotify", "RPlayerAuto"}));
  }
  // After the settlement the others see the seat emptied.
  const auto leave = a->table.receiveKind(W::RPlayerLeave);
  ASSERT_TRUE(leave.has_value());
  EXPECT_EQ(leave->playleave().positionid(), 2);
}

TEST_F(TableServerTest, APlayerWhoComesBackGetsTheRunningHandAndFinishesIt) {
  // The server takes two seconds to act for a seat, time enough to come back.
  restartForPlayers(Milliseconds(2000));
  auto a = seated();
  auto b = seated();
  auto c = seated();
  ASSERT_TRUE(c->table.receiveKind(W::RBeginCardResult).has_value());
  c->table.close();
  ASSERT_TRUE(waitForLog("left the running hand"));
  std::thread others([&] { playTogether({a.get(), b.get()}); });
  // Back on a new connection, with the lobby login still open.
  c->received.clear();
  ASSERT_TRUE(c->enter(roomPort(), kRoom));
  const auto back = c->table.receiveTable();
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->messagetype(), W::RReconnectResult);
  if (back) c->handle(*back);
  const auto& state = back->reconnectresult();
  EXPECT_EQ(state.positionid(), 2);
  EXPECT_EQ(state.otherplayer().player_size(), 2);
  EXPECT_EQ(state.mycards().card_size(), 17);
  EXPECT_EQ(state.othercardleave_size(), 2);
  EXPECT_TRUE(waitForLog("seat 2 (user " + std::to_string(c->userId) +
                         "): back in the running hand on table#4 (a new connection)"));
  EXPECT_TRUE(c->playHand());
  others.join();
  expectSettled(*c, 0);  // it came back: the hand is not abandoned
}

// ---- coming back to a running hand --------------------------------------------------------------

TEST_F(TableServerTest, ComingBackDuringTheCallingRestoresTheCallsTheCardsAndTheAskedSeat) {
  auto [a, b, c] = threeAtOneTable();
  ASSERT_TRUE(c->handleUntil(W::RBeginCardResult));
  const std::vector<int> dealt = sorted(c->cards());
  // Seat 0 calls and seat 1 passes while seat 2, asked next, is away.
  ASSERT_TRUE(a->handleUntil(W::RRobActionResult));
  ASSERT_TRUE(b->handleUntil(W::RRobActionResult));
  const auto pass = a->handleUntil(W::RRobActionResult);
  ASSERT_TRUE(pass);
  ASSERT_EQ(pass->robactionresult().positionid(), 1);

  const protocol::RReconnectResult state = comeBack(*c);
  EXPECT_EQ(state.reconnectresulttype(), protocol::RReconnectResult::TABLENOROB);
  EXPECT_EQ(state.tableid(), a->tableId);
  EXPECT_EQ(state.positionid(), 2);
  EXPECT_EQ(state.waitactionpositionid(), 2);
  EXPECT_EQ(state.lastrobaction().positionid(), 1);
  EXPECT_FALSE(state.lastrobaction().rob());
  EXPECT_EQ(state.lastprevrobaction().positionid(), 0);
  EXPECT_TRUE(state.lastprevrobaction().rob());
  EXPECT_TRUE(state.has_hasjiaodizhu() && state.hasjiaodizhu());
  EXPECT_EQ(sorted(idsOf(state.mycards())), dealt);
  EXPECT_EQ(countersOf(state), (std::array<int, 3>{17, 17, 17}));
  EXPECT_FALSE(state.has_dipai());
  EXPECT_EQ(state.dubo(), 1);
  EXPECT_FALSE(state.jiabei());
  ASSERT_EQ(state.otherplayer().player_size(), 2);
  EXPECT_EQ(state.otherplayer().player(0).positionid(), 0);
  EXPECT_EQ(state.otherplayer().player(0).userid(), a->userId);
  EXPECT_EQ(state.otherplayer().player(1).userid(), b->userId);

  // Back, it answered the call it was asked (handle() did) and plays the hand to the end.
  playTogether({a.get(), b.get(), c.get()});
  expectSettled(*c, 0);
  expectNeverLogged(seatLog(*c) + ": refused");
  // The others heard that the server played for the seat while it was away, then no more.
  for (ScriptedPlayer* p : {a.get(), b.get()}) {
    EXPECT_EQ(robotNotices(*p, c->userId, 2),
              (std::vector<std::string>{"RRobotNotify", "RPlayerAuto", "RPlayerLeaveAuto"}));
  }
}

TEST_F(TableServerTest, ComingBackDuringTheDoublingRestoresTheLandlordAndTakesNoDouble) {
  auto [a, b, c] = threeAtOneTable();
  // Seat 0 calls, the others pass; seat 2 leaves before it chooses its double.
  ASSERT_TRUE(a->handleUntil(W::RBeginCardResult));
  ASSERT_TRUE(b->handleUntil(W::RRobActionResult));
  ASSERT_TRUE(c->handleUntil(W::RRobActionResult));
  ASSERT_TRUE(c->handleUntil(W::RRobActionResult));  // seat 1's pass: seat 2 passes too
  std::vector<W> before;
  const auto robEnd = c->table.receiveKind(W::RRobEndResult, devserver::kDefaultTimeout, &before);
  ASSERT_TRUE(robEnd);
  for (const W& e : before) c->handle(e);
  ASSERT_EQ(robEnd->robendresult().robpositionid(), 0);
  const std::vector<int> held = sorted(c->cards());
  // The two others choose theirs while it is away.
  ASSERT_TRUE(a->handleUntil(W::RRobEndResult));
  ASSERT_TRUE(b->handleUntil(W::RRobEndResult));
  ASSERT_TRUE(a->handleUntil(W::RDoubleResult));
  ASSERT_TRUE(a->handleUntil(W::RDoubleResult));

  const protocol::RReconnectResult state = comeBack(*c);
  EXPECT_EQ(state.reconnectresulttype(), protocol::RReconnectResult::TABLEROBBED);
  EXPECT_FALSE(state.has_waitactionpositionid());  // nobody's turn until the landlord leads
  EXPECT_EQ(state.dzpositionid(), 0);
  EXPECT_EQ(idsOf(state.dipai()), idsOf(robEnd->robendresult().dipai()));
  EXPECT_EQ(state.dipaibet(), robEnd->robendresult().dipaibet());
  EXPECT_EQ(state.dubo(), 1);
  EXPECT_FALSE(state.jiabei());
  EXPECT_FALSE(state.has_lastcardaction());
  EXPECT_EQ(sorted(idsOf(state.mycards())), held);
  EXPECT_EQ(countersOf(state), (std::array<int, 3>{20, 17, 17}));

  // The rebuilt table offers no doubling choice: the server takes none for the seat at once,
  // and the landlord leads.
  const auto own = c->handleUntil(W::RDoubleResult);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->doubleresult().positionid(), 2);
  EXPECT_FALSE(own->doubleresult().doubled());
  EXPECT_TRUE(waitForLog(seatLog(*c) + ": came back during the doubling; no double for it"));
  const auto lead = c->handleUntil(W::RDizhuChupai);
  ASSERT_TRUE(lead);
  EXPECT_EQ(lead->dizhuchupai().positionid(), 0);

  playTogether({a.get(), b.get(), c.get()});
  expectSettled(*c, 0);
  expectNeverLogged(seatLog(*c) + ": out of time");
}

TEST_F(TableServerTest, ComingBackDuringThePlayRestoresTheCardsTheCountersAndTheTurn) {
  auto [a, b, c] = threeAtOneTable();
  // Seat 2 leaves when its first turn comes (seat 0, the landlord, led; seat 1 answered).
  bool away = false;
  std::vector<int> held;
  std::array<int, 3> counters{};
  c->onTurn = [&](ScriptedPlayer& p, bool) {
    away = true;
    held = sorted(p.cards());
    counters = p.counts;
    return true;
  };
  std::thread others(playTogether, std::vector<ScriptedPlayer*>{a.get(), b.get()});
  const Joined joined{others};
  while (!away) {
    const auto e = c->table.receiveTable();
    if (!e) break;
    c->handle(*e);
  }
  ASSERT_TRUE(away);
  std::vector<const protocol::RCardActionResult*> actions;
  for (const W& e : c->received) {
    if (e.messagetype() == W::RCardActionResult) actions.push_back(&e.cardactionresult());
  }
  ASSERT_EQ(actions.size(), 2u);
  c->onTurn = nullptr;

  const protocol::RReconnectResult state = comeBack(*c);  // and plays its turn
  EXPECT_EQ(state.reconnectresulttype(), protocol::RReconnectResult::TABLEROBBED);
  EXPECT_EQ(state.waitactionpositionid(), 2);
  EXPECT_EQ(state.dzpositionid(), 0);
  EXPECT_EQ(state.dipai().card_size(), 3);
  EXPECT_EQ(sorted(idsOf(state.mycards())), held);
  EXPECT_EQ(countersOf(state), counters);
  EXPECT_EQ(counters[0], 20 - actions[0]->cardchu().card_size());
  EXPECT_EQ(state.lastcardaction().positionid(), 1);
  EXPECT_EQ(idsOf(state.lastcardaction().cards()), idsOf(actions[1]->cardchu()));
  EXPECT_EQ(state.lastprevcardaction().positionid(), 0);
  EXPECT_EQ(idsOf(state.lastprevcardaction().cards()), idsOf(actions[0]->cardchu()));

  EXPECT_TRUE(c->playHand());
  expectSettled(*c, 0);
  expectNeverLogged(seatLog(*c) + ": refused");
}

TEST_F(TableServerTest, AutoPlayOnAndOffByRequest) {
  restartForPlayers();  // the server acts at once for a seat in auto-play
  auto a = seated();
  auto b = seated();
  auto c = seated();
  // Seat 0 leads only once seat 2 has taken its turns back.
  std::promise<void> cancelled;
  std::shared_future<void> gate = cancelled.get_future().share();
  bool waited = false;
  a->onTurn = [gate, &waited](ScriptedPlayer&, bool) {
    if (!waited) {
      EXPECT_EQ(gate.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    }
    waited = true;
    return false;
  };
  std::thread others([&] { playTogether({a.get(), b.get()}); });
  const Joined joined{others};
  ASSERT_TRUE(c->handleUntil(W::RBeginCardResult));
  c->autoPlay = true;  // as the client, which shows the cancel button at once
  ASSERT_TRUE(c->table.sendTable(TableClient::robotRequest(true)));
  const auto notify = c->handleUntil(W::RRobotNotify);
  ASSERT_TRUE(notify);
  EXPECT_EQ(notify->robotnotify().userid(), c->userId);
  EXPECT_TRUE(waitForLog(seatLog(*c) + ": auto-play on"));
  // The server calls and chooses the double for it.
  ASSERT_TRUE(c->handleUntil(W::RDizhuChupai));
  const auto answered = [&c](W::RMessageType kind) {
    return std::any_of(c->received.begin(), c->received.end(), [kind](const W& e) {
      return e.messagetype() == kind &&
             (kind == W::RRobActionResult ? e.robactionresult().positionid()
                                          : e.doubleresult().positionid()) == 2;
    });
  };
  EXPECT_TRUE(answered(W::RRobActionResult));
  EXPECT_TRUE(answered(W::RDoubleResult));

  c->autoPlay = false;
  ASSERT_TRUE(c->table.sendTable(TableClient::robotRequest(false)));
  EXPECT_TRUE(waitForLog(seatLog(*c) + ": auto-play off"));
  cancelled.set_value();
  // From here the player plays its own turns: a play of the server's for it would have made
  // the player's own request a refused one.
  EXPECT_TRUE(c->playHand());
  others.join();
  EXPECT_TRUE(waited);
  expectNeverLogged(seatLog(*c) + ": refused");
  for (ScriptedPlayer* p : {a.get(), b.get()}) {
    EXPECT_EQ(robotNotices(*p, c->userId, 2),
              (std::vector<std::string>{"RRobotNotify", "RPlayerAuto", "RPlayerLeaveAuto"}));
  }
  EXPECT_EQ(c->coinsAtLobby(lobbyPort()),
            10000 + c->last(W::RCardEndResult).cardendresult().scoreend(2).score());
}

TEST_F(TableServerTest, TheSameSeedDealsTheSameCards) {
  const auto firstDeal = [this](uint64_t seed) {
    restart(tableConfig(seed));
    auto player = seated();
    const auto deal = player->table.receiveKind(W::RBeginCardResult);
    EXPECT_TRUE(deal.has_value());
    return deal ? std::vector<int>(deal->begincardresult().cards().begin(),
                                   deal->begincardresult().cards().end())
                : std::vector<int>{};
  };
  const std::vector<int> first = firstDeal(42);
  ASSERT_EQ(first.size(), 17u);
  EXPECT_EQ(firstDeal(42), first);
  EXPECT_NE(firstDeal(43), first);
  EXPECT_TRUE(waitForLog("table: dealing from seed 43"));
}

// ---- around the hand --------------------------------------------------------------------------

TEST_F(TableServerTest, ChatIsRelayedAsTheTableKnowsTheSender) {
  restartForPlayers();
  auto a = seated();
  auto b = seated();
  ASSERT_TRUE(a->table.sendTable(TableClient::chatMessage(a->userId, -3, 1, "someone else")));
  const auto relayed = b->table.receiveKind(W::RGameMessage);
  ASSERT_TRUE(relayed.has_value());
  // The sender hears it too: its own bubble is shown from the relayed message.
  const auto echo = a->table.receiveKind(W::RGameMessage);
  ASSERT_TRUE(echo.has_value());
  EXPECT_EQ(echo->SerializeAsString(), relayed->SerializeAsString());
  const auto& message = relayed->gamemessage();
  EXPECT_EQ(message.userid(), a->userId);
  EXPECT_EQ(message.contentidx(), -3);
  EXPECT_EQ(message.gender(), 0);                                   // the account's sex
  EXPECT_EQ(message.sender(), "游客" + std::to_string(a->userId));  // its nickname
  ASSERT_TRUE(a->table.sendTable(TableClient::chatMessage(a->userId, 13, 0, "")));
  EXPECT_TRUE(waitForLog("refused RGameMessage: content index 13 is no phrase"));
  ASSERT_TRUE(a->table.sendTable(TableClient::chatMessage(b->userId, 1, 0, "")));
  EXPECT_TRUE(waitForLog("refused RGameMessage: it names user " + std::to_string(b->userId)));
}

TEST_F(TableServerTest, RoomListCountsSeatedPlayersPerRoom) {
  restartForPlayers();
  auto a = seated();
  auto b = seated();
  devserver::LobbyClient lobby;
  ASSERT_TRUE(lobby.connect(lobbyPort()));
  const auto hall = lobby.enterHall("", "");
  ASSERT_TRUE(hall.has_value());
  for (int i = 0; i < hall->rooms.roomlist_size(); ++i) {
    const auto& room = hall->rooms.roomlist(i);
    EXPECT_EQ(room.roomport(), server_->ports().tablePort(room.roomid()));
    EXPECT_EQ(room.nowusers(), room.roomid() == kRoom ? 2 : 0) << room.roomid();
  }
}

TEST_F(TableServerTest, ChangingTablesBetweenHandsSeatsThePlayerElsewhere) {
  auto player = seated();
  ASSERT_TRUE(player->playHand());
  const int before = player->tableId;
  player->received.clear();
  ASSERT_TRUE(player->table.sendTable(TableClient::changeTableRequest(player->userId)));
  ASSERT_TRUE(player->playHand());
  EXPECT_EQ(player->kinds().front(), "REnterResult");
  EXPECT_NE(player->tableId, before);
  EXPECT_TRUE(waitForLog("room 1 table " + std::to_string(before) + ": closed, nobody is left"));
}

}  // namespace
}  // namespace devserver_test
