// Anti-aliased shapes and TrueType text on an RGBA picture.
#include "tools/artgen/Raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

// Coverage comes in steps of 1/16, since a pixel is tested at 4 x 4 points. Raising this smooths
// edges, but the inside() calls per pixel grow with its square.
constexpr int kSamples = 4;  // per axis, per pixel
constexpr float kPi = 3.14159265358979f;

uint8_t clampByte(float v) {
  // Clamping comes first because converting an out-of-range float to a byte is undefined. The
  // added 0.5 then rounds to nearest: 127.5 gives 128, and 255 becomes 255.5, which truncates back
  // to 255.
  return static_cast<uint8_t>(std::clamp(v, 0.f, 255.f) + 0.5f);
}

}  // namespace

// Blends each channel linearly, alpha included. A t outside 0..1 extrapolates and is held to the
// byte range.
Colour mix(Colour a, Colour b, float t) {
  return Colour{clampByte(a.r + (b.r - a.r) * t), clampByte(a.g + (b.g - a.g) * t),
                clampByte(a.b + (b.b - a.b) * t), clampByte(a.a + (b.a - a.a) * t)};
}

Colour shade(Colour c, float factor) {
  return Colour{clampByte(c.r * factor), clampByte(c.g * factor), clampByte(c.b * factor), c.a};
}

Raster::Raster(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

Colour Raster::at(int x, int y) const {
  // Outside the picture reads as transparent, so callers need no bounds check of their own.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Colour{0, 0, 0, 0};
  const uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return Colour{p[0], p[1], p[2], p[3]};
}

void Raster::over(int x, int y, Colour c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* d = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  const float sa = c.a / 255.f * coverage;
  // Leaving here also protects the division below: past this point outA is at least sa, so it is
  // above zero.
  if (sa <= 0.f) return;
  const float da = d[3] / 255.f;
  const float outA = sa + da * (1.f - sa);
  const uint8_t s[3] = {c.r, c.g, c.b};
  // Straight alpha needs the weighted sum divided by the resulting alpha. Black at coverage 0.5
  // over opaque white gives outA 1 and channels of 128; over a transparent pixel it gives outA 0.5
  // and pure black, with no tint from the hidden colour below.
  for (int k = 0; k < 3; ++k) d[k] = clampByte((s[k] * sa + d[k] * da * (1.f - sa)) / outA);
  d[3] = clampByte(outA * 255.f);
}

void Raster::fill(const Shape& shape, const std::function<Colour(float, float)>& paint) {
  const float step = 1.f / kSamples;
  // The shape's bounds are clipped to the picture, so shapes may hang over its edges. The end
  // bounds are exclusive.
  const int x0 = shape.whole ? 0 : std::max(0, static_cast<int>(std::floor(shape.x0)));
  const int y0 = shape.whole ? 0 : std::max(0, static_cast<int>(std::floor(shape.y0)));
  const int x1 = shape.whole ? width_ : std::min(width_, static_cast<int>(std::ceil(shape.x1)) + 1);
  const int y1 =
      shape.whole ? height_ : std::min(height_, static_cast<int>(std::ceil(shape.y1)) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      int hits = kSamples * kSamples;
      if (!shape.whole) {
        hits = 0;
        for (int sy = 0; sy < kSamples; ++sy) {
          for (int sx = 0; sx < kSamples; ++sx) {
            // Samples sit at the centres of the sub-cells, at 0.125, 0.375, 0.625 and 0.875 across
            // the pixel.
            if (shape.inside(x + (sx + 0.5f) * step, y + (sy + 0.5f) * step)) ++hits;
          }
        }
      }
      // The paint is asked once per pixel, at its centre, even when that centre lies outside the
      // shape. Only the coverage varies along an edge: 8 hits of 16 lay the colour at 0.5.
      if (hits > 0)
        over(x, y, paint(x + 0.5f, y + 0.5f), static_cast<float>(hits) / (kSamples * kSamples));
    }
  }
}

void Raster::fill(const Shape& shape, Colour colour) {
  fill(shape, [colour](float, float) { return colour; });
}

void Raster::draw(const Raster& other, int x, int y) {
  for (int row = 0; row < other.height(); ++row) {
    for (int column = 0; column < other.width(); ++column) {
      const Colour c = other.at(column, row);
      // The source alpha travels as coverage with the colour made opaque, so it is applied once.
      if (c.a > 0) over(x + column, y + row, Colour{c.r, c.g, c.b, 255}, c.a / 255.f);
    }
  }
}

