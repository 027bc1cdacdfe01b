// Labels: TrueType text as one cached picture; bitmap fonts and char maps glyph by glyph from
// their page images, placed on the lines the label lays its text out in.
#include <vector>

#include "engine/label/BMFontConfiguration.h"
#include "engine/label/Label.h"
#include "engine/label/LabelAtlas.h"
#include "engine/label/Utf8.h"
#include "engine/render/detail/NodeDrawing.h"
#include "engine/render/detail/TextCache.h"
#include "engine/render/detail/TextureStore.h"
#include "engine/textures/Texture2D.h"

namespace engine::render::detail {
namespace {

// Draws the text nodes: system and TTF labels as one picture of the whole text, bitmap fonts and
// char maps cell by cell along the label's lines. drawLabel picks the path by label type;
// drawLabelAtlas hands its bytes to drawCells as a single line. Local y grows upward while texel y
// grows downward, so tops are counted down from the box height and the texel maps have a negative
// y scale. Byte channels are multiplied with rounding, so 255 leaves the other value as it is.
uint8_t multiply(uint8_t a, uint8_t b) {
  return static_cast<uint8_t>((a * b + 127) / 255);
}

// Points from the top of the label's box to the top of its first line.
float firstLineTop(const Label& label, std::size_t lineCount) {
  const float box = label.getContentSize().height;
  const float text = label.getLineHeight() * static_cast<float>(lineCount);
  // Text taller than the box starts at the top whatever the alignment, and runs out below.
  if (box <= text) return 0.f;
  // For a box of 100 and three lines of 20, the first line starts 0, 20 or 40 points down.
  switch (label.getVerticalAlignment()) {
    case TextVAlignment::TOP:
      return 0.f;
    case TextVAlignment::CENTER:
      return (box - text) / 2.f;
    case TextVAlignment::BOTTOM:
      return box - text;
  }
  return 0.f;
}

float lineStart(const Label& label, float lineWidth) {
  // A line wider than the box isn't held back: centred, 120 in a box of 100 starts at -10 and
  // sticks out evenly.
  const float box = label.getContentSize().width;
  switch (label.getHorizontalAlignment()) {
    case TextHAlignment::LEFT:
      return 0.f;
    case TextHAlignment::CENTER:
      return (box - lineWidth) / 2.f;
    case TextHAlignment::RIGHT:
      return box - lineWidth;
  }
  return 0.f;
}

// A cell or glyph rectangle of a page image drawn over a rectangle of the label's space.
void drawCell(DrawContext& context, const TextureRef& page, const Rect& texels, const Rect& local,
              const AffineTransform& toWorld, Rgba tint) {
  // The local top left lands on the texel origin: a 16 by 16 cell at texel (32,16) drawn at (10,0)
  // gives offsets 22 and 32, so (10,16) maps to (32,16). The local size is a divisor and must not
  // be zero; both callers see to that.
  const AffineTransform toTexel{
      texels.size.width / local.size.width,
      0.f,
      0.f,
      -texels.size.height / local.size.height,
      texels.origin.x - local.origin.x * texels.size.width / local.size.width,
      texels.origin.y + local.getMaxY() * texels.size.height / local.size.height};
  context.canvas.drawTexture(page, local, toTexel, toWorld, tint);
}

void drawBitmapFont(DrawContext& context, const Label& label, const AffineTransform& toWorld) {
  const BMFontConfiguration* font = label.getBMFontConfiguration();
  if (font == nullptr) return;  // the label logged its missing font
  const TextureRef page =
      context.textures.getFontPage(label.getBMFontFilePath(), font->getAtlasName());
  if (page.texture == nullptr) return;
  // Lines are ranges of code points, so the UTF-8 text must be decoded before indexing.
  const std::u32string text = utf8ToUtf32(label.getString());
  const std::vector<TextLine> lines = label.getLines();
  const float lineHeight = label.getLineHeight();
  const float boxTop = label.getContentSize().height - firstLineTop(label, lines.size());
  const Rgba tint = displayedTint(label);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float top = boxTop - lineHeight * static_cast<float>(i);
    float pen = lineStart(label, lines[i].width);
    char32_t previous = 0;
    for (std::size_t c = lines[i].begin; c < lines[i].end && c < text.size(); ++c) {
      const BMFontConfiguration::Glyph* glyph = font->findGlyph(text[c]);
      // A character the font lacks takes no room and leaves previous alone, so its neighbours are
      // kerned with each other.
      if (glyph == nullptr) continue;
      if (previous != 0) pen += static_cast<float>(font->getKerning(previous, text[c]));
      previous = text[c];
      const Rect& r = glyph->rect;
      if (r.size.width > 0.f && r.size.height > 0.f) {
        // With the line top at 100, yOffset 4 and height 20, the glyph covers y from 76 to 96.
        const float glyphTop = top - static_cast<float>(glyph->yOffset);
        const Rect local(pen + static_cast<float>(glyph->xOffset), glyphTop - r.size.height,
                         r.size.width, r.size.height);
        drawCell(context, page, r, local, toWorld, tint);
      }
      pen += static_cast<float>(glyph->xAdvance);
    }
  }
}

// Char-map cells: code point - first code lands in cell (index % columns, index / columns).
void drawCells(DrawContext& context, const Texture2D& texture, int itemWidth, int itemHeight,
               int first, const std::u32string& text, const std::vector<TextLine>& lines,
               float boxTop, const Node& node, const AffineTransform& toWorld,
               float (*start)(const Node&, float)) {
  const TextureRef page = context.textures.get(texture);
  if (page.texture == nullptr || itemWidth <= 0 || itemHeight <= 0) return;
  const int columns = page.width / itemWidth;
  const int rows = page.height / itemHeight;
  if (columns <= 0 || rows <= 0) return;
  const Rgba tint = displayedTint(node);
  const float w = static_cast<float>(itemWidth);
  const float h = static_cast<float>(itemHeight);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float top = boxTop - h * static_cast<float>(i);
    float pen = start(node, lines[i].width);
    // The pen moves in the loop header, so a code without a cell leaves a gap one cell wide.
    for (std::size_t c = lines[i].begin; c < lines[i].end && c < text.size(); ++c, pen += w) {
      const long index = static_cast<long>(text[c]) - first;
      if (index < 0 || index >= static_cast<long>(columns) * rows) continue;
      // With first 48 and 4 columns, code 55 has index 7: column 3, row 1.
      const Rect texels(static_cast<float>(index % columns) * w,
                        static_cast<float>(index / columns) * h, w, h);
      drawCell(context, page, texels, Rect(pen, top - h, w, h), toWorld, tint);
    }
  }
}

