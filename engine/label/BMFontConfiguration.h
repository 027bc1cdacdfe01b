// Bitmap fonts: the text form of the .fnt format (info, common, page, char and kerning lines),
// parsed once per resolved file and shared. Engine thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/base/Geometry.h"
#include "engine/label/FontMetrics.h"

namespace engine {

class BMFontConfiguration {
 public:
  /// One glyph of the font's page image, in pixels.
  struct Glyph {
    Rect rect;
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
    int page = 0;
  };

  /// Glyph entries beyond this many make a file damaged.
  static constexpr std::size_t kMaxGlyphs = 65536;
  static constexpr std::size_t kMaxKerningPairs = 65536;

  /// The configuration of a .fnt file found through FileUtils, parsed on first use and cached by
  /// resolved path. Null with one log line when the file is missing or damaged (no positive
  /// line height, a number that does not read, a glyph id beyond U+10FFFF, too many entries);
  /// a failed file is not cached, so it is read again next time.
  static std::shared_ptr<const BMFontConfiguration> load(const std::string& fntFile);
  /// Parses .fnt text; null with `error` set (one English sentence) on failure.
  static std::shared_ptr<const BMFontConfiguration> parse(const std::string& text,
                                                          std::string& error);
  /// Forgets every cached configuration.
  static void purgeCache();

  [[nodiscard]] const std::string& getFace() const { return face_; }
  /// The size the font was drawn at ("info size"), in points.
  [[nodiscard]] int getFontSize() const { return fontSize_; }
  [[nodiscard]] int getLineHeight() const { return lineHeight_; }
  [[nodiscard]] int getBase() const { return base_; }
  /// The image file of page 0 as the file names it (relative to the .fnt's folder).
  [[nodiscard]] const std::string& getAtlasName() const { return atlasName_; }
  /// The glyph of a code point, or null when the font has none.
  [[nodiscard]] const Glyph* findGlyph(char32_t codePoint) const;
  [[nodiscard]] std::size_t getGlyphCount() const { return glyphs_.size(); }
  /// The kerning amount between two code points (0 when none).
  [[nodiscard]] int getKerning(char32_t first, char32_t second) const;
  /// Metrics that measure with this font's own advances, kerning and line height (the font size
  /// argument is ignored: a bitmap font has one size).
  [[nodiscard]] const FontMetrics& metrics() const { return metrics_; }

 private:
  class Metrics final : public FontMetrics {
   public:
    explicit Metrics(const BMFontConfiguration& config) : config_(config) {}
    float advance(char32_t codePoint, const std::string&, float) const override;
    float kerning(char32_t previous, char32_t codePoint, const std::string&, float) const override;
    float lineHeight(const std::string&, float) const override;

   private:
    const BMFontConfiguration& config_;
  };

  BMFontConfiguration() : metrics_(*this) {}
  BMFontConfiguration(const BMFontConfiguration&) = delete;
  BMFontConfiguration& operator=(const BMFontConfiguration&) = delete;

  std::string face_;
  int fontSize_ = 0;
  int lineHeight_ = 0;
  int base_ = 0;
  std::string atlasName_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::map<std::pair<char32_t, char32_t>, int> kerning_;
  Metrics metrics_;
};

}  // namespace engine
