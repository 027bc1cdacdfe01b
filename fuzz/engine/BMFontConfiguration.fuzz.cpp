// Parses arbitrary text as a .fnt bitmap font. Checks that nothing crashes, that a refusal gives
// a reason and no configuration, and that an accepted font keeps its bounds (positive line
// height, glyph count within the limit) and measures the input's own bytes as text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/label/BMFontConfiguration.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::shared_ptr<const engine::BMFontConfiguration> config =
      engine::BMFontConfiguration::parse(text, error);
  if (!config) {
    check(!error.empty());
    return 0;
  }
  check(config->getLineHeight() > 0);
  check(config->getGlyphCount() <= engine::BMFontConfiguration::kMaxGlyphs);
  check(config->metrics().lineHeight("", 0.f) == static_cast<float>(config->getLineHeight()));
  char32_t previous = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const char32_t codePoint = data[i];
    const engine::BMFontConfiguration::Glyph* glyph = config->findGlyph(codePoint);
    const float advance = config->metrics().advance(codePoint, "", 0.f);
    check(glyph != nullptr ? advance == static_cast<float>(glyph->xAdvance) : advance == 0.f);
    check(config->metrics().kerning(previous, codePoint, "", 0.f) ==
          static_cast<float>(config->getKerning(previous, codePoint)));
    previous = codePoint;
  }
  (void)config->findGlyph(0x10FFFF);
  return 0;
}
