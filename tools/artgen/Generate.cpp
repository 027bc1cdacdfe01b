// Atlases, pictures, bitmap fonts and emoticons from the manifest.
#include "tools/artgen/Generate.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "tools/artgen/Files.h"
#include "tools/artgen/Packer.h"
#include "tools/artgen/Painter.h"

namespace artgen {
namespace {

// Produces the art files a manifest asks for. The dispatcher walks the assets in order and hands
// each to the generator of its kind, which paints rasters, has them packed onto a page where
// several share one, and passes the result to the file writers. All generators append to one
// report, so a failed asset adds an error and the remaining ones are still made. Where packing is
// used, sizes, pictures and placements are parallel lists matched by index, so their order must
// stay the same.
std::string stemOf(const std::string& name) {
  // Just the last dot counts: "a.b.plist" gives "a.b", and a name without a dot is returned whole.
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The code points of UTF-8 text, each once, in order of first appearance, as UTF-8 pieces.
std::vector<std::pair<char32_t, std::string>> characters(const std::string& text) {
  std::vector<std::pair<char32_t, std::string>> out;
  std::set<char32_t> seen;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length of the sequence. Continuation bytes are not checked, so the
    // text is expected to be valid UTF-8.
    const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // A sequence cut off by the end of the text is dropped, which also keeps the loop below inside
    // the string.
    if (i + length > text.size()) break;
    // The mask strips the length bits from the lead byte, then each further byte adds six bits.
    // For C3 A9 this is 3, then 3 * 64 + 41 = 233, which is U+00E9.
    char32_t point = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
    for (std::size_t k = 1; k < length; ++k)
      point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if (seen.insert(point).second) out.emplace_back(point, text.substr(i, length));
    i += length;
  }
  return out;
}

// What a font's manifest text asks for: blank-separated pieces, each either a run of glyphs
// drawn as themselves, "X=word" (glyph X is a picture of the word, as the game's text-picture
// fonts are), or "drop=N" (every glyph hangs N points below the middle of its line, for fonts
// whose labels the screens lift above the place their words belong).
struct SGlyphPlan {
  std::vector<std::pair<char32_t, std::string>> glyphs;  // code point, what its picture shows
  int drop = 0;
};

// The text "012 A=win drop=3" yields glyphs 0, 1 and 2 shown as themselves, glyph A shown as
// "win", and a drop of 3. The set of seen code points spans all pieces, so the first piece to
// define a glyph wins.
SGlyphPlan planGlyphs(const std::string& text) {
  SGlyphPlan plan;
  std::set<char32_t> seen;
  std::size_t at = 0;
  while (at < text.size()) {
    // Without a further blank, find gives npos and the minimum turns it into the text's end; the
    // next start then lies past the end and stops the loop.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string piece = text.substr(at, end - at);
    at = end + 1;
    // Blanks in a row, or at either end, give empty pieces.
    if (piece.empty()) continue;
    // Tested before the glyph forms, so the letters of "drop=" do not become glyphs. A later drop
    // replaces an earlier one, and a value that is no number counts as 0.
    if (piece.rfind("drop=", 0) == 0) {
      plan.drop = std::atoi(piece.c_str() + 5);
      continue;
    }
    const auto points = characters(piece);
    const std::size_t equals = piece.find('=');
    // The '=' must come right after the first character; comparing with that character's byte
    // length lets a multi-byte glyph stand there. "X=" has two characters and stays a run of
    // glyphs, as does a piece that starts with '='.
    if (points.size() > 2 && equals != std::string::npos && equals == points[0].second.size()) {
      if (seen.insert(points[0].first).second)
        plan.glyphs.emplace_back(points[0].first, piece.substr(equals + 1));
      continue;
    }
    for (const auto& point : points) {
      if (seen.insert(point.first).second) plan.glyphs.push_back(point);
    }
  }
  return plan;
}

// A font's look by its name: green or red numbers, gold win counts, white with an outline else.
Colour fontColour(const std::string& stem) {
  // "numg", "numr": the letter after "num" names the colour ("user" is no red font).
  const bool number = stem.rfind("num", 0) == 0 && stem.size() == 4;
  if (number && stem.back() == 'g') return Colour{90, 220, 80, 255};
  if (number && stem.back() == 'r') return Colour{240, 70, 60, 255};
  // These words match anywhere in the stem and the first match decides, so a stem holding both
  // "win" and "day" is gold.
  if (stem.find("win") != std::string::npos) return Colour{250, 200, 40, 255};
  if (stem.find("day") != std::string::npos) return Colour{250, 150, 40, 255};
  return Colour{255, 255, 255, 255};
}

// The error comes in by reference and is read here, after the writer in the same call has filled
// it. Passed by value, it could be copied before the write took place.
void record(Report& report, bool ok, const std::string& file, const std::string& error) {
  if (ok) {
    report.written.push_back(file);
  } else {
    report.errors.push_back(error);
  }
}

}  // namespace

void generateAtlas(const Manifest& manifest, const Asset& atlas, TextPainter& text,
                   const std::string& folder, Report& report) {
  const std::vector<const Asset*> frames = manifest.framesOf(atlas.name);
  std::vector<std::pair<int, int>> sizes;
  for (const Asset* frame : frames) sizes.emplace_back(frame->width, frame->height);
  // The result holds one place per size, in the order given, which is what ties a place to its
  // frame below.
  const std::optional<Packing> packing = pack(sizes);
  if (!packing) {
    report.errors.push_back(atlas.name + ": its frames do not fit one " + std::to_string(kMaxPage) +
                            " x " + std::to_string(kMaxPage) +
                            " page; split them over more atlases");
    return;
  }
  Raster page(packing->width, packing->height);
  std::vector<AtlasFrame> entries;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Placement& at = packing->places[i];
    page.draw(paint(*frames[i], text), at.x, at.y);
    entries.push_back(AtlasFrame{frames[i]->name, at.x, at.y, frames[i]->width, frames[i]->height});
  }
  const std::string pageFile = stemOf(atlas.name) + ".png";
  std::string error;
  // Page and property list are written and reported separately, so one can succeed while the other
  // fails.
  record(report, writePicture(folder + "/" + pageFile, page, error), pageFile, error);
  record(report,
         writeText(folder + "/" + atlas.name,
                   atlasPlist(entries, pageFile, page.width(), page.height()), error),
         atlas.name, error);
}