Shape everywhere() {
  Shape shape;
  shape.inside = [](float, float) { return true; };
  shape.whole = true;
  return shape;
}

Shape roundedRect(float x, float y, float w, float h, float radius) {
  // A radius above half the shorter side would put the low bound of the clamps below past their
  // high bound. For a 20 x 10 box, a radius of 8 becomes 5.
  radius = std::min(radius, std::min(w, h) / 2.f);
  Shape shape{[=](float px, float py) {
                if (px < x || py < y || px > x + w || py > y + h) return false;
                // (cx, cy) is the nearest point of the box shrunk by the radius, so one distance
                // test serves edges and corners. In a 10 x 10 box at the origin with radius 4, the
                // point (1, 1) is measured from (4, 4): 9 + 9 exceeds 16, so it is outside.
                const float cx = std::clamp(px, x + radius, x + w - radius);
                const float cy = std::clamp(py, y + radius, y + h - radius);
                const float dx = px - cx;
                const float dy = py - cy;
                return dx * dx + dy * dy <= radius * radius;
              },
              x, y, x + w, y + h};
  return shape;
}

Shape ellipse(float cx, float cy, float rx, float ry) {
  return Shape{[=](float px, float py) {
                 // A flat ellipse holds nothing, and the test keeps the divisions below from
                 // dividing by zero.
                 if (rx <= 0.f || ry <= 0.f) return false;
                 const float dx = (px - cx) / rx;
                 const float dy = (py - cy) / ry;
                 return dx * dx + dy * dy <= 1.f;
               },
               cx - rx, cy - ry, cx + rx, cy + ry};
}

Shape polygon(std::vector<std::pair<float, float>> points) {
  Shape shape;
  // The bounds start inverted so that the first point sets them. With no points they stay inverted
  // and a fill visits no pixel.
  shape.x0 = shape.y0 = 1e9f;
  shape.x1 = shape.y1 = -1e9f;
  for (const auto& [x, y] : points) {
    shape.x0 = std::min(shape.x0, x);
    shape.y0 = std::min(shape.y0, y);
    shape.x1 = std::max(shape.x1, x);
    shape.y1 = std::max(shape.y1, y);
  }
  shape.inside = [points = std::move(points)](float px, float py) {
    // Even-odd crossings of a ray to the right.
    bool inside = false;
    const std::size_t n = points.size();
    // Starting j at the last point closes the outline, so the first point need not be repeated.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      const auto [xi, yi] = points[i];
      const auto [xj, yj] = points[j];
      // The strict comparison on both ends counts a shared corner once and skips horizontal edges,
      // for which the division would be by zero.
      if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
  };
  return shape;
}

Shape either(Shape a, Shape b) {
  Shape shape;
  shape.x0 = std::min(a.x0, b.x0);
  shape.y0 = std::min(a.y0, b.y0);
  shape.x1 = std::max(a.x1, b.x1);
  shape.y1 = std::max(a.y1, b.y1);
  shape.whole = a.whole || b.whole;
  shape.inside = [a = std::move(a.inside), b = std::move(b.inside)](float x, float y) {
    return a(x, y) || b(x, y);
  };
  return shape;
}

Shape ringOf(Shape outer, Shape inner) {
  Shape shape = outer;
  shape.whole = false;
  shape.inside = [outer = std::move(outer.inside), inner = std::move(inner.inside)](
                     float x, float y) { return outer(x, y) && !inner(x, y); };
  return shape;
}

namespace {

// The part of `shape` on one side of the line at `y`.
Shape cutAt(Shape shape, float y, bool keepAbove) {
  // The bounds are only tightened, never widened: a shape spanning y 10 to 30, kept above 18, is
  // sampled over 10 to 18. Points exactly on the line belong to neither side.
  Shape out = shape;
  out.whole = false;
  if (keepAbove) {
    out.y1 = std::min(shape.y1, y);
  } else {
    out.y0 = std::max(shape.y0, y);
  }
  out.inside = [inside = std::move(shape.inside), y, keepAbove](float px, float py) {
    return (keepAbove ? py < y : py > y) && inside(px, py);
  };
  return out;
}

}  // namespace

Shape above(Shape shape, float y) {
  return cutAt(std::move(shape), y, true);
}

Shape below(Shape shape, float y) {
  return cutAt(std::move(shape), y, false);
}

