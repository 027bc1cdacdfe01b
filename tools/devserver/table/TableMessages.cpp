// Filling the envelopes.
#include "devserver/table/TableMessages.h"

#include "devserver/table/TablePlayer.h"

namespace devserver {

namespace {

using W = protocol::RMessageWrapper;

// Appends the ids in span order without clearing `out` first. The callers hand over a list from an
// envelope they have just built, so it ends up holding the span and nothing else; an empty span
// leaves it empty.
void addCards(CardSpan cards, google::protobuf::RepeatedField<int32_t>& out) {
  // Reserve takes the total capacity wanted, not the number to add. The two are equal here because
  // the list starts empty.
  out.Reserve(cards.size());
  for (const int id : cards) out.Add(id);
}

// Shared by the join message and the lists of seated players, so a player looks the same to
// clients whichever way they learn of it. The values are copied into the message, so
// `seated.player` has to stay valid only during the call, but it is dereferenced unchecked.
void fillPlayer(const SeatedPlayer& seated, protocol::RPlayerJoin& out) {
  const TablePlayer& p = *seated.player;
  out.set_positionid(seated.seat);
  out.set_userid(p.userId);
  out.set_nickname(p.nickname);
  out.set_score(p.coins);
  out.set_sex(p.sex);
  out.set_wincount(p.winCount);
  out.set_runcount(p.runCount);
  out.set_totalcount(p.totalCount);
}

}  // namespace

// An envelope names its kind in one field and carries the payload in another, and setting one does
// not set the other. Each builder therefore sets both, and they have to agree. makeEnterOk starts
// from this one too, passing ROOMOK.
TableEnvelope makeEnterRefusal(protocol::REnterResult::REnterResultType type) {
  W envelope;
  envelope.set_messagetype(W::REnterResult);
  envelope.mutable_enterresult()->set_enterresulttype(type);
  return envelope;
}

TableEnvelope makeEnterOk(int tableId, int seat, int64_t userId, int dubo,
                          const std::vector<SeatedPlayer>& others) {
  W envelope = makeEnterRefusal(protocol::REnterResult::ROOMOK);
  // The reference points into `envelope`, so what is set through it is part of the message
  // returned.
  protocol::REnterResult& result = *envelope.mutable_enterresult();
  result.set_tableid(tableId);
  result.set_positionid(seat);
  result.set_userid(userId);
  result.set_dubo(dubo);
  // The list's submessage is created even when `others` is empty, so the first player at a table
  // gets a list with no players, not a missing one.
  fillOtherPlayers(others, *result.mutable_otherplayer());
  return envelope;
}

void fillOtherPlayers(const std::vector<SeatedPlayer>& others, protocol::ROtherPlayer& out) {
  // One entry is appended for each seated player, in the order of the vector; entries already in
  // `out` stay.
  for (const SeatedPlayer& seated : others) fillPlayer(seated, *out.add_player());
}

TableEnvelope makePlayerJoin(const SeatedPlayer& seated) {
  W envelope;
  envelope.set_messagetype(W::RPlayerJoin);
  fillPlayer(seated, *envelope.mutable_playjoin());
  return envelope;
}

TableEnvelope makePlayerLeave(int seat, int64_t userId, int tableId) {
  W envelope;
  envelope.set_messagetype(W::RPlayerLeave);
  protocol::RPlayerLeave& leave = *envelope.mutable_playleave();
  leave.set_positionid(seat);
  leave.set_userid(userId);
  leave.set_tableid(tableId);
  return envelope;
}

TableEnvelope makeBeginCard(int64_t userId, int tableId, int seat, CardSpan cards) {
  W envelope;
  envelope.set_messagetype(W::RBeginCardResult);
  protocol::RBeginCardResult& deal = *envelope.mutable_begincardresult();
  deal.set_userid(userId);
  deal.set_tableid(tableId);
  deal.set_positionid(seat);
  addCards(cards, *deal.mutable_cards());
  return envelope;
}

TableEnvelope makeRobAction(int seat, int tableId, bool rob, bool isEnd,
                            std::optional<int> nextSeat) {
  W envelope;
  envelope.set_messagetype(W::RRobActionResult);
  protocol::RRobActionResult& action = *envelope.mutable_robactionresult();
  action.set_positionid(seat);
  action.set_tableid(tableId);
  action.set_rob(rob);
  action.set_isend(isEnd);
  // Without a next seat the field stays unset. A filler such as 0 would not do, because 0 is a
  // valid seat number.
  if (nextSeat) action.set_nextpositionid(*nextSeat);
  return envelope;
}

TableEnvelope makeRobFailed(int tableId) {
  W envelope;
  // The same kind as makeRobFixed sends; only the end type tells the two apart. Landlord, bottom
  // cards and multipliers stay unset here.
  envelope.set_messagetype(W::RRobEndResult);
  protocol::RRobEndResult& end = *envelope.mutable_robendresult();
  end.set_tableid(tableId);
  end.set_robendtype(protocol::RRobEndResult::ROB_FAIL);
  return envelope;
}

TableEnvelope makeRobFixed(int tableId, int landlord, CardSpan bottom, int bet, int bottomBet,
                           std::optional<int> laizi) {
  W envelope;
  envelope.set_messagetype(W::RRobEndResult);
  protocol::RRobEndResult& end = *envelope.mutable_robendresult();
  end.set_tableid(tableId);
  end.set_robendtype(protocol::RRobEndResult::ROB_OK);
  end.set_robpositionid(landlord);
  addCards(bottom, *end.mutable_dipai()->mutable_card());
  end.set_bet(bet);
  end.set_dipaibet(bottomBet);
  if (laizi) end.set_laizi(*laizi);
  return envelope;
}

TableEnvelope makeTypeSelect(int seat, int tableId, const std::vector<WildcardReading>& readings) {
  W envelope;
  envelope.set_messagetype(W::RCardTypeSelect);
  protocol::RCardTypeSelect& select = *envelope.mutable_cardtypeselect();
  select.set_positionid(seat);
  select.set_tableid(tableId);
  for (const WildcardReading& reading : readings) {
    // Each reading gets its own entry, even one without cards, so an entry's index equals the
    // index of its reading in `readings`.
    protocol::RCards& cards = *select.add_cardchu();
    // The two lists are interleaved: counted {7, 8} with own {7, 30} becomes 7, 7, 8, 30. The loop
    // ends with the shorter list, so that a half pair is never written; three counted ids with two
    // own ones give four numbers.
    for (std::size_t i = 0; i < reading.counted.size() && i < reading.own.size(); ++i) {
      cards.add_card(reading.counted[i]);
      cards.add_card(reading.own[i]);
    }
  }
  return envelope;
}

TableEnvelope makeDuboResult(int dubo) {
  W envelope;
  envelope.set_messagetype(W::RDuboResult);
  envelope.mutable_duboresult()->set_dubo(dubo);
  return envelope;
}

TableEnvelope makeDoubleResult(int seat, bool doubled) {
  W envelope;
  envelope.set_messagetype(W::RDoubleResult);
  envelope.mutable_doubleresult()->set_positionid(seat);
  // The second mutable call returns the submessage the first one created, so the seat set above is
  // kept.
  envelope.mutable_doubleresult()->set_doubled(doubled);
  return envelope;
}

TableEnvelope makeDizhuChupai(int landlord) {
  W envelope;
  envelope.set_messagetype(W::RDizhuChupai);
  envelope.mutable_dizhuchupai()->set_positionid(landlord);
  return envelope;
}

TableEnvelope makeCardAction(int seat, int cardsLeft, bool pass, bool end, bool leads,
                             CardSpan cards, int serverCardType) {
  W envelope;
  envelope.set_messagetype(W::RCardActionResult);
  protocol::RCardActionResult& action = *envelope.mutable_cardactionresult();
  action.set_positionid(seat);
  action.set_tableid(cardsLeft);
  action.set_cardactiontype(pass ? protocol::RCardActionResult::CARD_PASS
                                 : protocol::RCardActionResult::CARD_CHU);
  action.set_end(end);
  action.set_isfirstcard(leads);
  // For a pass, `cards` and `serverCardType` are ignored whatever the caller gives, and both
  // fields stay unset.
  if (!pass) {
    addCards(cards, *action.mutable_cardchu()->mutable_card());
    action.set_cardtype(serverCardType);
  }
  return envelope;
}

TableEnvelope makeRobotNotify(int64_t userId) {
  W envelope;
  envelope.set_messagetype(W::RRobotNotify);
  envelope.mutable_robotnotify()->set_userid(userId);
  return envelope;
}

TableEnvelope makePlayerAuto(int seat, int64_t userId, int tableId, bool entered) {
  W envelope;
  // `entered` picks the kind here and the payload below; both choices must follow the same flag,
  // or the kind would name a payload that is not there.
  envelope.set_messagetype(entered ? W::RPlayerAuto : W::RPlayerLeaveAuto);
  // Both kinds carry the same three fields.
  const auto fill = [&](auto& state) {
    // The two payloads are different types with the same setters, so the lambda takes its argument
    // as `auto&`.
    state.set_positionid(seat);
    state.set_userid(userId);
    state.set_tableid(tableId);
  };
  if (entered) {
    fill(*envelope.mutable_playauto());
  } else {
    fill(*envelope.mutable_playerleaveauto());
  }
  return envelope;
}

TableEnvelope makeGameMessage(const TablePlayer& sender, int contentIdx) {
  W envelope;
  envelope.set_messagetype(W::RGameMessage);
  protocol::RGameMessage& message = *envelope.mutable_gamemessage();
  message.set_userid(sender.userId);
  message.set_content("");
  message.set_contentidx(contentIdx);
  message.set_gender(sender.sex);
  message.set_sender(sender.nickname);
  return envelope;
}

}  // namespace devserver
