// Accepting table clients.
#include "devserver/table/TableServer.h"

#include "devserver/ServerLog.h"
#include "devserver/table/TableSession.h"

namespace devserver {

TableServer::TableServer(boost::asio::io_context& io, ServerLog& log, std::size_t maxFrameBytes)
    : log_(log), maxFrameBytes_(maxFrameBytes), listener_(io, "table", log) {}

void TableServer::start() {
  listener_.start([this](boost::asio::ip::tcp::socket socket) {
    const uint64_t number = clients_.nextNumber();
    clients_.admit(number,
                   std::make_shared<TableSession>(std::move(socket), number, maxFrameBytes_, log_,
                                                  [this, number] { clients_.remove(number); }),
                   log_);
  });
}

void TableServer::stop() {
  listener_.stop();
  clients_.closeAll("server stopping");
}

int TableServer::seatedPlayers(int /*roomId*/) const {
  return 0;
}

}  // namespace devserver
