// The table workload: the messages of whole hands, in the order a table server sends them.
#include "tests/workloads/TableWorkload.h"

#include "tests/core/support/Frames.h"

namespace testing_support {
namespace {

using protocol::RMessageWrapper;

// Every value derives from the seat, which keeps the bytes repeatable. Seat 1 gets user id 100001,
// the same id and nickname that the chat messages in appendHand use for their sender.
void fillPlayer(protocol::RPlayerJoin* player, int seat) {
  player->set_positionid(seat);
  player->set_userid(100000 + seat);
  player->set_nickname(seat == 1 ? "东方不败" : "快乐的农民");
  player->set_score(123456 + seat * 1000);
  player->set_sex(seat % 2);
  player->set_wincount(310 + seat);
  player->set_runcount(2);
  player->set_totalcount(620 + seat);
}

// Card ids wrap within 1..54: first 53 with count 3 gives 54, 1, 2.
void addCards(protocol::RCards* cards, int first, int count) {
  for (int i = 0; i < count; ++i) cards->add_card((first + i) % 54 + 1);
}

// Appends the 45 envelopes of one hand, varied only by its index. One envelope is reused
// throughout: push_back stores a copy, and Clear must precede the next message or the previous
// payload would stay set beside the new one.
void appendHand(int hand, std::vector<RMessageWrapper>* out) {
  RMessageWrapper e;
  protocol::REnterResult* enter = e.mutable_enterresult();
  enter->set_enterresulttype(protocol::REnterResult_REnterResultType_ROOMOK);
  enter->set_tableid(17);
  enter->set_positionid(0);
  enter->set_userid(100000);
  fillPlayer(enter->mutable_otherplayer()->add_player(), 1);
  enter->set_dubo(1);
  e.set_messagetype(protocol::RMessageWrapper_RMessageType_REnterResult);
  out->push_back(e);

  e.Clear();
  // Seat 1 was already listed in the enter result, so seat 2 arrives as a separate join and
  // completes the table.
  fillPlayer(e.mutable_playjoin(), 2);
  e.set_messagetype(protocol::RMessageWrapper_RMessageType_RPlayerJoin);
  out->push_back(e);

  e.Clear();
  protocol::RBeginCardResult* deal = e.mutable_begincardresult();
  deal->set_userid(100000);
  deal->set_tableid(17);
  deal->set_positionid(0);
  // Steps of 3 over 17 cards span 48, less than 54, so the ids stay distinct after wrapping. Hand
  // 0 gets 1, 4, 7 up to 49.
  for (int i = 0; i < 17; ++i) deal->add_cards((hand * 7 + i * 3) % 54 + 1);
  e.set_messagetype(protocol::RMessageWrapper_RMessageType_RBeginCardResult);
  out->push_back(e);

  for (int seat = 0; seat < 3; ++seat) {
    e.Clear();
    protocol::RRobActionResult* rob = e.mutable_robactionresult();
    rob->set_positionid(seat);
    rob->set_tableid(17);
    // Seats 0 and 2 call and seat 1 declines; the last answer closes the calling.
    rob->set_rob(seat != 1);
    rob->set_isend(seat == 2);
    rob->set_nextpositionid((seat + 1) % 3);
    e.set_messagetype(protocol::RMessageWrapper_RMessageType_RRobActionResult);
    out->push_back(e);
  }

  e.Clear();
  protocol::RRobEndResult* end = e.mutable_robendresult();
  end->set_tableid(17);
  end->set_robendtype(protocol::RRobEndResult_RRobEndType_ROB_OK);
  // The landlord's seat rotates with the hand index. The first-play message, the first turn and
  // the settlement use the same hand % 3 and must change together with it.
  end->set_robpositionid(hand % 3);
  addCards(end->mutable_dipai(), hand, 3);
  end->set_bet(60);
  end->set_dipaibet(2);
  e.set_messagetype(protocol::RMessageWrapper_RMessageType_RRobEndResult);
  out->push_back(e);

  for (int seat = 0; seat < 3; ++seat) {
    e.Clear();
    e.mutable_doubleresult()->set_positionid(seat);
    e.mutable_doubleresult()->set_doubled(seat == 0);
    e.set_messagetype(protocol::RMessageWrapper_RMessageType_RDoubleResult);
    out->push_back(e);
  }

  e.Clear();
  e.mutable_dizhuchupai()->set_positionid(hand % 3);
  e.set_messagetype(protocol::RMessageWrapper_RMessageType_RDizhuChupai);
  out->push_back(e);

  // Turn 0 belongs to the landlord, and the seats then follow in order. Every fourth turn is a
  // pass, from turn 3 to turn 27: 7 passes and 23 plays.
  for (int turn = 0; turn < 30; ++turn) {
    e.Clear();
    protocol::RCardActionResult* play = e.mutable_cardactionresult();
    const bool pass = turn % 4 == 3;
    play->set_positionid((hand + turn) % 3);
    // Falls by one every two turns, from 20 at turn 0 to 6 at turn 29.
    play->set_tableid(20 - turn / 2);
    play->set_cardactiontype(pass ? protocol::RCardActionResult_RCardActionType_CARD_PASS
                                  : protocol::RCardActionResult_RCardActionType_CARD_CHU);
    play->set_end(turn == 29);
    play->set_isfirstcard(turn % 5 == 0);
    if (!pass) {
      // A pass carries neither cards nor a card type. Turn 4 plays five cards, 9 to 13, with type
      // 5.
      addCards(play->mutable_cardchu(), turn * 2, 1 + turn % 6);
      play->set_cardtype(1 + turn % 6);
    }
    e.set_messagetype(protocol::RMessageWrapper_RMessageType_RCardActionResult);
    out->push_back(e);

    // Chat follows turns 4, 14 and 24, with content indexes 5, 3 and 1. Reusing the envelope here
    // is fine because the play has already been copied out.
    if (turn % 10 == 4) {
      e.Clear();
      protocol::RGameMessage* chat = e.mutable_gamemessage();
      chat->set_userid(100001);
      chat->set_content("");
      chat->set_contentidx(1 + turn % 12);
      chat->set_gender(1);
      chat->set_sender("东方不败");
      e.set_messagetype(protocol::RMessageWrapper_RMessageType_RGameMessage);
      out->push_back(e);
    }
  }

  e.Clear();
  protocol::RCardEndResult* settle = e.mutable_cardendresult();
  settle->set_tableid(17);
  for (int seat = 0; seat < 3; ++seat) {
    protocol::RCardEndResult_RLeaveCard* left = settle->add_leavecard();
    left->set_positionid(seat);
    // Seat 0 has no cards left, seat 1 has three (12 to 14) and seat 2 has six (23 to 28).
    for (int i = 0; i < seat * 3; ++i) left->add_cards((seat * 11 + i) % 54 + 1);
  }
  settle->set_spring(false);
  settle->set_bomb(1);
  settle->set_bet(120);
  for (int seat = 0; seat < 3; ++seat) {
    protocol::RCardEndResult_RScoreEnd* score = settle->add_scoreend();
    score->set_positionid(seat);
    // The landlord wins each hand, and the scores sum to zero: 2400 - 1200 - 1200.
    score->set_score(seat == hand % 3 ? 2400 : -1200);
    score->set_wintype(seat == hand % 3
                           ? protocol::RCardEndResult_RScoreEnd_RCardWinType_DIZHU_WIN
                           : protocol::RCardEndResult_RScoreEnd_RCardWinType_NONGMIN_LOSE);
    // Reads back the score set above, so it has to come after it: 125856 for the winner, 122256
    // for a loser.
    score->set_totalscore(123456 + score->score());
  }
  settle->set_dzpos(hand % 3);
  e.set_messagetype(protocol::RMessageWrapper_RMessageType_RCardEndResult);
  out->push_back(e);
}

}  // namespace

// A count of zero or less yields an empty workload.
TableWorkload makeTableWorkload(int hands) {
  TableWorkload workload;
  for (int hand = 0; hand < hands; ++hand) appendHand(hand, &workload.envelopes);
  for (const RMessageWrapper& envelope : workload.envelopes) {
    workload.frames.push_back(frame(envelope));
    // Appending the frame just stored keeps the stream equal to the frames joined in envelope
    // order.
    workload.stream += workload.frames.back();
  }
  return workload;
}

}  // namespace testing_support
