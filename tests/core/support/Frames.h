// Test-side framing, written independently of the core's: a base-128 size prefix, then the
// envelope's bytes. Used to build the byte streams the receive tests, fuzz seeds and the
// benchmark feed to the core.
#pragma once

#include <cstdint>
#include <string>

namespace google::protobuf {
class MessageLite;
}

namespace testing_support {

/// Base-128 varint: seven bits per byte, least significant group first, high bit on all but the last.
std::string varint(std::uint32_t value);
/// One frame: varint(size) + the message's bytes (required fields not checked).
std::string frame(const google::protobuf::MessageLite& message);
/// One frame around raw envelope bytes.
std::string frameBytes(const std::string& envelope);

}  // namespace testing_support
