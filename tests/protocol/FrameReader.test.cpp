// Frame splitting: any split of the stream gives the same frames once each, the size prefix
// rules, and what a framing error drops.
#include "protocol/FrameReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Frames = std::vector<std::string>;

constexpr std::size_t kLimit = 4 * 1024 * 1024;

const unsigned char* data(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// Feeds the chunks in order and returns the frames delivered and the last result.
struct Feeder {
  FrameReader reader;
  Frames frames;
  FrameReader::Result last;

  void feed(const std::string& chunk, std::size_t limit = kLimit) {
    last = reader.feed(data(chunk), chunk.size(), limit,
                       [this](const unsigned char* bytes, std::size_t size) {
                         frames.emplace_back(reinterpret_cast<const char*>(bytes), size);
                       });
  }
};

std::string body(std::size_t size, char fill) {
  return std::string(size, fill);
}

// A stream of frames with one- and two-byte prefixes: sizes 3, 0, 130 and 1.
// 130 = 0b1'0000010 -> prefix 0x82 0x01.
const Frames kBodies = {"abc", "", body(130, 'x'), "z"};
const std::string kStream =
    std::string("\x03") + "abc" + std::string(1, '\0') + "\x82\x01" + body(130, 'x') + "\x01" + "z";

TEST(FrameReader, WholeStreamInOneChunkGivesEveryFrameInOrder) {
  Feeder f;
  f.feed(kStream);
  EXPECT_EQ(f.frames, kBodies);
  EXPECT_EQ(f.last.status, FrameReader::EStatus::kOk);
  EXPECT_EQ(f.reader.getPendingSize(), 0u);  // the chunk ended right after a frame
}

TEST(FrameReader, EverySplitIntoTwoChunksGivesTheSameFrames) {
  for (std::size_t cut = 0; cut <= kStream.size(); ++cut) {
    SCOPED_TRACE(cut);
    Feeder f;
    f.feed(kStream.substr(0, cut));
    f.feed(kStream.substr(cut));
    EXPECT_EQ(f.frames, kBodies);
    EXPECT_EQ(f.reader.getPendingSize(), 0u);
  }
}

TEST(FrameReader, EverySplitIntoThreeChunksGivesTheSameFrames) {
  // Short frames keep the pairs few: prefixes 01, 00 and the two-byte 0x80 0x01 (128).
  const std::string stream =
      std::string("\x01q", 2) + std::string(1, '\0') + "\x80\x01" + body(128, 'y');
  const Frames expected = {"q", "", body(128, 'y')};
  for (std::size_t a = 0; a <= stream.size(); ++a) {
    for (std::size_t b = a; b <= stream.size(); ++b) {
      Feeder f;
      f.feed(stream.substr(0, a));
      f.feed(stream.substr(a, b - a));
      f.feed(stream.substr(b));
      ASSERT_EQ(f.frames, expected) << a << " " << b;
    }
  }
}

TEST(FrameReader, OneByteChunksDeliverEachFrameWhenItsLastByteArrives) {
  Feeder f;
  std::vector<std::size_t> deliveredAt;
  for (std::size_t i = 0; i < kStream.size(); ++i) {
    const std::size_t before = f.frames.size();
    f.feed(kStream.substr(i, 1));
    if (f.frames.size() != before) deliveredAt.push_back(i);
  }
  EXPECT_EQ(f.frames, kBodies);
  // Last bytes: "abc" ends at 3, the empty frame's prefix at 4, the 130-byte body at 4+2+130=136,
  // "z" at 138.
  EXPECT_EQ(deliveredAt, (std::vector<std::size_t>{3, 4, 136, 138}));
}

TEST(FrameReader, PendingBytesAreThePrefixAndTheBodySoFar) {
  Feeder f;
  f.feed(std::string("\x82", 1));  // first prefix byte of a two-byte prefix
  EXPECT_EQ(f.reader.getPendingSize(), 1u);
  f.feed(std::string("\x01", 1) + "xyz");
  EXPECT_EQ(f.reader.getPendingSize(), 5u);
  EXPECT_TRUE(f.frames.empty());
  f.feed(body(127, 'x') + "\x02");  // completes the frame, then one byte of the next
  ASSERT_EQ(f.frames.size(), 1u);
  EXPECT_EQ(f.frames[0], "xyz" + body(127, 'x'));
  EXPECT_EQ(f.reader.getPendingSize(), 1u);
  f.reader.clear();
  EXPECT_EQ(f.reader.getPendingSize(), 0u);
  f.feed("\x01k");  // a fresh frame, not the tail of the dropped one
  EXPECT_EQ(f.frames.back(), "k");
}

TEST(FrameReader, NonMinimalPrefixWithinFourBytesIsAccepted) {
  Feeder f;
  f.feed(std::string("\x81\x80\x80\x00", 4) + "m");  // 1 written in four bytes
  EXPECT_EQ(f.frames, Frames{"m"});
}

struct ErrorCase {
  const char* what;
  std::vector<std::string> chunks;
  std::size_t limit;
  FrameReader::EStatus status;
  std::size_t announced;
  std::size_t dropped;
  Frames frames;  // delivered before the error
};

TEST(FrameReader, FramingErrorsDropPendingAndTheRestOfTheChunk) {
  using S = FrameReader::EStatus;
  const std::vector<ErrorCase> cases = {
      {"prefix of five bytes",
       {std::string("\x80\x80\x80\x80\x01", 5)},
       kLimit,
       S::kPrefixTooLong,
       0,
       5,
       {}},
      {"four continuation bytes across chunks",
       {std::string("\x80\x80", 2), std::string("\x80\x80", 2)},
       kLimit,
       S::kPrefixTooLong,
       0,
       4,
       {}},
      {"frames before the bad prefix are delivered",
       {std::string("\x01"
                    "a"
                    "\xFF\xFF\xFF\xFF\x0F"
                    "tail",
                    11)},
       kLimit,
       S::kPrefixTooLong,
       0,
       9,
       {"a"}},
      // 11 announced with a limit of 10; 3 bytes dropped: the prefix and the two body bytes.
      {"frame above the limit",
       {"\x0B"
        "ab"},
       10,
       S::kFrameTooLarge,
       11,
       3,
       {}},
      // 81 80 80 02 = 1 + 2 * 2^21 = 2^22 + 1, one byte above the 4 MiB limit.
      {"frame above the default limit",
       {std::string("\x81\x80\x80\x02", 4)},
       kLimit,
       S::kFrameTooLarge,
       (std::size_t{1} << 22) + 1,
       4,
       {}},
      {"limit reached while finishing a pending prefix",
       {std::string("\x8B", 1), std::string("\x00zz", 3)},
       10,
       S::kFrameTooLarge,
       11,
       4,
       {}},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    Feeder f;
    for (const std::string& chunk : c.chunks) f.feed(chunk, c.limit);
    EXPECT_EQ(f.last.status, c.status);
    EXPECT_EQ(f.last.announcedSize, c.announced);
    EXPECT_EQ(f.last.droppedBytes, c.dropped);
    EXPECT_EQ(f.frames, c.frames);
    EXPECT_EQ(f.reader.getPendingSize(), 0u);
    f.feed("\x02ok", c.limit);  // the next chunk starts a frame again
    EXPECT_EQ(f.last.status, FrameReader::EStatus::kOk);
    EXPECT_EQ(f.frames.back(), "ok");
  }
}

TEST(FrameReader, FrameExactlyAtTheLimitIsAcceptedWholeOrSplit) {
  const std::string wire = "\x0A" + body(10, 'e');
  for (std::size_t cut = 0; cut <= 2; ++cut) {  // in one chunk, or finished from pending bytes
    SCOPED_TRACE(cut);
    Feeder f;
    f.feed(wire.substr(0, cut), 10);
    f.feed(wire.substr(cut), 10);
    EXPECT_EQ(f.last.status, FrameReader::EStatus::kOk);
    EXPECT_EQ(f.frames, Frames{body(10, 'e')});
  }
}

TEST(FrameReader, LargeFrameInOneByteChunksCompletesOnce) {
  // 256 KiB = 2^18: prefix 0x80 0x80 0x10. Fed byte by byte, a quadratic reassembly would take
  // minutes here; a linear one takes well under a second.
  const std::size_t size = std::size_t{1} << 18;
  const std::string stream = std::string("\x80\x80\x10", 3) + body(size, 'L');
  Feeder f;
  for (char c : stream) f.feed(std::string(1, c));
  ASSERT_EQ(f.frames.size(), 1u);
  EXPECT_EQ(f.frames[0].size(), size);
  EXPECT_EQ(f.reader.getPendingSize(), 0u);
}

}  // namespace
