// One client of the table server, on the port of one room: parses each frame as a table
// envelope and hands it to its room; a frame that does not parse closes this client only. Once
// seated it remembers its user, table and seat. Network thread only.
#pragma once

#include "devserver/net/FramedConnection.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace devserver {

class Table;
class TableRoom;

class TableSession : public FramedConnection {
 public:
  /// `onGone` runs once, when the connection has closed, after the room has let its seat go.
  TableSession(boost::asio::ip::tcp::socket socket, uint64_t number, TableRoom& room,
               std::size_t maxFrameBytes, ServerLog& log, std::function<void()> onGone);

  /// Seated: as `userId` at `seat` of `table`.
  void attach(int64_t userId, std::weak_ptr<Table> table, int seat);
  /// No longer seated (the table let it go, or another connection took the seat).
  void detach();

  /// The seated user, 0 before a seat (and after detach).
  [[nodiscard]] int64_t userId() const { return userId_; }
  /// The table, null when not seated or the table has closed.
  [[nodiscard]] std::shared_ptr<Table> table() const { return table_.lock(); }
  [[nodiscard]] int seat() const { return seat_; }
  /// This session as the tables hold it.
  [[nodiscard]] std::shared_ptr<TableSession> shared();

 protected:
  void onFrame(const unsigned char* envelope, std::size_t size) override;

 private:
  TableRoom& room_;
  int64_t userId_ = 0;
  std::weak_ptr<Table> table_;
  int seat_ = -1;
};

}  // namespace devserver
