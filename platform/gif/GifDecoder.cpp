// GIF decoding record by record with giflib, so every size is checked before anything is
// allocated for it (giflib's whole-file reader allocates what the header claims).
#include "platform/gif/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace platform {

namespace {

/// The bytes giflib reads from, with the read position.
struct MemoryReader {
  // Borrowed from the caller of decodeGif, so the bytes must stay in place until it returns.
  const uint8_t* data = nullptr;
  std::size_t size = 0;
  // Never passes size, so the subtraction in readFromMemory cannot wrap.
  std::size_t position = 0;
};

// The callback giflib calls for input; UserData is the reader that decodeGif gave to DGifOpen.
int readFromMemory(GifFileType* gif, GifByteType* buffer, int length) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  if (length <= 0) return 0;
  // With 10 bytes in all, position 8 and 5 asked for, this copies 2, and the next call copies 0.
  const std::size_t n = std::min(static_cast<std::size_t>(length), reader->size - reader->position);
  std::memcpy(buffer, reader->data + reader->position, n);
  reader->position += n;
  return static_cast<int>(n);  // fewer bytes than asked: giflib reports a read failure
}

/// giflib's text for an error code (it has none for codes it does not know).
std::string errorText(int code) {
  const char* text = GifErrorString(code);
  return text != nullptr ? text : "error " + std::to_string(code);
}

// Lets the unique_ptr close the giflib handle on every return path of decodeGif.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

/// The frame being decoded: its rectangle (in picture pixels, may stick out) and how to draw it.
struct FrameDesc {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool interlaced = false;
  // Points into giflib's own data, so it is used only while this frame is being read.
  const ColorMapObject* colors = nullptr;
};

/// The controls of the next frame, from its graphics control extension (if any).
struct FrameControl {
  int disposal = DISPOSAL_UNSPECIFIED;
  // This value is negative and so matches no pixel index: nothing is transparent unless the file
  // says so.
  int transparent = NO_TRANSPARENT_COLOR;
  float delaySeconds = kGifDefaultDelaySeconds;
};

/// Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th from 2,
/// every 2nd from 1.
constexpr int kInterlaceStart[] = {0, 4, 2, 1};
// For a frame 10 rows high the passes give rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and
// 9.
constexpr int kInterlaceStep[] = {8, 8, 4, 2};

// Walks the records of one GIF and draws each frame over the picture left by earlier ones. Control
// extensions set control_, which the next image uses up. An instance serves a single run, and the
// handle, limits and output it refers to must outlive it.
class Decoder {
 public:
  Decoder(GifFileType* gif, const GifLimits& limits, GifAnimation& out)
      : gif_(gif), limits_(limits), out_(out) {}

  bool run(std::string& error);

 private:
  bool readImage(std::string& error);
  bool readExtension(std::string& error);
  void drawRow(const FrameDesc& frame, int row, const std::vector<GifByteType>& indexes);
  void clearRect(const FrameDesc& frame);
  bool fail(std::string& error, const std::string& reason) {
    error = reason;
    return false;
  }
  std::string giflibError() const { return errorText(gif_->Error); }

  GifFileType* gif_;
  const GifLimits& limits_;
  GifAnimation& out_;
  // The running picture in RGBA, carried from frame to frame.
  std::vector<uint8_t> canvas_;
  std::vector<uint8_t> saved_;  // the picture before a frame that restores it afterwards
  FrameControl control_;
};

