// One client of the table server: parses each frame as a table envelope; a frame that does not
// parse closes this client only. Until tables are served, every request is refused.
#pragma once

#include "devserver/net/FramedConnection.h"

#include <functional>

namespace devserver {

class TableSession : public FramedConnection {
 public:
  /// `onGone` runs once, when the connection has closed.
  TableSession(boost::asio::ip::tcp::socket socket, uint64_t number, std::size_t maxFrameBytes,
               ServerLog& log, std::function<void()> onGone);

 protected:
  void onFrame(const unsigned char* envelope, std::size_t size) override;
};

}  // namespace devserver
