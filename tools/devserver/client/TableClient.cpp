// The table requests over FramedClient.
#include "devserver/client/TableClient.h"

#include <chrono>

namespace devserver {

using W = protocol::RMessageWrapper;

// Builds the table's request envelopes and waits for particular replies among the other messages
// the table sends. The builders are static and send nothing: the caller passes their result to the
// client's send. Unlike the lobby's version, receiveKind here reads past envelopes of other kinds
// until the wanted one comes, the connection fails or its single deadline passes.
std::optional<W> TableClient::receiveKind(W::RMessageType kind, Milliseconds timeout,
                                          std::vector<W>* skipped) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Each receive gets only the time still left, so a steady stream of other messages cannot
    // extend the wait.
    const auto left =
        std::chrono::duration_cast<Milliseconds>(deadline - std::chrono::steady_clock::now());
    // Checked before the queue is looked at, so a timeout of 0 returns nullopt even when a frame
    // is waiting.
    if (left.count() <= 0) return std::nullopt;
    std::optional<W> envelope = receiveTable(left);
    if (!envelope) return std::nullopt;
    if (envelope->messagetype() == kind) return envelope;
    // Collected in order of arrival, so a caller can still examine what came before the wanted
    // message; with a null pointer they are dropped.
    if (skipped) skipped->push_back(std::move(*envelope));
  }
}

W TableClient::enterRequest(int64_t userId, int dubo, int roomId) {
  W envelope;
  envelope.set_messagetype(W::REnterRequest);
  envelope.mutable_enterrequest()->set_userid(userId);
  envelope.mutable_enterrequest()->set_dubo(dubo);
  // The room id travels in the field named peerid.
  envelope.mutable_enterrequest()->set_peerid(roomId);
  return envelope;
}

W TableClient::robRequest(int seat, int tableId, bool rob) {
  W envelope;
  envelope.set_messagetype(W::RRobRequest);
  envelope.mutable_robrequest()->set_positionid(seat);
  envelope.mutable_robrequest()->set_tableid(tableId);
  envelope.mutable_robrequest()->set_rob(rob);
  return envelope;
}

W TableClient::duboRequest(int seat, int tableId, int dubo) {
  W envelope;
  envelope.set_messagetype(W::RDubo);
  envelope.mutable_duborequest()->set_tableid(tableId);
  envelope.mutable_duborequest()->set_positionid(seat);
  envelope.mutable_duborequest()->set_dubo(dubo);
  return envelope;
}

W TableClient::doubleRequest(int seat, int tableId, bool doubled) {
  W envelope;
  envelope.set_messagetype(W::RDouble);
  envelope.mutable_doublerequest()->set_tableid(tableId);
  envelope.mutable_doublerequest()->set_positionid(seat);
  envelope.mutable_doublerequest()->set_doubled(doubled);
  return envelope;
}

// Playing and passing share the message type RCardRequest, and the cardrequesttype inside tells
// them apart.
W TableClient::playRequest(int seat, int tableId, const std::vector<int>& cards) {
  W envelope;
  envelope.set_messagetype(W::RCardRequest);
  protocol::RCardRequest& request = *envelope.mutable_cardrequest();
  request.set_positionid(seat);
  request.set_tableid(tableId);
  request.set_cardrequesttype(protocol::RCardRequest::CARD_CHU);
  // Cards are added in the caller's order and not checked. With an empty list the cardchu part is
  // never created.
  for (const int card : cards) request.mutable_cardchu()->add_card(card);
  return envelope;
}

W TableClient::passRequest(int seat, int tableId) {
  W envelope;
  envelope.set_messagetype(W::RCardRequest);
  protocol::RCardRequest& request = *envelope.mutable_cardrequest();
  request.set_positionid(seat);
  request.set_tableid(tableId);
  // A pass carries the seat and table but no cards.
  request.set_cardrequesttype(protocol::RCardRequest::CARD_PASS);
  return envelope;
}

// Names no user, seat or table, unlike the other requests here.
W TableClient::robotRequest(bool enter) {
  W envelope;
  envelope.set_messagetype(W::RRobotRequest);
  envelope.mutable_robotrequest()->set_enter(enter);
  return envelope;
}

W TableClient::changeTableRequest(int64_t userId) {
  W envelope;
  envelope.set_messagetype(W::RChangeTable);
  envelope.mutable_changetable()->set_userid(userId);
  // The stake field dubo is fixed at 1 here, whereas enterRequest takes it from the caller.
  envelope.mutable_changetable()->set_dubo(1);
  return envelope;
}

W TableClient::chatMessage(int64_t userId, int contentIdx, int gender, const std::string& sender) {
  W envelope;
  envelope.set_messagetype(W::RGameMessage);
  protocol::RGameMessage& message = *envelope.mutable_gamemessage();
  message.set_userid(userId);
  // The text is sent empty, leaving contentIdx to say which message is meant.
  message.set_content("");
  message.set_contentidx(contentIdx);
  message.set_gender(gender);
  message.set_sender(sender);
  return envelope;
}

}  // namespace devserver
