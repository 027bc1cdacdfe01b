// A blocking table client: the requests the real client sends to a table port, built as it
// builds them, and the envelopes the table server answers. For tests, benchmarks and tools.
#pragma once

#include "devserver/client/FramedClient.h"

#include "RoomMessage.pb.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace devserver {

class TableClient : public FramedClient {
 public:
  using Envelope = protocol::RMessageWrapper;

  /// Sends one table envelope.
  bool sendTable(const Envelope& envelope) { return send(envelope); }
  /// The next table envelope; nullopt on timeout, close, or a frame that does not parse.
  [[nodiscard]] std::optional<Envelope> receiveTable(Milliseconds timeout = kDefaultTimeout) {
    return receive<Envelope>(timeout);
  }
  /// The next envelope of `kind`, skipping (and appending to `skipped`, when given) others;
  /// nullopt when none comes in time.
  [[nodiscard]] std::optional<Envelope> receiveKind(Envelope::RMessageType kind,
                                                    Milliseconds timeout = kDefaultTimeout,
                                                    std::vector<Envelope>* skipped = nullptr);

  /// REnterRequest: `dubo` 1 for Start, 5 for Start with open cards; `roomId` as peerid.
  [[nodiscard]] static Envelope enterRequest(int64_t userId, int dubo, int roomId);
  /// RRobRequest: call or rob (`rob`), or pass.
  [[nodiscard]] static Envelope robRequest(int seat, int tableId, bool rob);
  /// RDubo: the open-hand multiplier taken during the deal (4, 3 or 2).
  [[nodiscard]] static Envelope duboRequest(int seat, int tableId, int dubo);
  /// RDouble.
  [[nodiscard]] static Envelope doubleRequest(int seat, int tableId, bool doubled);
  /// RCardRequest CARD_CHU with `cards`.
  [[nodiscard]] static Envelope playRequest(int seat, int tableId, const std::vector<int>& cards);
  /// RCardRequest CARD_PASS, without cards.
  [[nodiscard]] static Envelope passRequest(int seat, int tableId);
  /// RRobotRequest: auto-play on (`enter`) or off.
  [[nodiscard]] static Envelope robotRequest(bool enter);
  /// RChangeTable (dubo 1).
  [[nodiscard]] static Envelope changeTableRequest(int64_t userId);
  /// RGameMessage with an empty text.
  [[nodiscard]] static Envelope chatMessage(int64_t userId, int contentIdx, int gender,
                                            const std::string& sender);
};

}  // namespace devserver
