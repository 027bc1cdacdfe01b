// How wide text is: the FontMetrics interface labels measure with, the deterministic default
// metrics, and the greedy line breaking every label kind shares. Engine thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

/// Measures glyphs of one font. `font` is the font name or file as the label holds it; sizes are
/// in points.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  /// Horizontal advance of one code point.
  [[nodiscard]] virtual float advance(char32_t codePoint, const std::string& font,
                                      float fontSize) const = 0;
  /// Extra advance between two neighbouring code points (0 by default).
  [[nodiscard]] virtual float kerning(char32_t previous, char32_t codePoint,
                                      const std::string& font, float fontSize) const;
  /// Distance between two baselines.
  [[nodiscard]] virtual float lineHeight(const std::string& font, float fontSize) const = 0;
};

/// Code points from here on are wide (CJK and beyond): a whole font size of advance.
constexpr char32_t kFirstWideCodePoint = 0x2E80;
/// Line height as a multiple of the font size in the default metrics.
constexpr float kDefaultLineHeightFactor = 1.25f;

[[nodiscard]] constexpr bool isWideCodePoint(char32_t codePoint) {
  return codePoint >= kFirstWideCodePoint;
}

/// The metrics that need no font file: advance = fontSize / 2 below U+2E80 and fontSize from
/// there on; line height = fontSize x 1.25.
class DefaultFontMetrics final : public FontMetrics {
 public:
  [[nodiscard]] float advance(char32_t codePoint, const std::string& font,
                              float fontSize) const override;
  [[nodiscard]] float lineHeight(const std::string& font, float fontSize) const override;
};

/// The metrics system-font and TTF labels use. A drawing back end installs real ones; null puts
/// the default back. Labels measure when their text or font changes, so install before creating
/// labels.
void setFontMetrics(std::shared_ptr<const FontMetrics> metrics);
[[nodiscard]] const FontMetrics& getFontMetrics();
/// Puts the default metrics back.
void resetFontMetrics();

/// One laid-out line: code points [begin, end) of the text and its width.
struct TextLine {
  std::size_t begin = 0;
  std::size_t end = 0;
  float width = 0.f;
};

struct TextLayoutOptions {
  float wrapWidth = 0.f;       // 0 or less: break only at '\n'
  bool breakAnywhere = false;  // also break between any two characters (no word wrap)
};

/// Lays text out in lines, greedily: a line takes characters while they fit in the wrap width
/// and then breaks at its last break opportunity: a space (dropped, with the spaces around it)
/// or the gap between two wide characters. A line with no opportunity runs past the width.
/// "\n" always breaks. Empty text gives no lines.
[[nodiscard]] std::vector<TextLine> layoutText(const std::u32string& text,
                                               const FontMetrics& metrics, const std::string& font,
                                               float fontSize, const TextLayoutOptions& options);

}  // namespace engine