// Succeeds only at the terminator record, so a file that breaks off after good frames is refused
// as a whole.
bool Decoder::run(std::string& error) {
  const std::size_t width = static_cast<std::size_t>(std::max(gif_->SWidth, 0));
  const std::size_t height = static_cast<std::size_t>(std::max(gif_->SHeight, 0));
  if (width == 0 || height == 0) return fail(error, "the picture has no pixels");
  // Checked before the canvas is allocated. The product is computed in size_t, not int.
  if (width * height > limits_.maxCanvasPixels) {
    return fail(error, "picture of " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels is over the limit of " +
                           std::to_string(limits_.maxCanvasPixels));
  }
  out_.width = static_cast<int>(width);
  out_.height = static_cast<int>(height);
  // Zero in all four bytes makes the picture start fully transparent.
  canvas_.assign(width * height * 4, 0);

  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif_, &record) == GIF_ERROR) {
      return fail(error, "damaged or truncated (" + giflibError() + ")");
    }
    switch (record) {
      case IMAGE_DESC_RECORD_TYPE:
        if (!readImage(error)) return false;
        break;
      case EXTENSION_RECORD_TYPE:
        if (!readExtension(error)) return false;
        break;
      case TERMINATE_RECORD_TYPE:
        if (out_.frames.empty()) return fail(error, "it holds no frame");
        return true;
      default:
        return fail(error, "damaged (unknown record)");
    }
  }
}

// Checks the frame against the limits, draws it, stores a copy of the whole canvas, then applies
// the disposal that prepares the canvas for the next frame.
bool Decoder::readImage(std::string& error) {
  if (DGifGetImageDesc(gif_) == GIF_ERROR) {
    return fail(error, "damaged frame header (" + giflibError() + ")");
  }
  if (out_.frames.size() >= limits_.maxFrames) {
    return fail(error, "more than " + std::to_string(limits_.maxFrames) + " frames");
  }
  const std::size_t frameBytes = canvas_.size();
  // Each stored frame is a full canvas, whatever its rectangle. At 1024 x 1024 a frame takes 4
  // MiB, so the default 64 MiB admits 16 frames and refuses the 17th.
  if ((out_.frames.size() + 1) * frameBytes > limits_.maxDecodedBytes) {
    return fail(error, "decoded frames would take more than " +
                           std::to_string(limits_.maxDecodedBytes) + " bytes");
  }
  const GifImageDesc& desc = gif_->Image;
  // A frame's own colour table wins; without one the file's global table is used.
  FrameDesc frame{desc.Left,      desc.Top,
                  desc.Width,     desc.Height,
                  desc.Interlace, desc.ColorMap != nullptr ? desc.ColorMap : gif_->SColorMap};
  if (frame.width <= 0 || frame.height <= 0) return fail(error, "damaged (a frame has no pixels)");
  // A frame may be larger than the picture, since it is clipped when drawn, so its rows need a
  // bound of their own.
  if (static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) >
      limits_.maxCanvasPixels) {
    return fail(error, "a frame is over the pixel limit");
  }
  if (frame.colors == nullptr || frame.colors->Colors == nullptr) {
    return fail(error, "damaged (a frame has no colour table)");
  }

  // Must be copied before the first row is drawn, or the picture to return to would be lost.
  if (control_.disposal == DISPOSE_PREVIOUS) saved_ = canvas_;
  std::vector<GifByteType> indexes(static_cast<std::size_t>(frame.width));
  const int passes = frame.interlaced ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = frame.interlaced ? kInterlaceStart[pass] : 0;
    const int step = frame.interlaced ? kInterlaceStep[pass] : 1;
    for (int row = start; row < frame.height; row += step) {
      // Pixels are one compressed stream, so each row is read in file order even when it lies
      // outside the picture and drawRow skips it.
      if (DGifGetLine(gif_, indexes.data(), frame.width) == GIF_ERROR) {
        return fail(error, "damaged or truncated pixels (" + giflibError() + ")");
      }
      drawRow(frame, row, indexes);
    }
  }
  // Stored before disposal, which changes only what the next frame is drawn on.
  out_.frames.push_back({canvas_, control_.delaySeconds});

  if (control_.disposal == DISPOSE_BACKGROUND) {
    clearRect(frame);
  } else if (control_.disposal == DISPOSE_PREVIOUS) {
    // The swap avoids a second copy; what is left in saved_ is overwritten before it is next
    // needed.
    canvas_.swap(saved_);
  }
  control_ = FrameControl{};  // a control extension covers the one frame after it
  return true;
}

