// Parsing table envelopes and refusing them.
#include "devserver/table/TableSession.h"

#include "devserver/ServerLog.h"

#include "RoomMessage.pb.h"

namespace devserver {

TableSession::TableSession(boost::asio::ip::tcp::socket socket, uint64_t number,
                           std::size_t maxFrameBytes, ServerLog& log, std::function<void()> onGone)
    : FramedConnection(std::move(socket), "table#" + std::to_string(number), maxFrameBytes, log,
                       std::move(onGone)) {}

void TableSession::onFrame(const unsigned char* envelope, std::size_t size) {
  protocol::RMessageWrapper message;
  if (!parseOrClose(message, envelope, size, "a table envelope")) return;
  const auto kind = message.messagetype();
  log().write(label() + ": refused " + protocol::RMessageWrapper_RMessageType_Name(kind) +
              " (kind " + std::to_string(static_cast<int>(kind)) + "): tables are not served yet");
  if (kind == protocol::RMessageWrapper::REnterRequest) {
    protocol::RMessageWrapper answer;
    answer.set_messagetype(protocol::RMessageWrapper::REnterResult);
    answer.mutable_enterresult()->set_enterresulttype(protocol::REnterResult::ROOMERROR);
    send(answer);
  }
}

}  // namespace devserver
