// PNG, JPEG, GIF and text output.
#include "tools/artgen/Files.h"

#include <gif_lib.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace artgen {
namespace {

// Writes generated art to disk and builds the text of atlas property lists. The three writers
// share one contract: they return false and fill the caller's error string on failure, and leave
// that string alone on success. The picture writer takes its format from the path's extension,
// while the GIF writer first maps each pixel to a fixed colour table. The property list builder
// touches no file; its result is a string that the caller passes on to the text writer.
bool endsWithJpeg(const std::string& path) {
  std::string lower = path;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto ends = [&lower](const char* suffix) {
    const std::string s(suffix);
    return lower.size() >= s.size() && lower.compare(lower.size() - s.size(), s.size(), s) == 0;
  };
  return ends(".jpg") || ends(".jpeg");
}

// Works on one input character at a time and appends to a separate string, so the ampersands it
// adds are not escaped again: "a&b" becomes "a&amp;b".
std::string escapeXml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A fixed palette: the 6 x 6 x 6 colour cube, index 255 transparent.
constexpr int kTransparent = 255;
// Each channel is rounded to one of six levels: 128 gives (640 + 127) / 255 = 3, and 127 gives 2.
// Colour (255, 128, 0) becomes 5 * 36 + 3 * 6 + 0 = 198. The highest result is 215, so an opaque
// pixel cannot land on the transparent index. GIF has no partial alpha, hence the cut at 128.
GifByteType paletteIndex(const Colour& c) {
  if (c.a < 128) return kTransparent;
  auto level = [](uint8_t v) { return (v * 5 + 127) / 255; };
  return static_cast<GifByteType>(level(c.r) * 36 + level(c.g) * 6 + level(c.b));
}

}  // namespace

bool writePicture(const std::string& path, const Raster& raster, std::string& error) {
  // Both encoders get four channels per pixel; JPEG stores no alpha, so transparency is lost
  // there. The last argument means different things: quality for JPEG, bytes per row for PNG.
  const int ok = endsWithJpeg(path) ? stbi_write_jpg(path.c_str(), raster.width(), raster.height(),
                                                     4, raster.pixels().data(), 90)
                                    : stbi_write_png(path.c_str(), raster.width(), raster.height(),
                                                     4, raster.pixels().data(), raster.width() * 4);
  if (ok == 0) error = "could not write " + path;
  return ok != 0;
}

bool writeText(const std::string& path, const std::string& text, std::string& error) {
  // Binary mode keeps line ends as given. If the open fails, the insertion does nothing and the
  // stream stays failed, so the one test below covers that case too.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  if (!file) error = "could not write " + path;
  return static_cast<bool>(file);
}

bool writeGif(const std::string& path, const std::vector<Raster>& frames, int delayHundredths,
              std::string& error) {
  // Checked before the file is opened, so an empty list leaves an existing file untouched and the
  // call to front() below has an element.
  if (frames.empty()) {
    error = path + ": no frames";
    return false;
  }
  int code = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &code);
  if (gif == nullptr) {
    error = "could not write " + path + ": " + GifErrorString(code);
    return false;
  }
  GifColorType colours[256] = {};
  for (int i = 0; i < 216; ++i) {
    // The inverse of paletteIndex, with levels 51 apart: index 198 gives 5 * 51 = 255, 33 % 6 * 51
    // = 153 and 0. The entries from 216 on stay black.
    colours[i] = GifColorType{static_cast<GifByteType>(i / 36 * 51),
                              static_cast<GifByteType>(i / 6 % 6 * 51),
                              static_cast<GifByteType>(i % 6 * 51)};
  }
  // giflib wants a power of two as the colour count, so the table has 256 entries although the
  // cube fills 216.
  ColorMapObject* map = GifMakeMapObject(256, colours);
  // The first frame sets the size for the whole animation; the other frames are read over the same
  // width and height and must match it.
  const int width = frames.front().width();
  const int height = frames.front().height();
  bool ok = map != nullptr && EGifPutScreenDesc(gif, width, height, 8, kTransparent, map) == GIF_OK;
  // Loop for ever.
  ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
       EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
       EGifPutExtensionBlock(gif, 3, "\x01\x00\x00") == GIF_OK &&
       EGifPutExtensionTrailer(gif) == GIF_OK;
  std::vector<GifByteType> row(static_cast<std::size_t>(width));
  for (const Raster& frame : frames) {
    if (!ok) break;
    GraphicsControlBlock control{};
    // Clears the frame's area before the next one is shown; otherwise old pixels would show
    // through wherever the next frame is transparent.
    control.DisposalMode = DISPOSE_BACKGROUND;
    control.DelayTime = delayHundredths;
    control.TransparentColor = kTransparent;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    // The control block applies to the image that follows it, so it has to be written before the
    // image descriptor.
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < height; ++y) {
      for (int x = 0; x < width; ++x)
        row[static_cast<std::size_t>(x)] = paletteIndex(frame.at(x, y));
      ok = EGifPutLine(gif, row.data(), width) == GIF_OK;
    }
  }
  // The screen descriptor holds its own copy of the map, so this one is freed here whether or not
  // writing succeeded.
  if (map != nullptr) GifFreeMapObject(map);
  // Runs after a failure too, because closing also releases the encoder's memory. A failed close
  // turns an otherwise good result into an error.
  if (EGifCloseFile(gif, &code) != GIF_OK) ok = false;
  if (!ok) error = "could not write " + path;
  return ok;
}

// Frames are recorded as packed whole and upright, so the offset is zero and the source rectangle
// covers the full frame. A 10 x 20 frame at (3, 4) gets the frame string {{3,4},{10,20}} and the
// source size {10,20}.
std::string atlasPlist(const std::vector<AtlasFrame>& frames, const std::string& pageFile,
                       int pageWidth, int pageHeight) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
  for (const AtlasFrame& f : frames) {
    const std::string w = std::to_string(f.width);
    const std::string h = std::to_string(f.height);
    out += "    <key>" + escapeXml(f.name) + "</key>\n    <dict>\n";
    out += "      <key>frame</key><string>{{" + std::to_string(f.x) + "," + std::to_string(f.y) +
           "},{" + w + "," + h + "}}</string>\n";
    out += "      <key>offset</key><string>{0,0}</string>\n";
    out += "      <key>rotated</key><false/>\n";
    out += "      <key>sourceColorRect</key><string>{{0,0},{" + w + "," + h + "}}</string>\n";
    out += "      <key>sourceSize</key><string>{" + w + "," + h + "}</string>\n";
    out += "    </dict>\n";
  }
  out += "  </dict>\n  <key>metadata</key>\n  <dict>\n";
  out += "    <key>format</key><integer>2</integer>\n";
  out += "    <key>realTextureFileName</key><string>" + escapeXml(pageFile) + "</string>\n";
  out += "    <key>size</key><string>{" + std::to_string(pageWidth) + "," +
         std::to_string(pageHeight) + "}</string>\n";
  out += "    <key>textureFileName</key><string>" + escapeXml(pageFile) + "</string>\n";
  out += "  </dict>\n</dict>\n</plist>\n";
  return out;
}

}  // namespace artgen