// Takes disposal, transparency and delay from a graphics control extension and skips the content
// of any other kind. If several precede a frame, the last valid one counts.
bool Decoder::readExtension(std::string& error) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif_, &code, &block) == GIF_ERROR) {
    return fail(error, "damaged extension (" + giflibError() + ")");
  }
  // The first byte of a giflib block is its length, and the data follows it.
  if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
    GraphicsControlBlock gcb{};
    if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) {
      control_.disposal = gcb.DisposalMode;
      control_.transparent = gcb.TransparentColor;
      // Delays are in hundredths of a second.
      control_.delaySeconds =
          gcb.DelayTime <= 1 ? kGifDefaultDelaySeconds : static_cast<float>(gcb.DelayTime) / 100.f;
    }
  }
  // The remaining sub-blocks must be consumed, or the next record would be looked for in the
  // middle of this one.
  while (block != nullptr) {
    if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR) {
      return fail(error, "damaged extension (" + giflibError() + ")");
    }
  }
  return true;
}

// Writes only pixels that are inside the picture and not transparent; all others keep what earlier
// frames left there.
void Decoder::drawRow(const FrameDesc& frame, int row, const std::vector<GifByteType>& indexes) {
  const int y = frame.top + row;
  if (y < 0 || y >= out_.height) return;
  const int count = frame.colors->ColorCount;
  for (int x = 0; x < frame.width; ++x) {
    const int index = indexes[static_cast<std::size_t>(x)];
    // An index past the colour table is drawn as transparent, as browsers do.
    if (index == control_.transparent || index >= count) continue;
    const int px = frame.left + x;
    if (px < 0 || px >= out_.width) continue;
    const GifColorType& color = frame.colors->Colors[index];
    // Four bytes a pixel, rows from the top: in a picture 10 wide, x 3 and y 2 start at byte (2 *
    // 10 + 3) * 4 = 92.
    uint8_t* pixel = &canvas_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out_.width) +
                               static_cast<std::size_t>(px)) *
                              4];
    pixel[0] = color.Red;
    pixel[1] = color.Green;
    pixel[2] = color.Blue;
    pixel[3] = 255;
  }
}

// Clips the rectangle first: left -3 and width 10 on a picture 8 wide clear columns 0 to 6.
// Cleared pixels become transparent rather than taking a background colour.
void Decoder::clearRect(const FrameDesc& frame) {
  const int x0 = std::max(frame.left, 0);
  const int x1 = std::min(frame.left + frame.width, out_.width);
  const int y0 = std::max(frame.top, 0);
  const int y1 = std::min(frame.top + frame.height, out_.height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      std::memset(&canvas_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out_.width) +
                            static_cast<std::size_t>(x)) *
                           4],
                  0, 4);
    }
  }
}

}  // namespace

bool decodeGif(const uint8_t* data, std::size_t size, const GifLimits& limits, GifAnimation& out,
               std::string& error) {
  out = GifAnimation{};
  if (data == nullptr || size == 0) {
    error = "no data";
    return false;
  }
  if (size > limits.maxFileBytes) {
    error =
        std::to_string(size) + " bytes is over the limit of " + std::to_string(limits.maxFileBytes);
    return false;
  }
  // Declared before the handle, so it is destroyed after it and giflib's pointer to it stays
  // valid.
  MemoryReader reader{data, size, 0};
  int openError = 0;
  GifHandle gif(DGifOpen(&reader, readFromMemory, &openError));
  if (!gif) {
    error = "not a GIF (" + errorText(openError) + ")";
    return false;
  }
  // Decoded into a local, so a failure part way leaves the caller's output empty.
  GifAnimation decoded;
  if (!Decoder(gif.get(), limits, decoded).run(error)) return false;
  out = std::move(decoded);
  return true;
}

}  // namespace platform
