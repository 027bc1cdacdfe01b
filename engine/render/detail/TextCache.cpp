// Label pictures: each line rasterised by SDL_ttf and composed into the label's box.
#include "engine/render/detail/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/label/FontMetrics.h"
#include "engine/label/Label.h"
#include "engine/label/Utf8.h"
#include "engine/render/detail/FontLibrary.h"
#include "engine/render/detail/TextureStore.h"

namespace engine::render::detail {
namespace {

// Appends the value's raw bytes. Fixed-size fields need no separator, because each key takes the
// same fields in the same order. Equality is bitwise, so 0.f and -0.f give different keys.
template <typename T>
void appendBytes(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A straight-alpha RGBA picture the lines are composed into.
struct Picture {
  int width = 0;
  int height = 0;
  // Four bytes per pixel, top row first, with no padding between rows; `over` indexes it on that
  // basis.
  std::vector<uint8_t> rgba;

  // Lays `line` (RGBA) over the picture with its top left at (x, y), `squeeze` <= 1 narrowing it
  // horizontally; `alpha` (0..255) scales its coverage. Cut at the picture's edges.
  void over(const SDL_Surface& line, float x, float y, float squeeze, int alpha) {
    // Rounded up so a partly covered last column is still drawn: a 101-pixel line at squeeze 0.5
    // takes 51 columns, and column 50 reads source column 100.
    const int drawnWidth = static_cast<int>(std::ceil(static_cast<float>(line.w) * squeeze));
    const int left = static_cast<int>(std::lround(x));
    const int top = static_cast<int>(std::lround(y));
    const auto* source = static_cast<const uint8_t*>(line.pixels);
    for (int row = 0; row < line.h; ++row) {
      const int ty = top + row;
      if (ty < 0 || ty >= height) continue;
      for (int column = 0; column < drawnWidth; ++column) {
        const int tx = left + column;
        if (tx < 0 || tx >= width) continue;
        const int sx = std::min(line.w - 1, static_cast<int>(static_cast<float>(column) / squeeze));
        const uint8_t* s = source + row * line.pitch + sx * 4;
        const int sa = s[3] * alpha / 255;
        // Besides saving work, this keeps the division below defined, since `outA` is at least
        // `sa`.
        if (sa == 0) continue;
        uint8_t* d = &rgba[(static_cast<std::size_t>(ty) * width + tx) * 4];
        const int da = d[3];
        // Source-over blending in straight alpha, hence the division by `outA`. With `sa` and `da`
        // both 128, `outA` is 128 + 63 = 191, and a channel of 255 over 0 becomes 32640 / 191 =
        // 170.
        const int outA = sa + da * (255 - sa) / 255;
        for (int k = 0; k < 3; ++k) {
          d[k] = static_cast<uint8_t>((s[k] * sa + d[k] * da * (255 - sa) / 255) / outA);
        }
        d[3] = static_cast<uint8_t>(outA);
      }
    }
  }
};

// One line in one colour as an RGBA surface (the caller frees it), or null for blank text.
SDL_Surface* renderLine(TTF_Font* font, const std::string& text, Rgba colour) {
  if (text.empty()) return nullptr;
  // Drawn at full alpha whatever `colour.a` is; the caller passes the opacity to `over` instead.
  SDL_Surface* rendered =
      TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255});
  if (rendered == nullptr) return nullptr;
  // RGBA32 means R, G, B, A in memory order on either endianness, which the byte indices in `over`
  // rely on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  return rgba;
}

Rgba toRgba(const Color4B& c) {
  return Rgba{c.r, c.g, c.b, c.a};
}

}  // namespace

// Builds a key from the label's properties and calls `rasterise` only on a miss. The cache owns
// the texture, so callers must not destroy the one they get.
TextureRef TextCache::get(const Label& label, Rgba colour, float pixelScale) {
  const Size& content = label.getContentSize();
  if (label.getString().empty() || content.width <= 0.f || content.height <= 0.f) return {};
  key_.clear();
  key_ += label.getString();
  // Keeps the two variable-length strings apart, so that "ab" with "c" and "a" with "bc" do not
  // share a key.
  key_ += '\x1f';
  key_ += label.getFontName();
  key_ += '\x1f';
  // Any property that changes the picture has to be in the key, or a label would go on showing its
  // old picture after that property changes.
  appendBytes(key_, label.getRenderingFontSize());
  appendBytes(key_, pixelScale);
  appendBytes(key_, content.width);
  appendBytes(key_, content.height);
  appendBytes(key_, label.getDimensions().width);
  appendBytes(key_, label.getDimensions().height);
  appendBytes(key_, label.getMaxLineWidth());
  appendBytes(key_, label.getLineHeight());
  appendBytes(key_, label.isLineBreakWithoutSpace());
  appendBytes(key_, label.getHorizontalAlignment());
  appendBytes(key_, label.getVerticalAlignment());
  appendBytes(key_, colour);
  appendBytes(key_, label.getOutlineSize());
  appendBytes(key_, label.getOutlineColor());
  appendBytes(key_, label.isShadowEnabled());
  appendBytes(key_, label.getShadowOffset());
  appendBytes(key_, label.getShadowColor());
  if (const TextureRef* found = lru_.find(key_)) return *found;
  TextureRef ref = rasterise(label, colour, pixelScale);
  // An empty result is stored too, so a font that fails to open is not tried again on every draw.
  lru_.insert(key_, ref);
  return ref;
}

