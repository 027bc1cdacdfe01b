// A picture being drawn: straight-alpha RGBA pixels with anti-aliased shapes (each pixel's
// coverage from 4 x 4 samples) laid "over" what is there, and text from SDL_ttf.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace artgen {

struct Colour {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

/// A region to fill: a test of points, and bounds outside which it holds for none.
struct Shape {
  std::function<bool(float, float)> inside;
  float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
  bool whole = false;  // holds everywhere: no sampling needed
};

/// Colours by name for the placeholder looks.
[[nodiscard]] Colour mix(Colour a, Colour b, float t);
[[nodiscard]] Colour shade(Colour c, float factor);  // factor < 1 darker, > 1 lighter

class Raster {
 public:
  Raster(int width, int height);

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  /// RGBA, top row first.
  [[nodiscard]] const std::vector<uint8_t>& pixels() const { return pixels_; }
  [[nodiscard]] Colour at(int x, int y) const;

  /// Covers the picture's pixels inside `shape` (x right, y down, in pixels, tested at sample
  /// points within its bounds), in `paint(x, y)`.
  void fill(const Shape& shape, const std::function<Colour(float, float)>& paint);
  void fill(const Shape& shape, Colour colour);
  /// Lays another picture over this one with its top left at (x, y).
  void draw(const Raster& other, int x, int y);
  /// Lays `c` over one pixel at `coverage` (0..1); outside the picture nothing happens.
  void over(int x, int y, Colour c, float coverage);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

// Shapes (pixels, y down).
[[nodiscard]] Shape everywhere();
[[nodiscard]] Shape roundedRect(float x, float y, float w, float h, float radius);
[[nodiscard]] Shape ellipse(float cx, float cy, float rx, float ry);
[[nodiscard]] Shape polygon(std::vector<std::pair<float, float>> points);
[[nodiscard]] Shape either(Shape a, Shape b);
/// The part of `outer` outside `inner`.
[[nodiscard]] Shape ringOf(Shape outer, Shape inner);
/// The part of `shape` above (y less than) `y`, or below it.
[[nodiscard]] Shape above(Shape shape, float y);
[[nodiscard]] Shape below(Shape shape, float y);
/// A five-pointed star centred at (cx, cy), points up.
[[nodiscard]] Shape star(float cx, float cy, float outer, float inner);

/// Text drawn with one TrueType font file at any size.
class TextPainter {
 public:
  explicit TextPainter(std::string fontFile);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  [[nodiscard]] bool ok() const { return ok_; }
  /// `text` (UTF-8) as large as fits in the box (at most `maxSize` pixels), centred in it, in
  /// `colour` with an outline of `outline` pixels in `outlineColour` (0: none).
  void draw(Raster& raster, const std::string& text, float x, float y, float w, float h,
            Colour colour, int maxSize, int outline = 0, Colour outlineColour = {},
            bool bold = false);
  /// One glyph run at exactly `size` pixels: its picture (empty for blank text).
  [[nodiscard]] Raster render(const std::string& text, int size, Colour colour, int outline = 0,
                              Colour outlineColour = {}, bool bold = false);
  /// The font at `size` pixels (opened once), or null.
  TTF_Font* font(int size);

 private:
  std::string file_;
  bool ok_ = false;
  std::vector<std::pair<int, TTF_Font*>> fonts_;
};

}  // namespace artgen
