// Font metrics from the fonts the renderer draws with, so that labels measure themselves as they
// are drawn and layouts in the window match the picture. Tests keep the engine's deterministic
// metrics; the desktop host installs these. Engine thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/label/FontMetrics.h"

namespace engine::render {

namespace detail {
class FontLibrary;
}

/// Advances, kerning and line skip of SDL_ttf fonts, at the font size in points (one pixel per
/// point). Font names map to files as the renderer maps them (see RendererSettings).
class TtfFontMetrics final : public FontMetrics {
 public:
  /// `fallbackFontFile` empty: the renderer's default fallback font.
  explicit TtfFontMetrics(const std::string& fallbackFontFile = {});
  ~TtfFontMetrics() override;

  [[nodiscard]] float advance(char32_t codePoint, const std::string& font,
                              float fontSize) const override;
  [[nodiscard]] float kerning(char32_t previous, char32_t codePoint, const std::string& font,
                              float fontSize) const override;
  [[nodiscard]] float lineHeight(const std::string& font, float fontSize) const override;

 private:
  std::shared_ptr<detail::FontLibrary> fonts_;
};

/// Installs TtfFontMetrics for every system-font and TTF label made from now on.
void installFontMetrics(const std::string& fallbackFontFile = {});

}  // namespace engine::render
