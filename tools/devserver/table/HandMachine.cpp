// The hand's phases: calling, doubling, playing, settlement.
#include "devserver/table/HandMachine.h"

#include "devserver/table/BotPlayer.h"
#include "devserver/table/HandScoring.h"

#include "rules/CardRules.h"
#include "rules/CardUtils.h"
#include "table/model/ServerCardType.h"

#include <algorithm>
#include <bitset>

namespace devserver {

namespace {

using W = protocol::RMessageWrapper;

constexpr int kCallRound = HandMachine::kSeats;  // every seat answers once
constexpr int kFirstSeat = 0;                    // the clients ask seat 0 first

int nextSeat(int seat) {
  return (seat + 1) % HandMachine::kSeats;
}

std::string seatName(int seat) {
  return "seat " + std::to_string(seat);
}

// Tests every slot instead of stopping at the card count, so the list comes out right even when
// played cards leave gaps between the occupied slots.
std::vector<int> cardsOf(const OwnHand& hand) {
  std::vector<int> cards;
  cards.reserve(kHandSlots);
  for (int slot = 0; slot < kHandSlots; ++slot) {
    if (hand.existCard(slot)) cards.push_back(hand.getCard(slot));
  }
  return cards;
}

void fillCards(CardSpan cards, protocol::RCards& out) {
  for (const int id : cards) out.add_card(id);
}

}  // namespace

HandMachine::HandMachine(const HandSetup& setup, DealSource& deals, HandHost& host)
    : setup_(setup), dealSource_(deals), host_(host) {}

void HandMachine::start() {
  deal();
}

// Serves both the first deal and a redeal after three refusals. It leaves landlord_ alone: a
// redeal happens only before fixLandlord, so the field is still -1.
void HandMachine::deal() {
  const Deal dealt = dealSource_.next();
  ++deals_;
  // Grows before its first use, so a step stored in pendingSince_ is at least 1 and 0 stays free
  // to mean that nothing is pending.
  ++step_;
  for (int seat = 0; seat < kSeats; ++seat) {
    OwnHand& hand = hands_[static_cast<std::size_t>(seat)];
    hand.clear();
    hand.deal(CardSpan(dealt.hands[static_cast<std::size_t>(seat)].data(), Deal::kHandCards));
    // Starts again from the setup on every deal, so a multiplier taken through takeDubo lasts only
    // until a redeal: a seat that raised 1 to 3 is back at 1 and may choose again.
    dubo_[static_cast<std::size_t>(seat)] =
        std::clamp(setup_.seats[static_cast<std::size_t>(seat)].dubo, 1, 5);
  }
  bottom_ = dealt.bottom;
  // A stray value from a deal source would leave the room without a wildcard: the ace stands in.
  const bool rank = dealt.wildcard >= WildcardPlays::kFirstRank &&
                    dealt.wildcard <= WildcardPlays::kLastRank;
  laizi_ = !setup_.wildcard ? 0 : rank ? dealt.wildcard : WildcardPlays::kFirstRank;
  offered_.clear();
  phase_ = HandPhase::kCalling;
  asked_ = kFirstSeat;
  answers_ = 0;
  firstCaller_ = lastYes_ = -1;
  robs_ = 0;
  callAnswers_.clear();
  pendingSince_ = {};
  pendingSince_[kFirstSeat] = step_;
  // The envelopes go out last, when the whole calling state is in place, and each seat is sent its
  // own 17 cards and nobody else's.
  for (int seat = 0; seat < kSeats; ++seat) {
    const OwnHand& hand = hands_[static_cast<std::size_t>(seat)];
    host_.sendToSeat(
        seat, makeBeginCard(setup_.seats[static_cast<std::size_t>(seat)].userId, setup_.tableId,
                            seat, CardSpan(hand.getSlots(), Deal::kHandCards)));
  }
}

// Records one answer, then either asks the next seat, deals again or fixes the landlord. The
// comparison with asked_ also proves that the seat is in range, because asked_ only takes values
// from kFirstSeat and nextSeat.
HandVerdict HandMachine::answerCall(int seat, bool rob) {
  if (phase_ != HandPhase::kCalling) return {"the calling is over"};
  if (seat != asked_) return {seatName(seat) + " is not asked (" + seatName(asked_) + " is)"};
  ++step_;
  ++answers_;
  callAnswers_.push_back(CallAnswer{seat, rob});
  if (rob) {
    if (firstCaller_ < 0) {
      firstCaller_ = seat;
    } else {
      // The first yes is the call and is not counted here: yes, yes, no gives robs_ = 1, and a
      // fourth answer of yes from seat 0 makes it 2.
      ++robs_;
    }
    lastYes_ = seat;
  }
  // Seat 0 has the last word only when it called and was robbed; the order of asking never
  // skips a seat, since every client asks the seat after the one that answered.
  const bool lastWord = answers_ == kCallRound && firstCaller_ == kFirstSeat && robs_ > 0;
  // With no, yes, yes the third answer ends the calling and seat 2 is landlord. With yes, yes, no
  // the count is also 3, but seat 0 is asked again; the fourth answer makes answers_ exceed
  // kCallRound and ends it either way. If seat 0 then says no, lastYes_ is still 1 and seat 1 is
  // landlord.
  const bool isEnd = answers_ > kCallRound || (answers_ == kCallRound && !lastWord);
  pendingSince_ = {};
  if (!isEnd) {
    asked_ = nextSeat(seat);
    pendingSince_[static_cast<std::size_t>(asked_)] = step_;
  }
  // Sent before the redeal or the landlord's announcement below, so the seats see the answer
  // before what it leads to. The last answer names no next seat.
  host_.sendToAll(makeRobAction(seat, setup_.tableId, rob, isEnd,
                                isEnd ? std::nullopt : std::optional<int>(asked_)));
  if (!isEnd) return {};
  if (lastYes_ < 0) {
    host_.sendToAll(makeRobFailed(setup_.tableId));
    deal();
  } else {
    fixLandlord(lastYes_);
  }
  return {};
}

// The range check comes first because the seat indexes dubo_ below; no turn is compared here,
// since any seat may take a multiplier while seat 0 is still being asked.
HandVerdict HandMachine::takeDubo(int seat, int dubo) {
  if (!isSeat(seat)) return {"no such seat"};
  if (!awaitsFirstAnswer()) return {"the open-hand multiplier is taken only during the deal"};
  if (dubo < 2 || dubo > 4)
    return {"an open-hand multiplier of " + std::to_string(dubo) + " (2, 3 or 4 may be taken)"};
  int& current = dubo_[static_cast<std::size_t>(seat)];
  // One test covers both refusals: a seat that started at 5 with open cards, and a seat that has
  // already taken 2, 3 or 4.
  if (current != 1) return {"the seat already plays at " + std::to_string(current)};
  current = dubo;
  // The step grows but pendingSince_ is not touched, so a timer armed for seat 0's first answer
  // stays valid.
  ++step_;
  host_.sendToSeat(seat, makeDuboResult(dubo));
  return {};
}

// Turns the calling into the doubling. landlord_ and bottomBet_ must both be set before the
// envelope is built, because multiplierSoFar counts the bottom cards only once there is a
// landlord.
void HandMachine::fixLandlord(int seat) {
  landlord_ = seat;
  hands_[static_cast<std::size_t>(seat)].addBottomCards(
      CardSpan(bottom_.data(), Deal::kBottomCards));
  bottomBet_ = bottomCardBet(bottom_);
  phase_ = HandPhase::kDoubling;
  chosen_ = {};
  doubled_ = {};
  // The three seats choose in any order, so all become pending at the same step.
  pendingSince_.fill(step_);
  host_.sendToAll(makeRobFixed(setup_.tableId, seat, CardSpan(bottom_.data(), Deal::kBottomCards),
                               static_cast<int>(multiplierSoFar()), bottomBet_,
                               setup_.wildcard ? std::optional<int>(laizi_) : std::nullopt));
}

// A refused double changes nothing: the seat stays pending and can still answer without doubling.
HandVerdict HandMachine::chooseDouble(int seat, bool doubled) {
  if (phase_ != HandPhase::kDoubling) return {"no doubling is going on"};
  if (!isSeat(seat)) return {"no such seat"};
  const std::size_t index = static_cast<std::size_t>(seat);
  if (chosen_[index]) return {seatName(seat) + " has chosen already"};
  const int64_t coins = setup_.seats[index].coins;
  if (doubled && coins < setup_.room.maxPerScore) {
    return {seatName(seat) + " holds " + std::to_string(coins) + " coins, fewer than the " +
            std::to_string(setup_.room.maxPerScore) + " a double needs"};
  }
  ++step_;
  chosen_[index] = true;
  doubled_[index] = doubled;
  // Clears this seat's mark alone; the others keep the step at which their choice began, so their
  // timers do not go stale.
  pendingSince_[index] = 0;
  host_.sendToAll(makeDoubleResult(seat, doubled));
  // The last of the three choices starts the play, after its own result has been sent.
  if (std::all_of(chosen_.begin(), chosen_.end(), [](bool c) { return c; })) startPlay();
  return {};
}

// Clears what the playing phase counts and gives the landlord the lead; trickWinner_ = -1 is what
// lets the first play be any pattern.
void HandMachine::startPlay() {
  phase_ = HandPhase::kPlaying;
  turn_ = landlord_;
  trickWinner_ = -1;
  trickCards_.clear();
  trickType_ = SPaiType{};
  plays_ = {};
  bombs_ = 0;
  lastAction_ = prevAction_ = CardAction{};
  pendingSince_ = {};
  pendingSince_[static_cast<std::size_t>(turn_)] = step_;
  host_.sendToAll(makeDizhuChupai(landlord_));
}

// turn_ is always a seat from 0 to 2 here, so passing this check also proves the range of `seat`.
// play and pass index the hands afterwards without testing it again.
HandVerdict HandMachine::checkTurn(int seat) const {
  if (phase_ != HandPhase::kPlaying) return {"no cards are being played"};
  if (seat != turn_) return {"it is " + seatName(turn_) + "'s turn, not " + seatName(seat) + "'s"};
  return {};
}

HandVerdict HandMachine::play(int seat, CardSpan cards) {
  return playCards(seat, cards, true);
}

// The order of the tests matters: an id must be known to exist before it indexes the bitset, whose
// test throws outside its range. Repeats need their own test, because looking up the same held
// card twice would succeed both times.
HandVerdict HandMachine::checkOwnCards(int seat, CardSpan cards) const {
  if (cards.size() == 0) return {"a play without cards (a pass is CARD_PASS)"};
  if (cards.size() > kMaxPlayCards) return {std::to_string(cards.size()) + " cards in one play"};
  const OwnHand& hand = hands_[static_cast<std::size_t>(seat)];
  std::bitset<kCardIdMax + 1> seen;
  for (const int id : cards) {
    if (!CardUtils::isValidCardId(id)) return {"card id " + std::to_string(id) + " does not exist"};
    if (seen.test(static_cast<std::size_t>(id))) return {"card " + std::to_string(id) + " twice"};
    seen.set(static_cast<std::size_t>(id));
    if (hand.findCard(id) < 0) return {"card " + std::to_string(id) + " is not in the hand"};
  }
  return {};
}

// Shared by the seats' requests and actFor. A pending choice is tried first, then the cards are
// checked against the hand, then against the rules; hand and trick change only in settlePlay.
HandVerdict HandMachine::playCards(int seat, CardSpan cards, bool mayOffer) {
  if (HandVerdict turn = checkTurn(seat); !turn.accepted()) return turn;
  if (!offered_.empty()) {
    // The readings move into a local because settlePlay reaches advanceTurn, which clears offered_
    // while the chosen reading is still passed by reference.
    const std::vector<WildcardReading> offered = std::move(offered_);
    offered_.clear();
    for (const WildcardReading& reading : offered) {
      // Length and order must both match. A match skips checkOwnCards: the reading was built from
      // cards checked this turn, the hand has not changed since, and `counted` is what gets
      // announced while `own` leaves the hand.
      if (std::equal(cards.begin(), cards.end(), reading.counted.begin(), reading.counted.end())) {
        settlePlay(seat, reading.type, reading.own, reading.counted);
        return {};
      }
    }
    // Not one of the readings offered: the seat plays its cards afresh.
  }
  if (HandVerdict own = checkOwnCards(seat, cards); !own.accepted()) return own;
  const std::vector<int> ids(cards.begin(), cards.end());
  const bool leads = trickWinner_ < 0;
  if (!setup_.wildcard) {
    const SPaiType type = CardRules::getType(ids);
    if (type.type == kPaiNone) return {"the cards make no pattern"};
    // The standing play is the first argument and the new one the second. A lead skips the
    // comparison, as trickType_ is empty then.
    if (!leads && !CardRules::isBigType(trickType_, type))
      return {"the play does not beat the last one"};
    settlePlay(seat, type, ids, ids);
    return {};
  }
  std::vector<WildcardReading> readings =
      WildcardPlays::acceptedReadings(ids, laizi_, leads ? nullptr : &trickType_);
  if (readings.empty()) {
    return {leads ? "the cards make no pattern" : "no reading of the cards beats the last one"};
  }
  if (mayOffer && readings.size() > 1) {
    readings.resize(std::min<std::size_t>(readings.size(), WildcardPlays::kMaxOffered));
    // An offer is an accepted request that plays nothing. step_, turn_ and the pending mark stay
    // as they are, so the time limit of the turn keeps running while the seat chooses.
    offered_ = std::move(readings);
    host_.sendToSeat(seat, makeTypeSelect(seat, setup_.tableId, offered_));
    return {};
  }
  settlePlay(seat, readings.front().type, ids, ids);
  return {};
}

// Every accepted play ends here, classic or wildcard. The caller has already checked turn, cards
// and pattern, so nothing is refused from this point on.
void HandMachine::settlePlay(int seat, const SPaiType& type, const std::vector<int>& own,
                             const std::vector<int>& announced) {
  // Read before trickWinner_ is overwritten below; afterwards every play would look like an
  // answer.
  const bool leads = trickWinner_ < 0;
  ++step_;
  OwnHand& hand = hands_[static_cast<std::size_t>(seat)];
  hand.removePlayedCards(own);
  trickWinner_ = seat;
  trickCards_ = announced;
  trickType_ = type;
  ++plays_[static_cast<std::size_t>(seat)];
  const int code = ServerCardType::fromPaiType(type);
  if (ServerCardType::isBombOrRocket(code)) ++bombs_;
  recordAction(seat, trickCards_);
  const int left = hand.getCardCount();
  const bool end = left == 0;
  // Goes out before finish or advanceTurn, so the seats see the final cards before the settlement.
  host_.sendToAll(makeCardAction(seat, left, false, end, leads, announced, code));
  if (end) {
    finish(seat);
  } else {
    advanceTurn();
  }
}

// Leaves trickWinner_ and trickType_ standing, so the next seat faces the same play. An offered
// choice is dropped, and plays_ does not grow, since passes do not count against a spring.
HandVerdict HandMachine::pass(int seat) {
  if (HandVerdict turn = checkTurn(seat); !turn.accepted()) return turn;
  if (trickWinner_ < 0) return {"the seat leads and may not pass"};
  offered_.clear();
  ++step_;
  recordAction(seat, {});
  host_.sendToAll(makeCardAction(seat, hands_[static_cast<std::size_t>(seat)].getCardCount(), true,
                                 false, false, CardSpan(nullptr, 0), kServerPass));
  advanceTurn();
  return {};
}

// Keeps the two newest actions for fillReconnect: after seat 0 plays and seat 1 passes,
// lastAction_ is seat 1's pass and prevAction_ is seat 0's play.
void HandMachine::recordAction(int seat, std::vector<int> cards) {
  prevAction_ = std::move(lastAction_);
  lastAction_ = CardAction{seat, std::move(cards)};
}

// After a play by seat 2, passes by seats 0 and 1 bring turn_ back to 2, which equals
// trickWinner_, and seat 2 leads again. Right after a play the next seat always differs from the
// winner, so the trick cannot close early.
void HandMachine::advanceTurn() {
  offered_.clear();
  turn_ = nextSeat(turn_);
  if (turn_ == trickWinner_) {  // both others passed: the trick is won, a new one opens
    trickWinner_ = -1;
    trickCards_.clear();
    trickType_ = SPaiType{};
  }
  pendingSince_ = {};
  pendingSince_[static_cast<std::size_t>(turn_)] = step_;
}

// Closes the hand first, so later requests are refused, then computes the outcome, has the host
// store it and announces it.
void HandMachine::finish(int winner) {
  phase_ = HandPhase::kOver;
  pendingSince_ = {};
  const std::size_t lord = static_cast<std::size_t>(landlord_);
  HandOutcome& o = outcome_;
  o.landlord = landlord_;
  o.landlordWon = winner == landlord_;
  int farmerPlays = 0;
  for (std::size_t seat = 0; seat < kSeats; ++seat) {
    if (seat != lord) farmerPlays += plays_[seat];
  }
  // The landlord must lead the first trick, so one play is the least it can have made when the
  // farmers win; the farmers' least is none.
  o.spring = o.landlordWon ? farmerPlays == 0 : plays_[lord] == 1;
  o.bombs = bombs_;
  o.multiplier = handMultiplier(robs_, bottomBet_, bombs_, o.spring);
  HandStakes stakes;
  stakes.landlord = landlord_;
  stakes.landlordWon = o.landlordWon;
  stakes.multiplier = o.multiplier;
  stakes.roomBet = setup_.room.bet;
  stakes.ticket = setup_.room.ticket;
  stakes.maxPerScore = setup_.room.maxPerScore;
  for (std::size_t seat = 0; seat < kSeats; ++seat) {
    // The open-hand multiplier and the double belong to single seats, so they go to scoreHand per
    // seat and are not part of o.multiplier.
    stakes.seats[seat] = SeatStake{setup_.seats[seat].coins, dubo_[seat], doubled_[seat]};
    // A seat wins when its side matches the result: with landlordWon false, a farmer gives false
    // == false and has won, the landlord true == false and has lost.
    o.won[seat] = (seat == lord) == o.landlordWon;
  }
  o.scores = scoreHand(stakes);
  // Must come before the envelope is filled, because the totals it returns are sent as each seat's
  // new balance.
  const std::array<int64_t, 3> totals = host_.settleHand(o);

  W envelope;
  envelope.set_messagetype(W::RCardEndResult);
  protocol::RCardEndResult& end = *envelope.mutable_cardendresult();
  end.set_tableid(setup_.tableId);
  end.set_spring(o.spring);
  end.set_bomb(o.bombs);
  end.set_bet(static_cast<int>(o.multiplier));
  end.set_dzpos(landlord_);
  for (int seat = 0; seat < kSeats; ++seat) {
    const std::size_t index = static_cast<std::size_t>(seat);
    const OwnHand& hand = hands_[index];
    protocol::RCardEndResult_RLeaveCard& leave = *end.add_leavecard();
    leave.set_positionid(seat);
    for (const int id : cardsOf(hand)) leave.add_cards(id);
    protocol::RCardEndResult_RScoreEnd& score = *end.add_scoreend();
    score.set_positionid(seat);
    score.set_score(static_cast<int32_t>(o.scores[index]));
    using Win = protocol::RCardEndResult_RScoreEnd;
    score.set_wintype(index == lord ? (o.won[index] ? Win::DIZHU_WIN : Win::DIZHU_LOSE)
                                    : (o.won[index] ? Win::NONGMIN_WIN : Win::NONGMIN_LOSE));
    score.set_totalscore(totals[index]);
  }
  host_.sendToAll(envelope);
}

// Goes through the same checks as a player's request. It returns false both when nothing is
// pending and when the chosen action is refused.
bool HandMachine::actFor(int seat) {
  if (!isPending(seat)) return false;
  const int* hand = hands_[static_cast<std::size_t>(seat)].getSlots();
  HandVerdict verdict;
  switch (phase_) {
    case HandPhase::kCalling:
      // The threshold depends on whether somebody has called: a strength of 4 calls as the first
      // yes but does not rob.
      verdict = answerCall(seat, BotPlayer::wantsLandlord(hand, firstCaller_ >= 0));
      break;
    case HandPhase::kDoubling: {
      // Tested before the strategy is asked, since chooseDouble would refuse a double the seat
      // cannot afford and leave it pending.
      const bool affordable =
          setup_.seats[static_cast<std::size_t>(seat)].coins >= setup_.room.maxPerScore;
      verdict = chooseDouble(seat, affordable && BotPlayer::wantsDouble(hand));
      break;
    }
    case HandPhase::kPlaying: {
      if (!offered_.empty()) {  // the seat's own play waits for its reading: the first
        // Copied so that the cards passed on do not point into offered_, which playCards takes
        // apart.
        const std::vector<int> counted = offered_.front().counted;
        verdict = playCards(seat, counted, false);
        break;
      }
      std::vector<int> cards;
      if (trickWinner_ < 0) {
        cards = BotPlayer::chooseLead(hand);
      } else if (setup_.wildcard) {
        cards = BotPlayer::chooseWildcardAnswer(hand, trickCards_, trickType_, laizi_);
      } else {
        cards = BotPlayer::chooseAnswer(hand, trickType_);
      }
      // No cards means a pass. This arises only when answering: a seat on lead still holds cards,
      // as an empty hand would have ended the game.
      verdict = cards.empty() ? pass(seat) : playCards(seat, cards, false);
      break;
    }
    case HandPhase::kOver:
      return false;
  }
  return verdict.accepted();
}

bool HandMachine::isPending(int seat) const {
  return isSeat(seat) && pendingSince_[static_cast<std::size_t>(seat)] != 0;
}

uint64_t HandMachine::pendingSince(int seat) const {
  return isSeat(seat) ? pendingSince_[static_cast<std::size_t>(seat)] : 0;
}

// The spring is passed as false because it is known only when the hand ends; the seats' own
// doubles are left out as well.
int64_t HandMachine::multiplierSoFar() const {
  return handMultiplier(robs_, landlord_ >= 0 ? bottomBet_ : 1, bombs_, false);
}

// `seat` must be 0 to 2, as it indexes the hands directly. The seat gets its own cards but only
// the number of cards the others hold.
void HandMachine::fillReconnect(int seat, protocol::RReconnectResult& out) const {
  const std::size_t index = static_cast<std::size_t>(seat);
  const bool calling = phase_ == HandPhase::kCalling;
  out.set_reconnectresulttype(calling ? protocol::RReconnectResult::TABLENOROB
                                      : protocol::RReconnectResult::TABLEROBBED);
  out.set_tableid(setup_.tableId);
  out.set_positionid(seat);
  out.set_userid(setup_.seats[index].userId);
  fillCards(cardsOf(hands_[index]), *out.mutable_mycards());
  for (int other = 0; other < kSeats; ++other) {
    if (other == seat) continue;
    protocol::RReconnectResult_RCardLeave& leave = *out.add_othercardleave();
    leave.set_positionid(other);
    leave.set_cardleave(hands_[static_cast<std::size_t>(other)].getCardCount());
  }
  out.set_bet(static_cast<int>(multiplierSoFar()));
  out.set_robcount(robs_);
  // Only the presence of the field tells the client somebody called; leave it out otherwise.
  if (firstCaller_ >= 0) out.set_hasjiaodizhu(true);
  out.set_dubo(dubo_[index]);
  out.set_jiabei(!calling && doubled_[index]);
  if (calling) {
    // Newest answer first: after answers from seats 0 and 1, the last action is seat 1's and the
    // one before it seat 0's.
    const std::size_t n = callAnswers_.size();
    if (n >= 1) {
      out.mutable_lastrobaction()->set_positionid(callAnswers_[n - 1].seat);
      out.mutable_lastrobaction()->set_rob(callAnswers_[n - 1].rob);
    }
    if (n >= 2) {
      out.mutable_lastprevrobaction()->set_positionid(callAnswers_[n - 2].seat);
      out.mutable_lastprevrobaction()->set_rob(callAnswers_[n - 2].rob);
    }
    out.set_waitactionpositionid(asked_);
    // Stopping here keeps the bottom cards and the wild rank hidden until a landlord is fixed.
    return;
  }
  fillCards(CardSpan(bottom_.data(), Deal::kBottomCards), *out.mutable_dipai());
  out.set_dzpositionid(landlord_);
  out.set_dipaibet(bottomBet_);
  if (setup_.wildcard) out.set_laizi(laizi_);
  if (phase_ != HandPhase::kPlaying) return;  // doubling: nobody's turn; RDizhuChupai follows
  out.set_waitactionpositionid(turn_);
  const auto fillAction = [](const CardAction& action,
                             protocol::RReconnectResult_RCardAction& field) {
    field.set_positionid(action.seat);
    // Calling mutable_cards would mark the field as present even with nothing added, so a pass
    // must not touch it.
    if (!action.cards.empty()) fillCards(action.cards, *field.mutable_cards());  // a pass: none
  };
  if (lastAction_.seat >= 0) fillAction(lastAction_, *out.mutable_lastcardaction());
  if (prevAction_.seat >= 0) fillAction(prevAction_, *out.mutable_lastprevcardaction());
}

}  // namespace devserver