TextureRef TextCache::rasterise(const Label& label, Rgba colour, float pixelScale) {
  ++rasterisations_;
  const float s = pixelScale;
  const int pixelSize = static_cast<int>(std::lround(label.getRenderingFontSize() * s));
  TTF_Font* font = fonts_->get(label.getFontName(), pixelSize);
  if (font == nullptr) return {};

  const Size& content = label.getContentSize();
  Picture picture;
  // The small subtraction absorbs float error: 200.0004 gives 200 pixels, not 201. At least one
  // pixel is kept for tiny boxes.
  picture.width = std::max(1, static_cast<int>(std::ceil(content.width * s - 1e-3f)));
  picture.height = std::max(1, static_cast<int>(std::ceil(content.height * s - 1e-3f)));
  picture.rgba.assign(static_cast<std::size_t>(picture.width) * picture.height * 4, 0);

  // Line ranges are applied to code points, not UTF-8 bytes, so a cut cannot split a character.
  const std::u32string text = utf8ToUtf32(label.getString());
  const std::vector<TextLine> lines = label.getLines();
  const float lineHeight = label.getLineHeight();
  const float textHeight = lineHeight * static_cast<float>(lines.size());
  float top = 0.f;  // points from the box's top to the first line's top
  // Text taller than the box stays at the top whatever its alignment, and loses its lower end.
  // Otherwise, centring two lines of 30 in a box of 100 gives a top of 20.
  if (content.height > textHeight) {
    if (label.getVerticalAlignment() == TextVAlignment::CENTER)
      top = (content.height - textHeight) / 2.f;
    if (label.getVerticalAlignment() == TextVAlignment::BOTTOM) top = content.height - textHeight;
  }
  const int outline = std::max(0, static_cast<int>(std::lround(label.getOutlineSize() * s)));
  const Rgba shadowColour = toRgba(label.getShadowColor());
  // The height is negated because picture rows run downwards.
  const Vec2 shadowOffset(label.getShadowOffset().width * s, -label.getShadowOffset().height * s);

  for (std::size_t i = 0; i < lines.size(); ++i) {
    // `substr` throws when its start is past the end, so the range is clamped to the text.
    const std::size_t begin = std::min(lines[i].begin, text.size());
    const std::string utf8 =
        utf32ToUtf8(text.substr(begin, std::min(lines[i].end, text.size()) - begin));
    SDL_Surface* body = renderLine(font, utf8, colour);
    if (body == nullptr) continue;
    SDL_Surface* rim = nullptr;
    if (outline > 0) {
      TTF_SetFontOutline(font, outline);
      rim = renderLine(font, utf8, toRgba(label.getOutlineColor()));
      // The outline is state on the font itself, so it is reset before the shadow and the next
      // line's body are rendered with it.
      TTF_SetFontOutline(font, 0);
    }
    // The rim is the larger picture, so fitting and aligning by it keeps the outline inside the
    // box's width as well.
    const int width = rim != nullptr ? rim->w : body->w;
    const int height = rim != nullptr ? rim->h : body->h;
    const float squeeze =
        width > picture.width ? static_cast<float>(picture.width) / static_cast<float>(width) : 1.f;
    const float drawnWidth = static_cast<float>(width) * squeeze;
    float x = 0.f;
    if (label.getHorizontalAlignment() == TextHAlignment::CENTER)
      x = (static_cast<float>(picture.width) - drawnWidth) / 2.f;
    if (label.getHorizontalAlignment() == TextHAlignment::RIGHT)
      x = static_cast<float>(picture.width) - drawnWidth;
    // The glyph run is centred in its line box.
    const float y = (top + lineHeight * static_cast<float>(i)) * s +
                    (lineHeight * s - static_cast<float>(height)) / 2.f;
    // Painted back to front: shadow, rim, then body.
    if (label.isShadowEnabled()) {
      SDL_Surface* shadow = renderLine(font, utf8, shadowColour);
      if (shadow != nullptr) {
        picture.over(*shadow, x + shadowOffset.x + outline * squeeze, y + shadowOffset.y + outline,
                     squeeze, shadowColour.a);
        SDL_FreeSurface(shadow);
      }
    }
    if (rim != nullptr) {
      picture.over(*rim, x, y, squeeze, colour.a);
      SDL_FreeSurface(rim);
    }
    // The rim extends `outline` pixels beyond the body on each side, so the body moves in by that
    // much. Only the horizontal shift is squeezed: an outline of 2 at squeeze 0.5 moves it 1 right
    // and 2 down.
    picture.over(*body, x + outline * squeeze, y + outline, squeeze, colour.a);
    SDL_FreeSurface(body);
  }
  return createTexture(sdl_, picture.rgba.data(), picture.width, picture.height);
}

}  // namespace engine::render::detail
