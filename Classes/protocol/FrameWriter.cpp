// The size prefix and the frame buffer.
#include "protocol/FrameWriter.h"

#include <climits>
#include <cstdint>

#include <google/protobuf/io/coded_stream.h>  // WriteVarint32ToArray for the size prefix
#include <google/protobuf/message_lite.h>

namespace protocol {

int computeRawVarint32Size(int value) {
  const auto v = static_cast<uint32_t>(value);
  if (v < (1u << 7)) return 1;
  if (v < (1u << 14)) return 2;
  if (v < (1u << 21)) return 3;
  if (v < (1u << 28)) return 4;
  return 5;
}

std::vector<unsigned char> buildFrame(const google::protobuf::MessageLite& envelope) {
  const std::size_t size = envelope.ByteSizeLong();  // caches the sizes the write below uses
  if (size > static_cast<std::size_t>(INT_MAX)) return {};
  const auto prefix = static_cast<std::size_t>(computeRawVarint32Size(static_cast<int>(size)));
  std::vector<unsigned char> frame(prefix + size);
  unsigned char* body = google::protobuf::io::CodedOutputStream::WriteVarint32ToArray(
      static_cast<uint32_t>(size), frame.data());
  envelope.SerializeWithCachedSizesToArray(body);
  return frame;
}

}  // namespace protocol
