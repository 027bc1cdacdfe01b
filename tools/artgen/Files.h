// Writing the generated art: PNG and JPEG pictures (stb_image_write), animated GIFs (giflib),
// atlas property lists and bitmap-font descriptions.
#pragma once

#include <string>
#include <vector>

#include "tools/artgen/Raster.h"

namespace artgen {

/// Each returns false with `error` set (one sentence naming the file) when the file cannot be
/// written.
bool writePicture(const std::string& path, const Raster& raster, std::string& error);  // .png, .jpg
bool writeGif(const std::string& path, const std::vector<Raster>& frames, int delayHundredths,
              std::string& error);
bool writeText(const std::string& path, const std::string& text, std::string& error);

/// One frame of an atlas as the property list records it.
struct AtlasFrame {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
};

/// The atlas property list (format 2: frame, offset, rotated, source colour rectangle and source
/// size per frame; metadata with the page's file name and size).
[[nodiscard]] std::string atlasPlist(const std::vector<AtlasFrame>& frames,
                                     const std::string& pageFile, int pageWidth, int pageHeight);

}  // namespace artgen
