// Frame splitting with one pending buffer per connection.
#include "protocol/FrameReader.h"

#include <algorithm>

namespace {

// Buffers above this are freed rather than kept for the next frame, so one large frame does
// not pin its memory for the life of the connection.
constexpr std::size_t kKeptPendingCapacity = 64 * 1024;

enum class EPrefix { kComplete, kIncomplete, kTooLong };

struct Prefix {
  EPrefix state = EPrefix::kIncomplete;
  std::size_t length = 0;  // prefix bytes, when complete
  std::size_t value = 0;   // announced envelope size, when complete
};

// Reads a varint32 size prefix from the first `available` bytes, at most kMaxPrefixBytes of them.
Prefix readPrefix(const unsigned char* bytes, std::size_t available) {
  Prefix prefix;
  const std::size_t limit = std::min(available, FrameReader::kMaxPrefixBytes);
  for (std::size_t i = 0; i < limit; ++i) {
    prefix.value |= static_cast<std::size_t>(bytes[i] & 0x7F) << (7 * i);
    if ((bytes[i] & 0x80) == 0) {
      prefix.state = EPrefix::kComplete;
      prefix.length = i + 1;
      return prefix;
    }
  }
  prefix.state =
      available >= FrameReader::kMaxPrefixBytes ? EPrefix::kTooLong : EPrefix::kIncomplete;
  return prefix;
}

}  // namespace

FrameReader::Result FrameReader::feed(const unsigned char* chunk, std::size_t length,
                                      std::size_t maxFrameSize, const FrameHandler& onFrame) {
  Result result;
  std::size_t pos = 0;
  auto fail = [&](EStatus status, std::size_t announced) {
    result.status = status;
    result.announcedSize = announced;
    result.droppedBytes = m_vPending.size() + (length - pos);
    releasePending();
    return result;
  };

  // First finish the frame left over from earlier chunks, copying only the bytes it still needs.
  if (!m_vPending.empty()) {
    if (m_iPendingTotal == 0) {  // its size prefix is still unfinished
      Prefix prefix = readPrefix(m_vPending.data(), m_vPending.size());
      while (prefix.state == EPrefix::kIncomplete && pos < length) {
        m_vPending.push_back(chunk[pos++]);
        prefix = readPrefix(m_vPending.data(), m_vPending.size());
      }
      if (prefix.state == EPrefix::kIncomplete) return result;
      if (prefix.state == EPrefix::kTooLong) return fail(EStatus::kPrefixTooLong, 0);
      if (prefix.value > maxFrameSize) return fail(EStatus::kFrameTooLarge, prefix.value);
      m_iPendingPrefix = prefix.length;
      m_iPendingTotal = prefix.length + prefix.value;
      if (m_vPending.capacity() < m_iPendingTotal)
        m_vPending.reserve(m_iPendingTotal);  // bounded by the limit
    }
    const std::size_t take = std::min(m_iPendingTotal - m_vPending.size(), length - pos);
    m_vPending.insert(m_vPending.end(), chunk + pos, chunk + pos + take);
    pos += take;
    if (m_vPending.size() < m_iPendingTotal) return result;
    onFrame(m_vPending.data() + m_iPendingPrefix, m_iPendingTotal - m_iPendingPrefix);
    releasePending();
  }

  // Then read whole frames in place from the chunk; keep the start of an unfinished one.
  while (pos < length) {
    const std::size_t available = length - pos;
    const Prefix prefix = readPrefix(chunk + pos, available);
    if (prefix.state == EPrefix::kTooLong) return fail(EStatus::kPrefixTooLong, 0);
    if (prefix.state == EPrefix::kComplete && prefix.value > maxFrameSize) {
      return fail(EStatus::kFrameTooLarge, prefix.value);
    }
    if (prefix.state == EPrefix::kIncomplete || available - prefix.length < prefix.value) {
      m_vPending.assign(chunk + pos, chunk + length);
      if (prefix.state == EPrefix::kComplete) {
        m_iPendingPrefix = prefix.length;
        m_iPendingTotal = prefix.length + prefix.value;
      }
      return result;
    }
    onFrame(chunk + pos + prefix.length, prefix.value);
    pos += prefix.length + prefix.value;
  }
  return result;
}

void FrameReader::clear() {
  releasePending();
}

void FrameReader::releasePending() {
  m_iPendingPrefix = 0;
  m_iPendingTotal = 0;
  if (m_vPending.capacity() > kKeptPendingCapacity) {
    std::vector<unsigned char>().swap(m_vPending);
  } else {
    m_vPending.clear();
  }
}
