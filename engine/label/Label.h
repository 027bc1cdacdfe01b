// Text labels: system font, TrueType file, bitmap font (.fnt) or char map. Headless, a label
// keeps its text and style and measures itself through FontMetrics. Engine thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/label/FontMetrics.h"
#include "engine/scene/Node.h"

namespace engine {

class BMFontConfiguration;
class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

/// How a TrueType label is drawn.
struct TTFConfig {
  std::string fontFilePath;
  float fontSize = 12.f;
  bool distanceFieldEnabled = false;
  int outlineSize = 0;
};

/// Anchor (0.5, 0.5). Content size, recomputed whenever the text, font or dimensions change:
/// - width: the dimension width when it is above 0, else the widest line;
/// - height: the dimension height when both dimensions are above 0, else lines x line height;
/// lines break at "\n" and, greedily, at the dimension width (or the maximum line width), see
/// layoutText. System-font and TTF labels measure with getFontMetrics() at their font size; a
/// bitmap-font label with its .fnt's advances and line height; a char map with item width per
/// character and item height per line.
class Label : public Node {
 public:
  enum class LabelType { SYSTEM_FONT, TTF, BMFONT, CHARMAP };
  /// Font size of a label made without one (and of a bitmap-font label whose .fnt is unreadable).
  static constexpr float kDefaultFontSize = 12.f;

