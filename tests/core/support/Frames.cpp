// Test-side framing.
#include "tests/core/support/Frames.h"

#include <google/protobuf/message_lite.h>

namespace testing_support {

std::string varint(std::uint32_t value) {
  std::string out;
  // 300 gives 0xAC (300 & 0x7F = 0x2C, plus the high bit), then 300 >> 7 = 2, so AC 02. Zero skips
  // the loop and still writes one byte.
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
  return out;
}

std::string frameBytes(const std::string& envelope) {
  return varint(static_cast<std::uint32_t>(envelope.size())) + envelope;
}

std::string frame(const google::protobuf::MessageLite& message) {
  return frameBytes(message.SerializePartialAsString());
}

}  // namespace testing_support
