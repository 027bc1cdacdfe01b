// A realistic stream of table-server frames: whole hands from seating to settlement, as the
// receive tests and the reassembly benchmark both use them.
#pragma once

#include <string>
#include <vector>

#include "RoomMessage.pb.h"

namespace testing_support {

struct TableWorkload {
  std::vector<protocol::RMessageWrapper> envelopes;  // in stream order
  std::vector<std::string> frames;                   // one frame per envelope
  std::string stream;                                // the frames back to back
};

/// `hands` hands of play: seating, deal, calling, doubling, about thirty plays with chat, and
/// the settlement. Deterministic: the same count gives the same bytes.
TableWorkload makeTableWorkload(int hands);

}  // namespace testing_support