  /// An empty system-font label ("Arial", 12).
  static Label* create();
  static Label* createWithSystemFont(const std::string& text, const std::string& font,
                                     float fontSize, const Size& dimensions = Size::ZERO,
                                     TextHAlignment hAlignment = TextHAlignment::LEFT,
                                     TextVAlignment vAlignment = TextVAlignment::TOP);
  /// The font file is recorded, not read: headless measurement needs none.
  static Label* createWithTTF(const std::string& text, const std::string& fontFilePath,
                              float fontSize, const Size& dimensions = Size::ZERO,
                              TextHAlignment hAlignment = TextHAlignment::LEFT,
                              TextVAlignment vAlignment = TextVAlignment::TOP);
  static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                              TextHAlignment hAlignment = TextHAlignment::LEFT,
                              float maxLineWidth = 0.f);
  /// A .fnt that is missing or damaged gives a label measured with the default metrics at
  /// kDefaultFontSize, and one log line (never null).
  static Label* createWithBMFont(const std::string& bmfontPath, const std::string& text,
                                 TextHAlignment hAlignment = TextHAlignment::LEFT,
                                 float maxLineWidth = 0.f, const Vec2& imageOffset = Vec2::ZERO);
  /// Cells of itemWidth x itemHeight points in the image, the first showing `startCharMap`.
  /// A missing image logs once; the label still measures by its cells.
  static Label* createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                  int startCharMap);
  static Label* createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight,
                                  int startCharMap);

  bool init() override;

  // --- text -------------------------------------------------------------------------------------
  virtual void setString(const std::string& text);
  [[nodiscard]] const std::string& getString() const { return text_; }
  /// Code points in the text.
  [[nodiscard]] int getStringLength() const;
  /// Lines after breaking (0 for an empty text).
  [[nodiscard]] int getStringNumLines() const { return lineCount_; }

  // --- font -------------------------------------------------------------------------------------
  [[nodiscard]] LabelType getLabelType() const { return type_; }
  /// Makes it a system-font label in that font.
  void setSystemFontName(const std::string& font);
  [[nodiscard]] const std::string& getSystemFontName() const { return systemFont_; }
  /// Font size in points for system-font labels (values below 0 are taken as 0).
  void setSystemFontSize(float size);
  [[nodiscard]] float getSystemFontSize() const { return fontSize_; }
  /// Makes it a TTF label; false (log line) for an empty font path.
  bool setTTFConfig(const TTFConfig& config);
  [[nodiscard]] const TTFConfig& getTTFConfig() const { return ttf_; }
  /// Makes it a bitmap-font label; false with one log line (the label unchanged) when the .fnt
  /// is missing or damaged.
  bool setBMFontFilePath(const std::string& bmfontPath, const Vec2& imageOffset = Vec2::ZERO);
  [[nodiscard]] const std::string& getBMFontFilePath() const { return bmFontPath_; }
  /// Makes it a char-map label; false (log line) for cells that are not positive.
  bool setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
  bool setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
  [[nodiscard]] const std::string& getCharMapFile() const { return charMapFile_; }
  [[nodiscard]] int getItemWidth() const { return itemWidth_; }
  [[nodiscard]] int getItemHeight() const { return itemHeight_; }
  [[nodiscard]] int getStartCharMap() const { return startChar_; }
  /// The font size the label measures with (bitmap fonts: the .fnt's size).
  [[nodiscard]] float getRenderingFontSize() const;
  /// The font the label measures with, as it names it: the system font name, the TTF file, the
  /// .fnt file or the char-map image.
  [[nodiscard]] const std::string& getFontName() const { return fontKey(); }
  /// The parsed bitmap font, or null (not a bitmap-font label, or its .fnt did not read).
  [[nodiscard]] const BMFontConfiguration* getBMFontConfiguration() const { return bmFont_.get(); }
  /// The char-map image, or null (not a char map, or its image was missing).
  [[nodiscard]] Texture2D* getCharMapTexture() const { return charMapTexture_; }
  /// The text's lines as the label lays them out to measure itself (code-point ranges of the
  /// text in UTF-32); a drawing back end places glyphs by them.
  [[nodiscard]] std::vector<TextLine> getLines() const;

  // --- layout -----------------------------------------------------------------------------------
  /// Dimensions in points; 0 means unbounded on that axis (negative values are taken as 0).
  void setDimensions(float width, float height);
  [[nodiscard]] const Size& getDimensions() const { return dimensions_; }
  void setWidth(float width) { setDimensions(width, dimensions_.height); }
  void setHeight(float height) { setDimensions(dimensions_.width, height); }
  /// Wrap width used when no dimension width is set (0: none).
  void setMaxLineWidth(float width);
  [[nodiscard]] float getMaxLineWidth() const { return maxLineWidth_; }
  void setAlignment(TextHAlignment hAlignment) { hAlignment_ = hAlignment; }
  void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
  }
  void setHorizontalAlignment(TextHAlignment alignment) { hAlignment_ = alignment; }
  void setVerticalAlignment(TextVAlignment alignment) { vAlignment_ = alignment; }
  [[nodiscard]] TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
  [[nodiscard]] TextVAlignment getVerticalAlignment() const { return vAlignment_; }
  /// When on, lines may break between any two characters, not only at spaces (default off).
  void setLineBreakWithoutSpace(bool breakWithoutSpace);
  [[nodiscard]] bool isLineBreakWithoutSpace() const { return breakWithoutSpace_; }
  /// Replaces the line height of the metrics (0 puts the metrics' own back).
  void setLineHeight(float height);
  /// The line height in effect.
  [[nodiscard]] float getLineHeight() const;

  // --- look -------------------------------------------------------------------------------------
  /// Colour of the glyphs of system-font and TTF labels (default opaque white).
  void setTextColor(const Color4B& color) { textColor_ = color; }
  [[nodiscard]] const Color4B& getTextColor() const { return textColor_; }
  /// An outline (stroke) of `size` points, 0 or less turns it off.
  void enableOutline(const Color4B& color, int size = 1);
  /// The system-font form of an outline.
  void enableStroke(const Color3B& color, float size) {
    enableOutline(Color4B{color.r, color.g, color.b, 255}, static_cast<int>(size));
  }
  [[nodiscard]] int getOutlineSize() const { return outlineSize_; }
  [[nodiscard]] const Color4B& getOutlineColor() const { return outlineColor_; }
  void enableShadow(const Color4B& color = Color4B{0, 0, 0, 255}, const Size& offset = Size(2, -2),
                    int blurRadius = 0);
  [[nodiscard]] bool isShadowEnabled() const { return shadowEnabled_; }
  [[nodiscard]] const Size& getShadowOffset() const { return shadowOffset_; }
  [[nodiscard]] const Color4B& getShadowColor() const { return shadowColor_; }
  void enableGlow(const Color4B& color);
  [[nodiscard]] bool isGlowEnabled() const { return glowEnabled_; }
  /// Turns outline, shadow and glow off.
  void disableEffect();

 protected:
  Label() = default;
  ~Label() override;
  /// Measures the text and sets the content size.
  void updateContent();

 private:
  [[nodiscard]] const FontMetrics& metrics() const;
  void applyCharMap(Texture2D* texture, const std::string& file, int itemWidth, int itemHeight,
                    int startCharMap);
  [[nodiscard]] const std::string& fontKey() const;

  std::string text_;
  LabelType type_ = LabelType::SYSTEM_FONT;
  std::string systemFont_ = "Arial";
  float fontSize_ = kDefaultFontSize;
  TTFConfig ttf_;
  std::string bmFontPath_;
  Vec2 bmImageOffset_;
  std::shared_ptr<const BMFontConfiguration> bmFont_;  // null: measure with the default metrics
  std::string charMapFile_;
  RefPtr<Texture2D> charMapTexture_;  // null when the image was missing
  int itemWidth_ = 0;
  int itemHeight_ = 0;
  int startChar_ = 0;
  std::shared_ptr<const FontMetrics> charMapMetrics_;

  Size dimensions_;
  float maxLineWidth_ = 0.f;
  TextHAlignment hAlignment_ = TextHAlignment::LEFT;
  TextVAlignment vAlignment_ = TextVAlignment::TOP;
  bool breakWithoutSpace_ = false;
  float lineHeightOverride_ = 0.f;
  int lineCount_ = 0;

  Color4B textColor_;
  int outlineSize_ = 0;
  Color4B outlineColor_;
  bool shadowEnabled_ = false;
  Size shadowOffset_;
  Color4B shadowColor_;
  bool glowEnabled_ = false;
  Color4B glowColor_;
};

}  // namespace engine
