// Splits one connection's byte stream into frames: a varint32 size prefix of at most four bytes,
// then that many envelope bytes. Chunks may split or join frames anywhere; the start of an
// unfinished frame is kept between chunks. Not thread-safe: its owner serialises calls.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

class FrameReader {
 public:
  /// The longest size prefix read; a prefix still unfinished after it is a framing error.
  static constexpr std::size_t kMaxPrefixBytes = 4;
  /// The largest size four prefix bytes can announce (2^28 - 1).
  static constexpr std::size_t kMaxPrefixValue = (std::size_t{1} << 28) - 1;

  enum class EStatus {
    kOk,             ///< every byte consumed: whole frames delivered, an unfinished one kept
    kPrefixTooLong,  ///< a size prefix did not end within kMaxPrefixBytes
    kFrameTooLarge,  ///< a size prefix announced more than the limit
  };

  struct Result {
    EStatus status = EStatus::kOk;
    std::size_t announcedSize = 0;  ///< for kFrameTooLarge: the size the prefix announced
    std::size_t droppedBytes = 0;   ///< on an error: pending plus unread chunk bytes thrown away
  };

  /// Called once per complete frame with its envelope bytes (prefix excluded). The bytes are
  /// valid only during the call.
  using FrameHandler = std::function<void(const unsigned char* envelope, std::size_t size)>;

  /// Feeds one chunk. Each frame whose last byte is in it is handed to `onFrame`, in order; the
  /// start of an unfinished frame is kept. On a framing error the frames before it have been
  /// delivered, and the pending bytes and the rest of the chunk are dropped, so the next chunk
  /// is read as the start of a frame. `maxFrameSize` is the largest envelope accepted (bytes).
  /// Cost is linear in the bytes fed: each byte is copied into the pending buffer at most once.
  Result feed(const unsigned char* chunk, std::size_t length, std::size_t maxFrameSize,
              const FrameHandler& onFrame);

  /// Drops the pending bytes (and frees a large buffer).
  void clear();
  /// Bytes kept from an unfinished frame (its prefix and the body bytes so far).
  [[nodiscard]] std::size_t getPendingSize() const { return m_vPending.size(); }

 private:
  void releasePending();

  std::vector<unsigned char> m_vPending;  // the unfinished frame, prefix first
  std::size_t m_iPendingPrefix = 0;       // its prefix bytes, once the prefix is complete
  std::size_t m_iPendingTotal = 0;  // prefix plus envelope bytes; 0 while the prefix is unfinished
};