void generateImage(const Asset& image, TextPainter& text, const std::string& folder,
                   Report& report) {
  std::string error;
  record(report, writePicture(folder + "/" + image.name, paint(image, text), error), image.name,
         error);
}

void generateFont(const Asset& font, TextPainter& text, const std::string& folder, Report& report) {
  const std::string stem = stemOf(font.name);
  const int lineHeight = font.height;
  // The largest size whose glyphs, outline included, fit the line.
  int size = std::max(4, static_cast<int>(std::lround(lineHeight * 0.8f)));
  TTF_Font* ttf = nullptr;
  int outline = 1;
  for (; size >= 4; --size) {
    outline = std::max(1, size / 16);
    ttf = text.font(size);
    // A null font ends the search at once and is reported below.
    if (ttf == nullptr || TTF_FontHeight(ttf) + 2 * outline <= lineHeight) break;
  }
  if (ttf == nullptr) {
    report.errors.push_back(font.name + ": the font file does not open");
    return;
  }
  const Colour colour = fontColour(stem);
  const Colour rim{40, 25, 10, 255};
  struct Glyph {
    char32_t point;
    Raster picture;
    int advance;
  };
  std::vector<Glyph> glyphs;
  std::vector<std::pair<int, int>> sizes;
  const SGlyphPlan plan = planGlyphs(font.text);
  for (const auto& [point, shown] : plan.glyphs) {
    Raster picture = text.render(shown, size, colour, outline, rim, true);
    if (picture.width() == 0) picture = Raster(std::max(1, size / 3), 1);  // a space: advance only
    // The advance is one outline shorter than the picture, so the rims of neighbouring glyphs
    // overlap: a 20 wide picture with outline 2 advances 18.
    const int advance = picture.width() - outline;
    // Width and height are read before the picture is moved into the glyph list on the next line.
    sizes.emplace_back(picture.width(), picture.height());
    glyphs.push_back(Glyph{point, std::move(picture), advance});
  }
  const std::optional<Packing> packing = pack(sizes);
  if (!packing) {
    report.errors.push_back(font.name + ": its glyphs do not fit one page");
    return;
  }
  Raster page(packing->width, packing->height);
  const int glyphHeight = TTF_FontHeight(ttf) + 2 * outline;
  const int top = (lineHeight - glyphHeight) / 2;  // the glyph run centred in the line
  // The baseline's distance from the top of the line. With line height 40, font height 32, outline
  // 2 and ascent 25, the glyph height is 36, top is 2 and base is 2 + 2 + 25 = 29. The drop does
  // not enter here; it shifts the glyphs alone.
  const int base = top + outline + TTF_FontAscent(ttf);
  const std::string pageFile = stem + "_glyphs.png";
  std::string fnt = "info face=\"" + stem + "\" size=" + std::to_string(size) +
                    " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                    "padding=0,0,0,0 spacing=1,1\n";
  fnt += "common lineHeight=" + std::to_string(lineHeight) + " base=" + std::to_string(base) +
         " scaleW=" + std::to_string(page.width()) + " scaleH=" + std::to_string(page.height()) +
         " pages=1 packed=0\n";
  fnt += "page id=0 file=\"" + pageFile + "\"\n";
  // The count and the char lines below come from the same list, so they agree.
  fnt += "chars count=" + std::to_string(glyphs.size()) + "\n";
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const Placement& at = packing->places[i];
    page.draw(glyphs[i].picture, at.x, at.y);
    // The id is the code point in decimal. The vertical offset runs down from the top of the line,
    // so a positive drop lowers the glyph: top 2 and drop 3 give 5.
    fnt += "char id=" + std::to_string(static_cast<unsigned long>(glyphs[i].point)) +
           " x=" + std::to_string(at.x) + " y=" + std::to_string(at.y) +
           " width=" + std::to_string(glyphs[i].picture.width()) +
           " height=" + std::to_string(glyphs[i].picture.height()) +
           " xoffset=0 yoffset=" + std::to_string(top + plan.drop) +
           " xadvance=" + std::to_string(glyphs[i].advance) + " page=0 chnl=15\n";
  }
  std::string error;
  record(report, writePicture(folder + "/" + pageFile, page, error), pageFile, error);
  record(report, writeText(folder + "/" + font.name, fnt, error), font.name, error);
}

