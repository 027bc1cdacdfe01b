// Parsing table envelopes and refusing them.
#include "devserver/table/TableSession.h"

#include "devserver/ServerLog.h"

#include "RoomMessage.pb.h"

#include <climits>

namespace devserver {

TableSession::TableSession(boost::asio::ip::tcp::socket socket, uint64_t number,
                           std::size_t maxFrameBytes, ServerLog& log, std::function<void()> onGone)
    : FramedConnection(std::move(socket), "table#" + std::to_string(number), maxFrameBytes),
      log_(log),
      onGone_(std::move(onGone)) {}

void TableSession::onFrame(const unsigned char* envelope, std::size_t size) {
  protocol::RMessageWrapper message;
  if (size > static_cast<std::size_t>(INT_MAX) ||
      !message.ParseFromArray(envelope, static_cast<int>(size))) {
    close("a frame of " + std::to_string(size) + " bytes that is not a table envelope");
    return;
  }
  const auto kind = message.messagetype();
  log_.write(label() + ": refused " + protocol::RMessageWrapper_RMessageType_Name(kind) +
             " (kind " + std::to_string(static_cast<int>(kind)) + "): tables are not served yet");
  if (kind == protocol::RMessageWrapper::REnterRequest) {
    protocol::RMessageWrapper answer;
    answer.set_messagetype(protocol::RMessageWrapper::REnterResult);
    answer.mutable_enterresult()->set_enterresulttype(protocol::REnterResult::ROOMERROR);
    send(answer);
  }
}

void TableSession::onClosed(const std::string& reason) {
  log_.write(label() + ": closed: " + reason);
  if (onGone_) onGone_();
}

}  // namespace devserver
