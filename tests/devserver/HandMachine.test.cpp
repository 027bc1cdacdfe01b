// One hand without sockets: the deal, the calling in seat order, the open-hand multiplier, the
// doubling, plays checked by the rules (refusals change nothing), the trick passing back to its
// winner, springs, the settlement and the state a returning player is sent.
#include "devserver/table/HandMachine.h"

#include "HandFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace devserver_test {
namespace {

using devserver::HandMachine;
using devserver::HandPhase;
using devserver::HandSetup;
using W = protocol::RMessageWrapper;

// Room 1's figures: base 50, ticket 10, cap 2000 (also the coins a double needs).
HandSetup room1Setup() {
  // Each seat starts with 10000 coins, well above the 2000 a double needs, so a test that wants a
  // refusal has to lower them itself.
  HandSetup setup;
  setup.tableId = 7;
  setup.room = {50, 10, 2000};
  for (int seat = 0; seat < 3; ++seat) {
    setup.seats[static_cast<std::size_t>(seat)] = {1000001 + seat, 10000, 1};
  }
  return setup;
}

// The deal of the lowest cards: seat 0 ids 1..17, seat 1 18..34, seat 2 35..51, bottom K, w, W.
devserver::Deal plainDeal() {
  return makeDeal("", "", "", "");
}

// Seat 0 can play out in four unbeatable plays (a straight 3..A, four twos, the rocket, then a
// last pair); the farmers hold no four of a kind and no joker.
devserver::Deal springDeal() {
  // Specs are served in order, so seat 0 gets the first suit of each rank from 3 to ace and all
  // four twos. The bottom's threes then become ids 16 and 29, and id 42 falls to seat 2.
  return makeDeal("3456789TJQKA2222w", "", "", "W33");
}

class HandMachineTest : public ::testing::Test {
 protected:
  // May be called again within a test: the old hand is replaced, while anything already recorded
  // in host_ stays until the test clears it. One deal is queued per call, so a hand that is dealt
  // again needs a further one from the test.
  void begin(const devserver::Deal& deal, const HandSetup& setup = room1Setup()) {
    deals_.queue(deal);
    // The host works out its totals from its own coins, so they have to match the setup for the
    // settlement checks to agree.
    for (std::size_t seat = 0; seat < 3; ++seat) host_.coins[seat] = setup.seats[seat].coins;
    hand_ = std::make_unique<HandMachine>(setup, deals_, host_);
    hand_->start();
  }
  // Answers in seat order from seat 0; 'Y' calls or robs, 'N' passes.
  void call(std::string_view answers) {
    int seat = 0;
    for (const char answer : answers) {
      ASSERT_TRUE(hand_->answerCall(seat, answer == 'Y').accepted()) << answers;
      seat = (seat + 1) % 3;
    }
  }
  void noDoubles() {
    // The choices of all three seats are needed before the landlord may lead, so tests of the play
    // call this right after the calling.
    for (int seat = 0; seat < 3; ++seat) ASSERT_TRUE(hand_->chooseDouble(seat, false).accepted());
  }
  // Reads the slots in order and skips the empty ones, so an index into the result counts held
  // cards and is not a slot number.
  std::vector<int> handOf(int seat) const {
    std::vector<int> ids;
    for (int slot = 0; slot < kHandSlots; ++slot) {
      if (hand_->hand(seat).existCard(slot)) ids.push_back(hand_->hand(seat).getCard(slot));
    }
    return ids;
  }
  void expectRefused(const devserver::HandVerdict& verdict, const std::string& reason) {
    const std::size_t sentBefore = host_.sent.size();
    EXPECT_FALSE(verdict.accepted());
    // The reason is matched as a fragment, which lets a test name the telling part of a message
    // without repeating its full wording.
    EXPECT_NE(verdict.refusal.find(reason), std::string::npos) << verdict.refusal;
    EXPECT_EQ(host_.sent.size(), sentBefore);
  }

