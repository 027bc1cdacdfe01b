// Turning manifest rows into files: atlases (page and property list), pictures, bitmap fonts
// (page and .fnt) and animated emoticons. Sounds and music belong to the sounds generator.
#pragma once

#include <string>
#include <vector>

#include "tools/artgen/Manifest.h"
#include "tools/artgen/Raster.h"

namespace artgen {

struct Report {
  std::vector<std::string> written;  // file names, in the output folder
  std::vector<std::string> errors;
};

/// The page "<atlas stem>.png" with every frame of the atlas at its size, and the atlas's
/// property list under its own name.
void generateAtlas(const Manifest& manifest, const Asset& atlas, TextPainter& text,
                   const std::string& folder, Report& report);
/// A picture file (PNG, or JPEG for a ".jpg"/".jpeg" name).
void generateImage(const Asset& image, TextPainter& text, const std::string& folder,
                   Report& report);
/// The .fnt (text form) and its page "<font stem>_glyphs.png" with one glyph per character of the
/// row's text (a "X=word" piece draws glyph X as the word; "drop=N" lowers the glyphs by N points
/// in their line), the row's height as line height.
void generateFont(const Asset& font, TextPainter& text, const std::string& folder, Report& report);
/// An endlessly looping GIF of kGifFrames frames.
void generateGif(const Asset& gif, TextPainter& text, const std::string& folder, Report& report);

inline constexpr int kGifFrames = 8;
inline constexpr int kGifFrameHundredths = 12;

/// Everything the manifest asks of the art generator, into `folder` (which must exist).
[[nodiscard]] Report generateAll(const Manifest& manifest, TextPainter& text,
                                 const std::string& folder);

}  // namespace artgen
