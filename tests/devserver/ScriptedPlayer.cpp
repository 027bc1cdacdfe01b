// Following a hand from the envelopes, as the table layer does, and answering by the hints.
#include "ScriptedPlayer.h"

#include "rules/CardPhase.h"
#include "rules/CardRules.h"

#include <gtest/gtest.h>

namespace devserver_test {

using devserver::TableClient;

// Enters the hall as a new guest and keeps the id and the credential, which coinsAtLobby() needs
// to log in again. It uses EXPECT with an explicit return because GoogleTest's ASSERT macros work
// only in functions returning void.
bool ScriptedPlayer::login(uint16_t lobbyPort) {
  EXPECT_TRUE(lobby.connect(lobbyPort));
  const auto hall = lobby.enterHall("", "");
  EXPECT_TRUE(hall.has_value());
  if (!hall) return false;
  userId = hall->login.userinfo().userid();
  credential = devserver::splitGuestNickname(hall->login.userinfo().nickname()).credential;
  return true;
}

// The result says only that the request was sent. Seat and table are set later, when handle() sees
// the answer.
bool ScriptedPlayer::enter(uint16_t tablePort, int roomId, int dubo) {
  EXPECT_TRUE(table.connect(tablePort));
  return table.sendTable(TableClient::enterRequest(userId, dubo, roomId));
}

// The quiet time applies to each wait for an envelope, not to the whole hand. Silence for that
// long gives false, with the hand unfinished.
bool ScriptedPlayer::playHand(devserver::Milliseconds quiet) {
  ended = false;
  while (!ended) {
    const auto envelope = table.receiveTable(quiet);
    if (!envelope) return false;
    handle(*envelope);
  }
  return true;
}

// Each envelope is handled before its kind is compared, so this player's reply to the awaited one
// has already been sent when it is returned.
std::optional<ScriptedPlayer::W> ScriptedPlayer::handleUntil(W::RMessageType kind,
                                                             devserver::Milliseconds quiet) {
  for (;;) {
    std::optional<W> envelope = table.receiveTable(quiet);
    if (!envelope) return std::nullopt;
    handle(*envelope);
    if (envelope->messagetype() == kind) return envelope;
  }
}

void ScriptedPlayer::handle(const W& envelope) {
  received.push_back(envelope);
  switch (envelope.messagetype()) {
    case W::REnterResult:
      // A refused entry leaves the seat and table as they were.
      if (envelope.enterresult().enterresulttype() == protocol::REnterResult::ROOMOK) {
        seat = envelope.enterresult().positionid();
        tableId = envelope.enterresult().tableid();
      }
      break;
    case W::RBeginCardResult:
      hand.clear();
      EXPECT_TRUE(hand.deal(envelope.begincardresult().cards()).ok());
      counts.fill(17);
      somebodyCalled = false;
      if (seat == 0) answerCall();  // the client asks seat 0 first
      break;
    case W::RRobActionResult: {
      const auto& action = envelope.robactionresult();
      somebodyCalled = somebodyCalled || action.rob();
      // Calling goes round the seats, so after seat 2 comes (2 + 1) % 3 = 0. After the last call
      // nobody is asked again.
      if (!action.isend() && (action.positionid() + 1) % 3 == seat) answerCall();
      break;
    }
    case W::RRobEndResult: {
      const auto& end = envelope.robendresult();
      // With any other result nobody takes the bottom cards, so hand and counts stay as dealt.
      if (end.robendtype() != protocol::RRobEndResult::ROB_OK) break;
      if (end.robpositionid() == seat) {
        EXPECT_TRUE(hand.addBottomCards(end.dipai().card()).accepted);
      }
      if (end.robpositionid() >= 0 && end.robpositionid() < 3) counts[end.robpositionid()] += 3;
      if (!autoPlay) table.sendTable(TableClient::doubleRequest(seat, tableId, false));
      break;
    }
    case W::RDizhuChupai:
      trick.clear();
      trickSeat = -1;
      if (envelope.dizhuchupai().positionid() == seat) takeTurn(true);
      break;
    case W::RCardActionResult: {
      const auto& action = envelope.cardactionresult();
      const bool played = action.cardactiontype() == protocol::RCardActionResult::CARD_CHU;
      // A pass leaves the trick and its owner alone, as the next seat still has to beat the same
      // cards.
      if (played) {
        trick.assign(action.cardchu().card().begin(), action.cardchu().card().end());
        trickSeat = action.positionid();
        if (action.positionid() == seat) hand.removePlayedCards(action.cardchu().card());
      }
      if (action.positionid() >= 0 && action.positionid() < 3) {
        counts[action.positionid()] = action.tableid();  // the cards the seat holds now
      }
      if (action.end()) break;
      const int next = (action.positionid() + 1) % 3;
      // The turn is back with the owner of the trick, so both others passed. If seat 1 plays and
      // seats 2 and 0 pass, next is 1 and that seat leads freely.
      if (next == trickSeat) {
        trick.clear();
        trickSeat = -1;
      }
      if (next == seat) takeTurn(trick.empty());
      break;
    }
    case W::RCardEndResult:
      ended = true;
      break;
    case W::RReconnectResult:
      resume(envelope.reconnectresult());
      break;
    case W::RRobotNotify:
      if (envelope.robotnotify().userid() == userId) autoPlay = true;
      break;
    default:
      break;
  }
}

// Rebuilds from one snapshot what handle() otherwise gathers step by step, then acts at once if
// the table is waiting for this seat. Automatic play ends with the return.
void ScriptedPlayer::resume(const protocol::RReconnectResult& state) {
  seat = state.positionid();
  tableId = state.tableid();
  hand.clear();
  EXPECT_TRUE(hand.restore(state.mycards().card()).ok());
  autoPlay = false;
  counts[static_cast<std::size_t>(seat)] = state.mycards().card_size();
  for (const auto& leave : state.othercardleave()) {
    if (leave.positionid() >= 0 && leave.positionid() < 3) {
      counts[static_cast<std::size_t>(leave.positionid())] = leave.cardleave();
    }
  }
  // Calling is still going on, so there is no trick to restore.
  if (state.reconnectresulttype() == protocol::RReconnectResult::TABLENOROB) {
    somebodyCalled = state.has_hasjiaodizhu();
    if (state.has_waitactionpositionid() && state.waitactionpositionid() == seat) answerCall();
    return;
  }
  // The trick to beat: the latest of the last two actions that played cards.
  trick.clear();
  trickSeat = -1;
  // The newest action comes first. If it was a pass, the one before it holds the cards to beat; if
  // neither played cards, the trick stays empty.
  for (const auto* action : {&state.lastcardaction(), &state.lastprevcardaction()}) {
    if (action->has_cards() && action->cards().card_size() > 0) {
      trick.assign(action->cards().card().begin(), action->cards().card().end());
      trickSeat = action->positionid();
      break;
    }
  }
  if (!state.has_waitactionpositionid()) return;  // doubling: RDizhuChupai follows
  if (trickSeat == state.waitactionpositionid()) {
    trick.clear();
    trickSeat = -1;
  }
  if (state.waitactionpositionid() == seat) takeTurn(trick.empty());
}

void ScriptedPlayer::answerCall() {
  if (autoPlay) return;
  table.sendTable(TableClient::robRequest(seat, tableId, callPolicy(seat, somebodyCalled)));
}

void ScriptedPlayer::takeTurn(bool leads) {
  if (autoPlay) return;
  // A hook that returns true has dealt with the turn itself; false, or no hook, leaves it to the
  // hints.
  if (onTurn && onTurn(*this, leads)) return;
  playByHints(leads);
}

// Returns card ids, and an empty list means pass. A lead is a single card, which is a legal
// opening with any hand.
std::vector<int> ScriptedPlayer::hintPlay(bool leads) const {
  if (leads) {
    std::vector<SCard> sorted;
    CardPhase::sortHand(hand.getSlots(), sorted);
    return sorted.empty() ? std::vector<int>{} : std::vector<int>{sorted.front().cardid};
  }
  std::vector<std::vector<int>> candidates;
  CardPhase::getAllOverCards(hand.getSlots(), CardRules::getType(trick), candidates);
  std::vector<int> play;
  if (!candidates.empty()) {
    // The hints are slot numbers in the hand, while a play request carries card ids.
    for (const int slot : candidates.front()) play.push_back(hand.getCard(slot));
  }
  return play;
}

void ScriptedPlayer::playByHints(bool leads) {
  const std::vector<int> play = hintPlay(leads);
  table.sendTable(play.empty() ? TableClient::passRequest(seat, tableId)
                               : TableClient::playRequest(seat, tableId, play));
}

// Logs in on a separate connection, so the player's own ones are untouched. Without a login answer
// it returns -1, and runCount may be null.
int64_t ScriptedPlayer::coinsAtLobby(uint16_t lobbyPort, int64_t* runCount) const {
  devserver::LobbyClient again;
  EXPECT_TRUE(again.connect(lobbyPort));
  EXPECT_TRUE(again.checkVersion().has_value());
  const auto login = again.login(credential, credential);
  EXPECT_TRUE(login.has_value());
  if (!login) return -1;
  if (runCount) *runCount = login->userinfo().runcount();
  return login->userinfo().score();
}

std::vector<std::string> ScriptedPlayer::kinds() const {
  std::vector<std::string> names;
  for (const W& envelope : received) names.push_back(W::RMessageType_Name(envelope.messagetype()));
  return names;
}

// Searches from the newest back. The static empty envelope gives a valid reference when nothing
// matches; copy the result before handling more envelopes, as adding to the list may move its
// elements.
const ScriptedPlayer::W& ScriptedPlayer::last(W::RMessageType kind) const {
  for (auto it = received.rbegin(); it != received.rend(); ++it) {
    if (it->messagetype() == kind) return *it;
  }
  static const W none;
  return none;
}

std::vector<int> ScriptedPlayer::cards() const {
  std::vector<int> ids;
  for (int slot = 0; slot < kHandSlots; ++slot) {
    if (hand.existCard(slot)) ids.push_back(hand.getCard(slot));
  }
  return ids;
}

}  // namespace devserver_test
