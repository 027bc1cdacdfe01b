// Writes one frame of the wire: a varint32 size prefix, then the serialised envelope. Shared by
// the client's connections and by the local servers, so both sides frame the same way.
#pragma once

#include <cstddef>
#include <vector>

namespace google::protobuf {
class MessageLite;
}

namespace protocol {

/// Prefix bytes for `value` taken as unsigned: 1 below 2^7, 2 below 2^14, 3 below 2^21,
/// 4 below 2^28, else 5.
[[nodiscard]] int computeRawVarint32Size(int value);

/// One frame (varint32 size, then the envelope) in one allocation of exactly its size. Writes
/// without checking required fields: a message with an unset required field is still written.
/// Returns an empty buffer for an envelope too large to frame (over INT_MAX bytes).
[[nodiscard]] std::vector<unsigned char> buildFrame(const google::protobuf::MessageLite& envelope);

}  // namespace protocol