float labelLineStart(const Node& node, float width) {
  return lineStart(static_cast<const Label&>(node), width);
}
float atlasLineStart(const Node&, float) {
  return 0.f;
}

}  // namespace

void drawLabel(DrawContext& context, const Label& label, const AffineTransform& toWorld) {
  switch (label.getLabelType()) {
    case Label::LabelType::BMFONT:
      drawBitmapFont(context, label, toWorld);
      return;
    case Label::LabelType::CHARMAP:
      if (Texture2D* texture = label.getCharMapTexture()) {
        const std::vector<TextLine> lines = label.getLines();
        drawCells(context, *texture, label.getItemWidth(), label.getItemHeight(),
                  label.getStartCharMap(), utf8ToUtf32(label.getString()), lines,
                  label.getContentSize().height - firstLineTop(label, lines.size()), label, toWorld,
                  labelLineStart);
      }
      return;
    case Label::LabelType::SYSTEM_FONT:
    case Label::LabelType::TTF:
      break;
  }
  const Color4B& text = label.getTextColor();
  const Color3B& node = label.getDisplayedColor();
  // The node's opacity stays out of this colour and comes in as the tint below, so a fade asks for
  // the same colour of text.
  const Rgba colour{multiply(text.r, node.r), multiply(text.g, node.g), multiply(text.b, node.b),
                    text.a};
  const TextureRef picture = context.texts.get(label, colour, context.canvas.getPixelScale());
  if (picture.texture == nullptr) return;
  const Size& box = label.getContentSize();
  // The whole picture fills the box: 200 by 40 pixels over 100 by 20 points gives 2, -2 and an
  // offset of 40, so the box top is texel row 0. An empty box is turned away by drawTexture.
  const AffineTransform toTexel{
      static_cast<float>(picture.width) / box.width,    0.f, 0.f,
      -static_cast<float>(picture.height) / box.height, 0.f, static_cast<float>(picture.height)};
  context.canvas.drawTexture(picture, Rect(Vec2::ZERO, box), toTexel, toWorld,
                             Rgba{255, 255, 255, label.getDisplayedOpacity()});
}

void drawLabelAtlas(DrawContext& context, const LabelAtlas& label, const AffineTransform& toWorld) {
  Texture2D* texture = label.getTexture();
  if (texture == nullptr || label.getString().empty()) return;
  // One line; each byte of the text picks a cell.
  std::u32string bytes;
  // Unsigned, so that bytes above 127 stay positive codes.
  for (unsigned char c : label.getString()) bytes.push_back(c);
  // The width of 0 has no effect: atlasLineStart ignores it and starts at the left edge.
  const std::vector<TextLine> line{TextLine{0, bytes.size(), 0.f}};
  drawCells(context, *texture, label.getItemWidth(), label.getItemHeight(), label.getStartCharMap(),
            bytes, line, static_cast<float>(label.getItemHeight()), label, toWorld, atlasLineStart);
}

}  // namespace engine::render::detail
