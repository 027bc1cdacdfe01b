// Decodes arbitrary bytes as a GIF. Checks that nothing crashes and that the result keeps the
// decoder's contract: a success has a picture within the limits and at least one frame of
// exactly width x height RGBA pixels, all frames within the decoded-bytes limit; a refusal has a
// reason and leaves the animation empty.
//
// Input: one byte picks the limits (even: small ones, so the fuzzer reaches the frame and
// decoded-size limits quickly; odd: the defaults), then the file's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/gif/GifDecoder.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

platform::GifLimits smallLimits() {
  platform::GifLimits limits;
  limits.maxFileBytes = 64u * 1024u;
  limits.maxCanvasPixels = 128u * 128u;
  limits.maxFrames = 8;
  limits.maxDecodedBytes = 256u * 1024u;
  return limits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const platform::GifLimits kSmall = smallLimits();
  static const platform::GifLimits kDefault{};
  const platform::GifLimits& limits = (data[0] & 1) ? kDefault : kSmall;

  platform::GifAnimation animation;
  animation.width = -1;  // stale contents a refusal must clear
  animation.frames.resize(1);
  std::string error;
  const bool decoded = platform::decodeGif(data + 1, size - 1, limits, animation, error);

  if (!decoded) {
    check(!error.empty());
    check(animation.width == 0 && animation.height == 0 && animation.frames.empty());
    return 0;
  }
  check(animation.width > 0 && animation.height > 0);
  const std::size_t pixels =
      static_cast<std::size_t>(animation.width) * static_cast<std::size_t>(animation.height);
  check(pixels <= limits.maxCanvasPixels);
  check(!animation.frames.empty() && animation.frames.size() <= limits.maxFrames);
  check(animation.frames.size() * pixels * 4 <= limits.maxDecodedBytes);
  for (const platform::GifFrame& frame : animation.frames) {
    check(frame.rgba.size() == pixels * 4);
    check(frame.delaySeconds > 0.f);
  }
  return 0;
}
