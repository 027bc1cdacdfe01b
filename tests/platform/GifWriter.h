// Writes small GIF files in memory with giflib's encoder, so the GIF kit's tests build exactly the
// frames they check.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::testing {

/// The global colour table every written file carries: index 0 black, 1 red, 2 green, 3 blue.
inline const GifColorType kPalette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

/// One frame to write. Rows of `indexes` go into the file in the order given (an interlaced frame
/// must list them in the four-pass order itself).
struct GifFrameSpec {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indexes;  // width x height palette indexes
  int delayCentiseconds = 10;
  int disposal = DISPOSAL_UNSPECIFIED;
  int transparent = NO_TRANSPARENT_COLOR;
  bool interlaced = false;
  bool withControl = true;  // write a graphics control extension before the frame
};

/// A frame covering the whole `width` x `height` picture in one palette colour.
inline GifFrameSpec solidFrame(int width, int height, uint8_t index, int delayCentiseconds) {
  GifFrameSpec frame;
  frame.width = width;
  frame.height = height;
  frame.indexes.assign(static_cast<std::size_t>(width * height), index);
  frame.delayCentiseconds = delayCentiseconds;
  return frame;
}

/// A GIF of `width` x `height` with `frames`; "" when giflib refuses (the test then fails on it).
inline std::string writeGif(int width, int height, const std::vector<GifFrameSpec>& frames) {
  std::string bytes;
  auto write = [](GifFileType* gif, const GifByteType* data, int length) {
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    return length;
  };
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, write, &error);
  if (gif == nullptr) return "";
  EGifSetGifVersion(gif, true);
  ColorMapObject* colors = GifMakeMapObject(4, kPalette);
  bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, colors) == GIF_OK;
  GifFreeMapObject(colors);
  for (const GifFrameSpec& frame : frames) {
    if (!ok) break;
    if (frame.withControl) {
      GraphicsControlBlock control{};
      control.DisposalMode = frame.disposal;
      control.DelayTime = frame.delayCentiseconds;
      control.TransparentColor = frame.transparent;
      GifByteType block[4];
      const size_t length = EGifGCBToExtension(&control, block);
      ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), block) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height,
                                frame.interlaced, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(static_cast<std::size_t>(frame.width));
    for (int y = 0; ok && y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        row[static_cast<std::size_t>(x)] =
            frame.indexes[static_cast<std::size_t>(y * frame.width + x)];
      }
      ok = EGifPutLine(gif, row.data(), frame.width) == GIF_OK;
    }
  }
  if (EGifCloseFile(gif, &error) != GIF_OK || !ok) return "";
  return bytes;
}

/// The RGBA bytes of palette index `index`, opaque.
inline std::vector<uint8_t> rgbaOf(int index) {
  const GifColorType& c = kPalette[index];
  return {c.Red, c.Green, c.Blue, 255};
}

/// The same file without its colour table: the screen descriptor's table flag cleared and the
/// 4 x 3 table bytes after the 13-byte header removed.
inline std::string withoutColorTable(std::string bytes) {
  bytes[10] = static_cast<char>(static_cast<uint8_t>(bytes[10]) & 0x7f);
  bytes.erase(13, 12);
  return bytes;
}

}  // namespace platform::testing