Shape star(float cx, float cy, float outer, float inner) {
  std::vector<std::pair<float, float>> points;
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    // Ten corners, 36 degrees apart, alternate between the two radii. The start at -90 degrees
    // points up because y grows downward.
    const float angle = -kPi / 2.f + static_cast<float>(i) * kPi / 5.f;
    points.emplace_back(cx + r * std::cos(angle), cy + r * std::sin(angle));
  }
  return polygon(std::move(points));
}

TextPainter::TextPainter(std::string fontFile) : file_(std::move(fontFile)) {
  ok_ = TTF_Init() == 0;
}

TextPainter::~TextPainter() {
  // Fonts must be closed before TTF_Quit, which shuts down the library they belong to.
  for (auto& [size, font] : fonts_) {
    if (font != nullptr) TTF_CloseFont(font);
  }
  if (ok_) TTF_Quit();
}

TTF_Font* TextPainter::font(int size) {
  if (!ok_) return nullptr;
  // Clamped before the lookup, so sizes beyond the range share one cached font.
  size = std::clamp(size, 4, 400);
  for (auto& [s, f] : fonts_) {
    if (s == size) return f;
  }
  TTF_Font* f = TTF_OpenFont(file_.c_str(), size);
  // A failed open is stored as null too, so the file is not tried again for that size.
  fonts_.emplace_back(size, f);
  return f;
}

Raster TextPainter::render(const std::string& text, int size, Colour colour, int outline,
                           Colour outlineColour, bool bold) {
  TTF_Font* f = font(size);
  if (f == nullptr || text.empty()) return Raster(0, 0);
  TTF_SetFontStyle(f, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  auto glyphs = [&](int rim, Colour c) -> SDL_Surface* {
    // The font is cached and shared, so the outline is set back to 0 straight after rendering; the
    // style is likewise restored below.
    TTF_SetFontOutline(f, rim);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
    TTF_SetFontOutline(f, 0);
    if (rendered == nullptr) return nullptr;
    // RGBA32 fixes the byte order in memory on every platform, which is what lets lay() read alpha
    // at offset 3.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    return rgba;
  };
  SDL_Surface* body = glyphs(0, colour);
  SDL_Surface* rim = outline > 0 ? glyphs(outline, outlineColour) : nullptr;
  TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
  if (body == nullptr) {
    if (rim != nullptr) SDL_FreeSurface(rim);
    return Raster(0, 0);
  }
  // The rim picture is the larger one, reaching `outline` pixels beyond the body on each side, so
  // it sets the size and the body is laid inset by that much.
  const int w = rim != nullptr ? rim->w : body->w;
  const int h = rim != nullptr ? rim->h : body->h;
  Raster out(w, h);
  auto lay = [&out](const SDL_Surface* s, int dx, int dy, Colour c) {
    for (int y = 0; y < s->h; ++y) {
      // Rows are stepped by pitch, as a surface may pad them beyond 4 bytes per pixel.
      const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < s->w; ++x) {
        if (row[x * 4 + 3] > 0) out.over(dx + x, dy + y, c, row[x * 4 + 3] / 255.f);
      }
    }
  };
  if (rim != nullptr) {
    lay(rim, 0, 0, outlineColour);
    SDL_FreeSurface(rim);
  }
  lay(body, outline, outline, colour);
  SDL_FreeSurface(body);
  return out;
}

void TextPainter::draw(Raster& raster, const std::string& text, float x, float y, float w, float h,
                       Colour colour, int maxSize, int outline, Colour outlineColour, bool bold) {
  if (text.empty() || w <= 0.f || h <= 0.f) return;
  // The largest size whose run fits the box.
  for (int size = std::max(4, maxSize); size >= 4; size -= std::max(1, size / 12)) {
    TTF_Font* f = font(size);
    if (f == nullptr) return;
    int tw = 0;
    int th = 0;
    TTF_SetFontStyle(f, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SizeUTF8(f, text.c_str(), &tw, &th);
    TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
    tw += 2 * outline;
    th += 2 * outline;
    // At size 4 the text is drawn even if it overflows the box, still centred on it.
    if ((tw <= w && th <= h) || size <= 4) {
      const Raster run = render(text, size, colour, outline, outlineColour, bold);
      raster.draw(run, static_cast<int>(std::lround(x + (w - run.width()) / 2.f)),
                  static_cast<int>(std::lround(y + (h - run.height()) / 2.f)));
      return;
    }
  }
}

}  // namespace artgen