  FixedDeals deals_;
  RecordingHost host_;
  // Declared last so that it is destroyed first, before the deal source and the host it was built
  // with.
  std::unique_ptr<HandMachine> hand_;
};

TEST_F(HandMachineTest, DealSendsEachSeatItsOwnSeventeenCardsAndAsksSeatZero) {
  begin(springDeal());
  // The request to seat 0 is no message of its own: three deals are all that is sent, and the
  // pending state checked below shows who is asked.
  ASSERT_EQ(host_.kinds(),
            (std::vector<std::string>{"seat 0 RBeginCardResult", "seat 1 RBeginCardResult",
                                      "seat 2 RBeginCardResult"}));
  std::set<int> seen;
  for (int seat = 0; seat < 3; ++seat) {
    const auto& deal = host_.sent[static_cast<std::size_t>(seat)].envelope.begincardresult();
    EXPECT_EQ(deal.positionid(), seat);
    EXPECT_EQ(deal.tableid(), 7);
    EXPECT_EQ(deal.userid(), 1000001 + seat);
    ASSERT_EQ(deal.cards_size(), 17);
    seen.insert(deal.cards().begin(), deal.cards().end());
  }
  // 51 distinct ids from three hands of 17 mean that no card was dealt twice; the three left over
  // are the bottom.
  EXPECT_EQ(seen.size(), 51u);
  const auto& own = host_.sent[0].envelope.begincardresult().cards();
  // The order is that of the game and not of the ids: jokers, twos and aces stand above the king
  // although ace and two have the digits 1 and 2.
  EXPECT_EQ(ranksOf({own.begin(), own.end()}), "w2222AKQJT9876543");  // highest first
  EXPECT_TRUE(hand_->awaitsFirstAnswer());
  EXPECT_TRUE(hand_->isPending(0));
  EXPECT_FALSE(hand_->isPending(1));
  EXPECT_FALSE(hand_->isPending(2));
}

TEST_F(HandMachineTest, CallingFollowsSeatOrderAndTheLastYesIsLandlord) {
  struct Case {
    const char* answers;  // seats 0, 1, 2, then seat 0 again
    int landlord;
    int robs;
  };
  // Seat 0 is asked a second time only where it called and another seat robbed, hence three or
  // four letters. The first yes is the call and each later one a rob: YYNY has three, so two robs,
  // and the last of them makes seat 0 landlord.
  const Case cases[] = {
      {"YNN", 0, 0},  {"NYN", 1, 0},  {"NNY", 2, 0},  {"NYY", 2, 1},  // seat 0 did not call
      {"YYNY", 0, 2}, {"YYNN", 1, 1}, {"YNYY", 0, 2}, {"YNYN", 2, 1},
      {"YYYN", 2, 2}, {"YYYY", 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    // Assigning a fresh value empties the records but keeps the host object itself in place, which
    // the hand of the previous case was built with.
    host_ = RecordingHost();
    begin(plainDeal());
    // Dropping the three deal messages makes index i of the sent list line up with answer i.
    host_.sent.clear();
    call(c.answers);
    const std::size_t n = std::string_view(c.answers).size();
    // One broadcast per answer, then the end of the calling.
    ASSERT_EQ(host_.sent.size(), n + 1);
    for (std::size_t i = 0; i < n; ++i) {
      const auto& action = host_.sent[i].envelope.robactionresult();
      const int seat = static_cast<int>(i % 3);
      EXPECT_EQ(host_.sent[i].seat, -1);
      EXPECT_EQ(action.positionid(), seat);
      EXPECT_EQ(action.rob(), c.answers[i] == 'Y');
      EXPECT_EQ(action.isend(), i + 1 == n);
      // The next seat is named only while somebody is still to be asked; the last action leaves
      // the field out altogether.
      EXPECT_EQ(action.has_nextpositionid(), i + 1 != n);
      if (i + 1 != n) {
        EXPECT_EQ(action.nextpositionid(), (seat + 1) % 3);
      }
    }
    const auto& end = host_.sent[n].envelope.robendresult();
    EXPECT_EQ(end.robendtype(), protocol::RRobEndResult::ROB_OK);
    EXPECT_EQ(end.robpositionid(), c.landlord);
    EXPECT_EQ(ranksOf({end.dipai().card().begin(), end.dipai().card().end()}), "KwW");
    EXPECT_EQ(end.dipaibet(), 3);             // both jokers
    // For YYYY that is (1 << 3) * 3 = 24.
    EXPECT_EQ(end.bet(), (1 << c.robs) * 3);  // 2 per rob, x3 for the bottom cards
    EXPECT_EQ(hand_->landlord(), c.landlord);
    EXPECT_EQ(hand_->hand(c.landlord).getCardCount(), 20);
    EXPECT_EQ(hand_->phase(), HandPhase::kDoubling);
    // Doubling has no turn order: the three seats are awaited at the same time.
    for (int seat = 0; seat < 3; ++seat) EXPECT_TRUE(hand_->isPending(seat));
  }
}

TEST_F(HandMachineTest, NobodyCallingDealsAgain) {
  begin(plainDeal());
  // Starting the hand has used up the first deal, so this one is what the redeal draws. Without it
  // FixedDeals would report a failure.
  deals_.queue(springDeal());
  host_.sent.clear();
  call("NNN");
  EXPECT_EQ(host_.kinds(),
            (std::vector<std::string>{"all RRobActionResult", "all RRobActionResult",
                                      "all RRobActionResult", "all RRobEndResult",
                                      "seat 0 RBeginCardResult", "seat 1 RBeginCardResult",
                                      "seat 2 RBeginCardResult"}));
  EXPECT_TRUE(host_.sent[2].envelope.robactionresult().isend());
  const auto& end = host_.sent[3].envelope.robendresult();
  // A failed calling names no landlord and does not reveal the bottom cards, so both fields must
  // be absent and not merely zero.
  EXPECT_EQ(end.robendtype(), protocol::RRobEndResult::ROB_FAIL);
  EXPECT_FALSE(end.has_robpositionid());
  EXPECT_FALSE(end.has_dipai());
  EXPECT_EQ(hand_->deals(), 2);
  EXPECT_TRUE(hand_->awaitsFirstAnswer());
  EXPECT_EQ(ranksOf(handOf(0)), "w2222AKQJT9876543");  // the second deal
  // The calling starts over at seat 0, which is where the helper begins as well.
  call("YNN");
  EXPECT_EQ(hand_->landlord(), 0);
}

TEST_F(HandMachineTest, CallingRefusalsChangeNothing) {
  begin(plainDeal());
  expectRefused(hand_->answerCall(1, true), "seat 1 is not asked (seat 0 is)");
  expectRefused(hand_->answerCall(3, true), "seat 3 is not asked");
  expectRefused(hand_->chooseDouble(0, false), "no doubling is going on");
  expectRefused(hand_->play(0, cardsOf("3")), "no cards are being played");
  // Seat 0 can still answer first here, which shows that the four refusals above did not move the
  // turn or the phase.
  call("YNN");
  expectRefused(hand_->answerCall(0, true), "the calling is over");
}

TEST_F(HandMachineTest, OpenHandMultiplierIsTakenOnceDuringTheDealOnly) {
  HandSetup setup = room1Setup();
  setup.seats[2].dubo = 5;  // seat 2 started with open cards
  begin(plainDeal(), setup);
  host_.sent.clear();
  // Seat 1 may choose although seat 0 is the one being asked: this choice does not follow the
  // turn.
  ASSERT_TRUE(hand_->takeDubo(1, 3).accepted());
  ASSERT_EQ(host_.kinds(), (std::vector<std::string>{"seat 1 RDuboResult"}));
  EXPECT_EQ(host_.sent[0].envelope.duboresult().dubo(), 3);
  expectRefused(hand_->takeDubo(1, 4), "already plays at 3");
  expectRefused(hand_->takeDubo(2, 4), "already plays at 5");
  // Seat 0 has chosen nothing so far, so these two refusals concern the value alone. The 5 that
  // seat 2 plays at came with the setup and cannot be requested here.
  expectRefused(hand_->takeDubo(0, 5), "2, 3 or 4");
  expectRefused(hand_->takeDubo(0, 1), "2, 3 or 4");
  expectRefused(hand_->takeDubo(-1, 2), "no such seat");
  // A single answer is enough to close the time for open hands, so the calling is left unfinished
  // on purpose.
  call("Y");
  expectRefused(hand_->takeDubo(0, 2), "only during the deal");
}

TEST_F(HandMachineTest, DoublingNeedsTheCoinsThenTheLandlordLeads) {
  HandSetup setup = room1Setup();
  setup.seats[2].coins = 1999;  // one coin short of the 2000 a double needs
  begin(plainDeal(), setup);
  // Makes seat 1 landlord, so the lead checked at the end cannot be mistaken for a default of seat
  // 0.
  call("NYN");
  host_.sent.clear();
  expectRefused(hand_->chooseDouble(2, true), "holds 1999 coins, fewer than the 2000");
  // The refused double did not use up the seat's choice, so declining is still open to it.
  ASSERT_TRUE(hand_->chooseDouble(2, false).accepted());
  expectRefused(hand_->chooseDouble(2, false), "seat 2 has chosen already");
  // The seats choose in the order 2, 0, 1, which no rule of turns would allow.
  ASSERT_TRUE(hand_->chooseDouble(0, true).accepted());
  EXPECT_FALSE(hand_->isPending(0));
  EXPECT_TRUE(hand_->isPending(1));
  ASSERT_TRUE(hand_->chooseDouble(1, true).accepted());
  // The landlord is told to lead only after the third choice.
  EXPECT_EQ(host_.kinds(), (std::vector<std::string>{"all RDoubleResult", "all RDoubleResult",
                                                     "all RDoubleResult", "all RDizhuChupai"}));
  EXPECT_EQ(host_.sent[0].envelope.doubleresult().positionid(), 2);
  EXPECT_FALSE(host_.sent[0].envelope.doubleresult().doubled());
  EXPECT_TRUE(host_.sent[1].envelope.doubleresult().doubled());
  EXPECT_EQ(host_.sent[3].envelope.dizhuchupai().positionid(), 1);
  EXPECT_EQ(hand_->phase(), HandPhase::kPlaying);
  EXPECT_TRUE(hand_->isPending(1));
  EXPECT_FALSE(hand_->isPending(0));
}

TEST_F(HandMachineTest, IllegalPlaysAreRefusedWhateverTheClientClaims) {
  begin(springDeal());
  call("YNN");
  noDoubles();
  // The farmers' 3 is id 42: seat 0 holds id 3, the bottom ids 16 and 29.
  std::vector<int> tooMany(21, 3);
  struct Case {
    int seat;
    std::vector<int> cards;
    const char* reason;
  };
  // The 21 copies of id 3 break two rules at once, and the expected reason shows that the size is
  // checked before repeats. A landlord holds at most 20 cards.
  const Case cases[] = {
      {0, {}, "a play without cards"},
      {0, {42}, "card 42 is not in the hand"},
      {0, {3, 3}, "card 3 twice"},
      {0, {0}, "card id 0 does not exist"},
      {0, {55}, "card id 55 does not exist"},
      {0, cardsOf("35"), "the cards make no pattern"},
      {0, cardsOf("3456"), "the cards make no pattern"},  // four in a row is no straight
      {0, tooMany, "21 cards in one play"},
      {1, {handOf(1)[0]}, "it is seat 0's turn, not seat 1's"},
  };
  for (const Case& c : cases) expectRefused(hand_->play(c.seat, c.cards), c.reason);
  expectRefused(hand_->pass(0), "the seat leads and may not pass");
  expectRefused(hand_->pass(1), "it is seat 0's turn");

  // The straight needs id 3, which several refused plays named, so its success also shows that
  // they took nothing from the hand.
  ASSERT_TRUE(hand_->play(0, cardsOf("3456789TJQKA")).accepted());
  const auto& straight = host_.last(W::RCardActionResult).cardactionresult();
  EXPECT_EQ(straight.positionid(), 0);
  EXPECT_EQ(straight.tableid(), 8);  // 20 cards less 12: the client's card counter
  EXPECT_EQ(straight.cardactiontype(), protocol::RCardActionResult::CARD_CHU);
  // Set for a play that opens a trick, as this one does.
  EXPECT_TRUE(straight.isfirstcard());
  EXPECT_FALSE(straight.end());
  EXPECT_EQ(straight.cardtype(), 5);  // the server's code of a straight
  // A single does not answer a straight, however the client classified it.
  expectRefused(hand_->play(1, std::vector<int>{handOf(1)[0]}),
                "the play does not beat the last one");
}

TEST_F(HandMachineTest, TrickReturnsToItsWinnerAfterTwoPassesAndSpringDoublesTheScore) {
  begin(springDeal());
  call("YNN");
  noDoubles();
  host_.sent.clear();
  // Each play of seat 0 stands (the farmers pass twice), so seat 0 leads again every time.
  for (const char* ranks : {"3456789TJQKA", "2222", "wW"}) {
    ASSERT_TRUE(hand_->play(0, cardsOf(ranks)).accepted()) << ranks;
    ASSERT_TRUE(hand_->pass(1).accepted());
    ASSERT_TRUE(hand_->pass(2).accepted());
    EXPECT_TRUE(hand_->isPending(0));
  }
  const auto& pass = host_.last(W::RCardActionResult).cardactionresult();
  EXPECT_EQ(pass.cardactiontype(), protocol::RCardActionResult::CARD_PASS);
  // The last pass is seat 2's, and the count is that of the passing seat, which still holds all
  // its cards.
  EXPECT_EQ(pass.tableid(), 17);
  EXPECT_FALSE(pass.isfirstcard());
  EXPECT_FALSE(pass.has_cardchu());
  EXPECT_FALSE(pass.has_cardtype());
  // The ids are spelled out because cardsOf("33") would give 3 and 16, and id 3 has gone with the
  // straight.
  ASSERT_TRUE(hand_->play(0, std::vector<int>{16, 29}).accepted());  // the bottom's two 3s
  // The winning play is the last but one message, since the end of the hand follows it.
  const auto& last = host_.sent[host_.sent.size() - 2].envelope.cardactionresult();
  EXPECT_TRUE(last.end());
  EXPECT_TRUE(last.isfirstcard());
  EXPECT_EQ(last.tableid(), 0);
  EXPECT_EQ(last.cardtype(), 12);  // a pair

  EXPECT_EQ(hand_->phase(), HandPhase::kOver);
  const auto& end = host_.last(W::RCardEndResult).cardendresult();
  // 1 (bottom W, 3, 3) x 2 (bomb) x 2 (rocket) x 2 (spring): 50 x 8 = 400 from each farmer.
  EXPECT_TRUE(end.spring());
  // The rocket counts as a bomb here, next to the four twos.
  EXPECT_EQ(end.bomb(), 2);
  EXPECT_EQ(end.bet(), 8);
  EXPECT_EQ(end.dzpos(), 0);
  EXPECT_EQ(end.tableid(), 7);
  ASSERT_EQ(end.scoreend_size(), 3);
  using Win = protocol::RCardEndResult_RScoreEnd;
  // The landlord takes 2 x 400 and pays the ticket of 10, which makes 790; a farmer loses 400 and
  // the ticket, which makes -410.
  const std::array<int, 3> scores{790, -410, -410};
  const std::array<Win::RCardWinType, 3> types{Win::DIZHU_WIN, Win::NONGMIN_LOSE,
                                               Win::NONGMIN_LOSE};
  for (int seat = 0; seat < 3; ++seat) {
    const auto& score = end.scoreend(seat);
    EXPECT_EQ(score.positionid(), seat);
    EXPECT_EQ(score.score(), scores[static_cast<std::size_t>(seat)]);
    EXPECT_EQ(score.wintype(), types[static_cast<std::size_t>(seat)]);
    ASSERT_TRUE(score.has_totalscore());
    // These totals come from the host's answer to settleHand: 10790 for the landlord and 9590 for
    // each farmer.
    EXPECT_EQ(score.totalscore(), 10000 + scores[static_cast<std::size_t>(seat)]);
    EXPECT_EQ(end.leavecard(seat).positionid(), seat);
    EXPECT_EQ(end.leavecard(seat).cards_size(), seat == 0 ? 0 : 17);
  }
  ASSERT_EQ(host_.outcomes.size(), 1u);
  EXPECT_TRUE(host_.outcomes[0].landlordWon);
  EXPECT_EQ(host_.outcomes[0].won, (std::array<bool, 3>{true, false, false}));
}

TEST_F(HandMachineTest, FarmersOutplayingTheLandlordAfterItsFirstLeadIsASpringToo) {
  // Seat 1 holds the rocket, a straight 3..A and three twos; the landlord (seat 0) gets the
  // lowest cards left, and the bottom is the three highest left: J, Q, K of diamonds (x2).
  begin(makeDeal("", "wW3456789TJQKA222", "", ""));
  call("YNN");
  noDoubles();
  // Which single is led does not matter, because the rocket beats it. What counts is that the
  // landlord plays exactly once.
  ASSERT_TRUE(hand_->play(0, std::vector<int>{handOf(0)[0]}).accepted());
  ASSERT_TRUE(hand_->play(1, cardsOf("wW")).accepted());
  ASSERT_TRUE(hand_->pass(2).accepted());
  ASSERT_TRUE(hand_->pass(0).accepted());
  ASSERT_TRUE(hand_->play(1, cardsOf("3456789TJQKA")).accepted());
  ASSERT_TRUE(hand_->pass(2).accepted());
  ASSERT_TRUE(hand_->pass(0).accepted());
  // Seat 1's 17 cards are gone after 2 + 12 + 3, so the hand ends here and no passes follow.
  ASSERT_TRUE(hand_->play(1, cardsOf("222")).accepted());
  const auto& end = host_.last(W::RCardEndResult).cardendresult();
  // 2 (bottom straight) x 2 (rocket) x 2 (spring): 50 x 8 = 400 to each farmer.
  EXPECT_TRUE(end.spring());
  EXPECT_EQ(end.bet(), 8);
  // Two farmers at 400 each and the ticket make -810; a farmer keeps 400 - 10 = 390.
  EXPECT_EQ(end.scoreend(0).score(), -810);
  EXPECT_EQ(end.scoreend(1).score(), 390);
  EXPECT_EQ(end.scoreend(2).score(), 390);
  EXPECT_EQ(end.scoreend(0).wintype(), protocol::RCardEndResult_RScoreEnd::DIZHU_LOSE);
  EXPECT_EQ(end.scoreend(2).wintype(), protocol::RCardEndResult_RScoreEnd::NONGMIN_WIN);
  // 20 cards less the single lead: one play by the landlord still counts as a spring for the
  // farmers.
  EXPECT_EQ(end.leavecard(0).cards_size(), 19);
}

TEST_F(HandMachineTest, ReturningPlayerGetsTheCallingOrThePlayAsItStands) {
  begin(plainDeal());
  // Stops before seat 2 answers, so the returning player is the one the table waits for.
  call("YN");
  protocol::RReconnectResult calling;
  hand_->fillReconnect(2, calling);
  EXPECT_EQ(calling.reconnectresulttype(), protocol::RReconnectResult::TABLENOROB);
  EXPECT_EQ(calling.positionid(), 2);
  EXPECT_EQ(calling.tableid(), 7);
  EXPECT_EQ(calling.waitactionpositionid(), 2);
  EXPECT_EQ(calling.lastrobaction().positionid(), 1);
  EXPECT_FALSE(calling.lastrobaction().rob());
  // The two latest answers are reported newest first: seat 1's pass, then seat 0's call.
  EXPECT_EQ(calling.lastprevrobaction().positionid(), 0);
  EXPECT_TRUE(calling.lastprevrobaction().rob());
  EXPECT_TRUE(calling.has_hasjiaodizhu() && calling.hasjiaodizhu());
  EXPECT_EQ(calling.mycards().card_size(), 17);
  EXPECT_EQ(calling.othercardleave_size(), 2);
  // The bottom cards stay hidden as long as there is no landlord.
  EXPECT_FALSE(calling.has_dipai());

  protocol::RReconnectResult noCall;
  host_ = RecordingHost();
  begin(plainDeal());
  hand_->fillReconnect(0, noCall);
  EXPECT_FALSE(noCall.has_hasjiaodizhu());  // only a present field means somebody called
  EXPECT_FALSE(noCall.has_lastrobaction());

  call("NYN");
  // Leaves seats 1 and 2 undecided, so the state is read in the middle of the doubling. Seat 0's
  // yes is also what the later check of jiabei rests on.
  ASSERT_TRUE(hand_->chooseDouble(0, true).accepted());
  protocol::RReconnectResult doubling;
  hand_->fillReconnect(0, doubling);
  EXPECT_EQ(doubling.reconnectresulttype(), protocol::RReconnectResult::TABLEROBBED);
  EXPECT_FALSE(doubling.has_waitactionpositionid());  // nobody's turn until RDizhuChupai
  EXPECT_EQ(doubling.dzpositionid(), 1);

  ASSERT_TRUE(hand_->chooseDouble(1, false).accepted());
  ASSERT_TRUE(hand_->chooseDouble(2, false).accepted());
  const std::vector<int> lead{handOf(1)[16]};  // the landlord's lowest dealt card
  ASSERT_TRUE(hand_->play(1, lead).accepted());
  // One pass alone does not end the trick, so seat 0 is still to answer the landlord's card.
  ASSERT_TRUE(hand_->pass(2).accepted());
  protocol::RReconnectResult playing;
  hand_->fillReconnect(0, playing);
  EXPECT_EQ(playing.reconnectresulttype(), protocol::RReconnectResult::TABLEROBBED);
  EXPECT_EQ(playing.waitactionpositionid(), 0);
  EXPECT_EQ(playing.dzpositionid(), 1);
  EXPECT_EQ(playing.dipai().card_size(), 3);
  EXPECT_EQ(playing.dipaibet(), 3);
  EXPECT_TRUE(playing.jiabei());
  EXPECT_EQ(playing.dubo(), 1);
  EXPECT_EQ(playing.lastcardaction().positionid(), 2);
  EXPECT_FALSE(playing.lastcardaction().has_cards());  // a pass
  EXPECT_EQ(playing.lastprevcardaction().positionid(), 1);
  EXPECT_EQ(std::vector<int>(playing.lastprevcardaction().cards().card().begin(),
                             playing.lastprevcardaction().cards().card().end()),
            lead);
  for (const auto& leave : playing.othercardleave()) {
    // The landlord has 17 + 3 - 1 = 19 cards, while seat 2 has only passed and keeps 17.
    EXPECT_EQ(leave.cardleave(), leave.positionid() == 1 ? 19 : 17);
  }

  // Both others passed: the landlord's trick is won and it leads, seeing two passes last.
  ASSERT_TRUE(hand_->pass(0).accepted());
  protocol::RReconnectResult leading;
  hand_->fillReconnect(1, leading);
  EXPECT_EQ(leading.waitactionpositionid(), 1);
  EXPECT_EQ(leading.lastcardaction().positionid(), 0);
  EXPECT_FALSE(leading.lastcardaction().has_cards());
  EXPECT_EQ(leading.lastprevcardaction().positionid(), 2);
  EXPECT_FALSE(leading.lastprevcardaction().has_cards());
  // The returning player is the landlord this time, so its own hand shows the 19 cards.
  EXPECT_EQ(leading.mycards().card_size(), 19);
}

// Bots on every seat, hand after hand: each ends in a settlement that balances.
TEST(HandMachineBotsTest, BotsPlayEveryHandToASettlementAndTheSameSeedReplaysIt) {
  // Builds shuffler, host and hand anew on each call, so a seed alone decides the run. The checks
  // inside are EXPECTs because ASSERT cannot be used in a function that returns a value.
  const auto playHand = [](uint64_t seed) {
    devserver::Shuffler shuffler(seed, 1);
    RecordingHost host;
    host.coins = {10000, 10000, 10000};
    HandMachine hand(room1Setup(), shuffler, host);
    hand.start();
    int steps = 0;
    // The bound keeps a hand that never finishes, for instance one dealt again and again, from
    // hanging the test.
    while (hand.phase() != HandPhase::kOver && steps < 1000) {
      bool acted = false;
      // actFor stands on the left so that it runs for all three seats; with acted first, the ||
      // would skip the seats after the first one that moved.
      for (int seat = 0; seat < 3; ++seat) acted = hand.actFor(seat) || acted;
      EXPECT_TRUE(acted) << "seed " << seed << ": nobody could act";
      if (!acted) break;
      ++steps;
    }
    EXPECT_EQ(hand.phase(), HandPhase::kOver) << "seed " << seed;
    return host;
  };
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    const RecordingHost host = playHand(seed);
    ASSERT_EQ(host.outcomes.size(), 1u) << seed;
    const auto& scores = host.outcomes[0].scores;
    // What one side wins the other loses, so the stakes cancel out and the tickets alone remain.
    EXPECT_EQ(scores[0] + scores[1] + scores[2], -30) << seed;  // three tickets of 10
    const auto& end = host.last(W::RCardEndResult).cardendresult();
    int emptyHands = 0;
    // Each comparison adds 0 or 1; exactly one seat may have run out of cards, the one that ended
    // the hand.
    for (const auto& leave : end.leavecard()) emptyHands += leave.cards_size() == 0;
    EXPECT_EQ(emptyHands, 1) << seed;
    if (seed <= 3) {
      const RecordingHost again = playHand(seed);
      // Has to stop the test on a mismatch, because the loop below uses the same index for both
      // lists.
      ASSERT_EQ(again.sent.size(), host.sent.size());
      for (std::size_t i = 0; i < host.sent.size(); ++i) {
        // Comparing the serialized bytes covers all the fields of a message without naming them.
        EXPECT_EQ(again.sent[i].envelope.SerializeAsString(),
                  host.sent[i].envelope.SerializeAsString());
      }
    }
  }
}

}  // namespace
}  // namespace devserver_test
