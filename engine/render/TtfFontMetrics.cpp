// Label metrics from SDL_ttf.
#include "engine/render/TtfFontMetrics.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/SdlRenderer.h"
#include "engine/render/detail/FontLibrary.h"

namespace engine::render {
namespace {

// Fonts open at whole pixel sizes; a fractional size measures at the nearest one, scaled.
int wholeSize(float fontSize) {
  // Halves round away from zero, so 12.5 opens at 13; tiny or negative sizes open at 1.
  return std::max(1, static_cast<int>(std::lround(fontSize)));
}

float fraction(float fontSize) {
  // Size 12.5 gives 12.5 / 13, about 0.96, so an advance of 10 pixels measures about 9.6. Sizes of
  // zero or less scale everything to zero.
  return fontSize > 0.f ? fontSize / static_cast<float>(wholeSize(fontSize)) : 0.f;
}

}  // namespace

// Falls back to the same default file as the renderer, so text is measured with the font it is
// drawn with.
TtfFontMetrics::TtfFontMetrics(const std::string& fallbackFontFile)
    : fonts_(std::make_shared<detail::FontLibrary>(
          fallbackFontFile.empty() ? defaultFallbackFontFile() : fallbackFontFile)) {}

TtfFontMetrics::~TtfFontMetrics() = default;

float TtfFontMetrics::advance(char32_t codePoint, const std::string& font, float fontSize) const {
  TTF_Font* ttf = fonts_->get(font, wholeSize(fontSize));
  int advance = 0;
  // No font, or a failed glyph lookup, takes no width.
  if (ttf == nullptr || TTF_GlyphMetrics32(ttf, static_cast<Uint32>(codePoint), nullptr, nullptr,
                                           nullptr, nullptr, &advance) != 0) {
    return 0.f;
  }
  return static_cast<float>(advance) * fraction(fontSize);
}

float TtfFontMetrics::kerning(char32_t previous, char32_t codePoint, const std::string& font,
                              float fontSize) const {
  TTF_Font* ttf = fonts_->get(font, wholeSize(fontSize));
  if (ttf == nullptr) return 0.f;
  // The order of the pair matters; a negative amount pulls the two glyphs together.
  const int amount = TTF_GetFontKerningSizeGlyphs32(ttf, static_cast<Uint32>(previous),
                                                    static_cast<Uint32>(codePoint));
  return static_cast<float>(amount) * fraction(fontSize);
}

float TtfFontMetrics::lineHeight(const std::string& font, float fontSize) const {
  TTF_Font* ttf = fonts_->get(font, wholeSize(fontSize));
  // Without a font, lines still keep a distance in proportion to the size instead of collapsing
  // onto each other.
  if (ttf == nullptr) return fontSize * kDefaultLineHeightFactor;
  return static_cast<float>(TTF_FontLineSkip(ttf)) * fraction(fontSize);
}

void installFontMetrics(const std::string& fallbackFontFile) {
  setFontMetrics(std::make_shared<TtfFontMetrics>(fallbackFontFile));
}

}  // namespace engine::render
