// Parsing, the payload check and handing envelopes to the room.
#include "devserver/table/TableSession.h"

#include "devserver/ServerLog.h"
#include "devserver/table/TableRoom.h"

#include "RoomMessage.pb.h"

namespace devserver {

namespace {

// Every kind's payload field is numbered kind + 1.
bool hasPayload(const protocol::RMessageWrapper& envelope) {
  // A kind numbered 3 is looked up as field 4. A kind without such a field gives null and counts
  // as having no payload.
  const auto* field = envelope.GetDescriptor()->FindFieldByNumber(envelope.messagetype() + 1);
  return field != nullptr && envelope.GetReflection()->HasField(envelope, field);
}

}  // namespace

TableSession::TableSession(boost::asio::ip::tcp::socket socket, uint64_t number, TableRoom& room,
                           std::size_t maxFrameBytes, ServerLog& log, std::function<void()> onGone)
    : FramedConnection(std::move(socket), "table#" + std::to_string(number), maxFrameBytes, log,
                       // Runs inside close(), on this live session: its seat is let go first.
                       [this, onGone = std::move(onGone)] {
                         // The room finds the seat through this session's table and seat, so they
                         // must still be set. `onGone` comes second because it removes the session
                         // from the server's set.
                         room_.onSessionClosed(*this);
                         if (onGone) onGone();
                       }),
      room_(room) {}

void TableSession::attach(int64_t userId, std::weak_ptr<Table> table, int seat) {
  userId_ = userId;
  // Held weakly because tables hold their sessions by shared pointer; two strong references would
  // keep both alive for good.
  table_ = std::move(table);
  seat_ = seat;
}

std::shared_ptr<TableSession> TableSession::shared() {
  // Works only while a shared pointer owns the session, so it cannot be called from the
  // constructor.
  return std::static_pointer_cast<TableSession>(shared_from_this());
}

void TableSession::detach() {
  // With user 0 again, the connection may enter as a different user.
  userId_ = 0;
  table_.reset();
  seat_ = -1;
}

void TableSession::onFrame(const unsigned char* envelope, std::size_t size) {
  protocol::RMessageWrapper message;
  if (!parseOrClose(message, envelope, size, "a table envelope")) return;
  // Without this check the room would read an empty payload as a request with default values, such
  // as user 0. The connection stays open.
  if (!hasPayload(message)) {
    const auto kind = message.messagetype();
    log().write(label() + ": refused " + protocol::RMessageWrapper_RMessageType_Name(kind) +
                " (kind " + std::to_string(static_cast<int>(kind)) +
                "): the envelope carries no payload of its kind");
    return;
  }
  room_.handle(*this, message);
}

}  // namespace devserver
