// Decoding of animated GIF bytes into whole RGBA frames with their delays, bounded by limits that
// outside files cannot exceed. Pure functions: any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// Bounds on what one GIF may make us read and hold. A file over any of them is refused before
/// the work it would cost is done.
struct GifLimits {
  std::size_t maxFileBytes = 4u * 1024u * 1024u;      ///< size of the encoded file
  std::size_t maxCanvasPixels = 2048u * 2048u;        ///< width x height of the picture
  std::size_t maxFrames = 500;                        ///< frames in one file
  std::size_t maxDecodedBytes = 64u * 1024u * 1024u;  ///< all frames as RGBA, 4 bytes a pixel
};

/// One frame of the animation: the whole picture as it shows while the frame is up.
struct GifFrame {
  std::vector<uint8_t> rgba;  ///< width x height x 4 bytes, top row first
  float delaySeconds = 0.f;   ///< how long the frame stays up
};

struct GifAnimation {
  int width = 0;   ///< pixels
  int height = 0;  ///< pixels
  std::vector<GifFrame> frames;
};

/// The delay given to frames that ask for 0 or 0.01 s: such files expect the 0.1 s browsers use.
inline constexpr float kGifDefaultDelaySeconds = 0.1f;

/// Decodes a GIF file's bytes. Frames are composited as the file says (transparent colour,
/// disposal to background or to the previous picture; parts outside the picture are clipped).
/// Returns false with a short reason in `error` (nothing is logged) when the bytes are not a GIF,
/// are damaged or truncated, hold no frame, or go over `limits`; `out` is then left empty.
bool decodeGif(const uint8_t* data, std::size_t size, const GifLimits& limits, GifAnimation& out,
               std::string& error);

}  // namespace platform