void generateGif(const Asset& gif, TextPainter& text, const std::string& folder, Report& report) {
  std::vector<Raster> frames;
  // The phase runs 0, 0.125 and so on up to 0.875. It does not reach 1, as the looping GIF goes
  // back to phase 0 by itself. Eight frames of 12 hundredths make a loop of 0.96 seconds.
  for (int i = 0; i < kGifFrames; ++i)
    frames.push_back(paint(gif, text, static_cast<float>(i) / kGifFrames));
  std::string error;
  record(report, writeGif(folder + "/" + gif.name, frames, kGifFrameHundredths, error), gif.name,
         error);
}

Report generateAll(const Manifest& manifest, TextPainter& text, const std::string& folder) {
  Report report;
  for (const Asset& asset : manifest.assets) {
    // The kinds are listed without a default, so a compiler that warns about unhandled enumerators
    // points here when a kind is added.
    switch (asset.kind) {
      case Kind::Atlas:
        generateAtlas(manifest, asset, text, folder, report);
        break;
      case Kind::Image:
        generateImage(asset, text, folder, report);
        break;
      case Kind::Font:
        generateFont(asset, text, folder, report);
        break;
      case Kind::Gif:
        generateGif(asset, text, folder, report);
        break;
      case Kind::Frame:  // drawn into its atlas
      case Kind::Sound:  // the sounds generator's
      case Kind::Music:
        break;
    }
  }
  return report;
}

}  // namespace artgen
