// Labels: font selection, measurement through FontMetrics, and text effects as plain state.
#include "engine/label/Label.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/label/BMFontConfiguration.h"
#include "engine/label/FontMetrics.h"
#include "engine/label/Utf8.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace engine {
namespace {

// A char map: every character one cell wide, every line one cell high.
class CharMapMetrics final : public FontMetrics {
 public:
  CharMapMetrics(int itemWidth, int itemHeight)
      : width_(static_cast<float>(itemWidth)), height_(static_cast<float>(itemHeight)) {}
  // Font and size are ignored, and kerning stays the base class's 0, so a line measures characters
  // x cell width: 5 characters in 16-wide cells give 80.
  float advance(char32_t, const std::string&, float) const override { return width_; }
  float lineHeight(const std::string&, float) const override { return height_; }

 private:
  float width_;
  float height_;
};

// fontKey() returns a reference, so its fallback needs a string that outlives the call.
const std::string& emptyString() {
  static const std::string empty;
  return empty;
}

}  // namespace

Label* Label::create() {
  auto* label = new Label();
  return autoreleaseIfInitialised(label, label->init());
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font,
                                   float fontSize, const Size& dimensions,
                                   TextHAlignment hAlignment, TextVAlignment vAlignment) {
  // Nearly every setter here measures the label again. Setting the text last means those passes
  // run over an empty string and the real text is laid out once, with font and dimensions in
  // place.
  Label* label = create();
  label->setSystemFontName(font);
  label->setSystemFontSize(fontSize);
  label->setDimensions(dimensions.width, dimensions.height);
  label->setAlignment(hAlignment, vAlignment);
  label->setString(text);
  return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFilePath,
                            float fontSize, const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
  TTFConfig config;
  config.fontFilePath = fontFilePath;
  config.fontSize = fontSize;
  // The inner call already sets the text and measures it unwrapped (maximum line width 0);
  // setDimensions() then measures again with the real bounds. The vertical alignment is only
  // stored.
  Label* label = createWithTTF(config, text, hAlignment, 0.f);
  label->setDimensions(dimensions.width, dimensions.height);
  label->setVerticalAlignment(vAlignment);
  return label;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text,
                            TextHAlignment hAlignment, float maxLineWidth) {
  Label* label = create();
  // An empty font path is refused here, and the label then carries the text in the system font it
  // was created with.
  label->setTTFConfig(config);
  label->setHorizontalAlignment(hAlignment);
  label->setMaxLineWidth(maxLineWidth);
  label->setString(text);
  return label;
}

Label* Label::createWithBMFont(const std::string& bmfontPath, const std::string& text,
                               TextHAlignment hAlignment, float maxLineWidth,
                               const Vec2& imageOffset) {
  Label* label = create();
  if (!label->setBMFontFilePath(bmfontPath, imageOffset)) {
    // Keep the label, measured with the default metrics, so the missing font shows in the log.
    label->type_ = LabelType::BMFONT;
    // The failed load changed nothing, so bmFont_ is still null in this new label and metrics()
    // falls back to getFontMetrics() at the initial size of 12. No measuring is needed yet, since
    // setString() below does it.
    label->bmFontPath_ = bmfontPath;
    label->bmImageOffset_ = imageOffset;
  }
  label->setHorizontalAlignment(hAlignment);
  label->setMaxLineWidth(maxLineWidth);
  label->setString(text);
  return label;
}

Label* Label::createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                int startCharMap) {
  Label* label = create();
  // setCharMap() fails for bad cells as well as for a missing image; the size test lets only the
  // missing image through. With bad cells the label stays an empty system-font one.
  if (!label->setCharMap(charMapFile, itemWidth, itemHeight, startCharMap) && itemWidth > 0 &&
      itemHeight > 0) {
    // No image: keep a char-map label measured by its cells, so the missing file shows in the log.
    label->applyCharMap(nullptr, charMapFile, itemWidth, itemHeight, startCharMap);
  }
  return label;
}

Label* Label::createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight,
                                int startCharMap) {
  Label* label = create();
  // A refusal is logged and leaves an empty system-font label, so callers get a label either way.
  label->setCharMap(texture, itemWidth, itemHeight, startCharMap);
  return label;
}

Label::~Label() = default;

bool Label::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

// Measures even when the text is the same, so setting it again also picks up font metrics
// installed since the last call.
void Label::setString(const std::string& text) {
  text_ = text;
  updateContent();
}

// Decodes the text on each call and counts code points, not bytes: a two-byte "é" counts as 1.
int Label::getStringLength() const { return static_cast<int>(utf8ToUtf32(text_).size()); }

void Label::setSystemFontName(const std::string& font) {
  type_ = LabelType::SYSTEM_FONT;
  systemFont_ = font;
  updateContent();
}

// Changes the size but not the label type; a negative size becomes 0.
void Label::setSystemFontSize(float size) {
  fontSize_ = std::max(0.f, size);
  updateContent();
}

// The path is checked before any member changes, so a refused config leaves the label as it was.
bool Label::setTTFConfig(const TTFConfig& config) {
  if (config.fontFilePath.empty()) {
    log("Label: setTTFConfig refused: no font file");
    return false;
  }
  type_ = LabelType::TTF;
  ttf_ = config;
  // The stored copy gets the same clamp as fontSize_, so getTTFConfig() reports the size used for
  // measuring. An outline size of 0 leaves an outline enabled earlier in place.
  ttf_.fontSize = std::max(0.f, config.fontSize);
  fontSize_ = ttf_.fontSize;
  if (config.outlineSize > 0) outlineSize_ = config.outlineSize;
  updateContent();
  return true;
}

bool Label::setBMFontFilePath(const std::string& bmfontPath, const Vec2& imageOffset) {
  // Loaded into a local first: type, path and font change together only once the load has
  // succeeded.
  std::shared_ptr<const BMFontConfiguration> font = BMFontConfiguration::load(bmfontPath);
  if (!font) return false;  // logged by the loader
  type_ = LabelType::BMFONT;
  bmFontPath_ = bmfontPath;
  bmImageOffset_ = imageOffset;
  bmFont_ = std::move(font);
  updateContent();
  return true;
}

bool Label::setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                       int startCharMap) {
  // Bad cells are refused before the cache is asked, so they cause no image load.
  if (itemWidth <= 0 || itemHeight <= 0) {
    log("Label: char map '%s' refused: cells of %d x %d", charMapFile.c_str(), itemWidth, itemHeight);
    return false;
  }
  Texture2D* texture = TextureCache::getInstance()->addImage(charMapFile);
  if (texture == nullptr) return false;  // the cache has logged the file
  applyCharMap(texture, charMapFile, itemWidth, itemHeight, startCharMap);
  return true;
}

bool Label::setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
  if (texture == nullptr || itemWidth <= 0 || itemHeight <= 0) {
    log("Label: char map refused: it needs a texture and cells above 0 x 0 (got %d x %d)",
        itemWidth, itemHeight);
    return false;
  }
  applyCharMap(texture, texture->getPath(), itemWidth, itemHeight, startCharMap);
  return true;
}

// Shared last step of both setCharMap() overloads and of the missing-image fallback, hence a null
// texture is allowed. Callers must have checked that the cells are above 0.
void Label::applyCharMap(Texture2D* texture, const std::string& file, int itemWidth,
                         int itemHeight, int startCharMap) {
  charMapTexture_ = texture;
  charMapFile_ = file;
  type_ = LabelType::CHARMAP;
  itemWidth_ = itemWidth;
  itemHeight_ = itemHeight;
  startChar_ = startCharMap;
  // The cell size is fixed when the metrics are built, so each change needs a new object, and it
  // must exist before updateContent() reads it through metrics().
  charMapMetrics_ = std::make_shared<CharMapMetrics>(itemWidth, itemHeight);
  updateContent();
}

float Label::getRenderingFontSize() const {
  if (type_ == LabelType::BMFONT && bmFont_) return static_cast<float>(bmFont_->getFontSize());
  if (type_ == LabelType::CHARMAP) return static_cast<float>(itemHeight_);
  return fontSize_;
}

void Label::setDimensions(float width, float height) {
  dimensions_ = Size(std::max(0.f, width), std::max(0.f, height));
  updateContent();
}

// Has an effect on wrapping only while the dimension width is 0; see getLines().
void Label::setMaxLineWidth(float width) {
  maxLineWidth_ = std::max(0.f, width);
  updateContent();
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace) {
  breakWithoutSpace_ = breakWithoutSpace;
  updateContent();
}

void Label::setLineHeight(float height) {
  lineHeightOverride_ = std::max(0.f, height);
  updateContent();
}

// The type is tested before the pointer, so data left from an earlier font kind is not used. The
// reference can dangle once the font or the installed metrics are replaced; fetch it anew for each
// measurement.
const FontMetrics& Label::metrics() const {
  if (type_ == LabelType::BMFONT && bmFont_) return bmFont_->metrics();
  if (type_ == LabelType::CHARMAP && charMapMetrics_) return *charMapMetrics_;
  return getFontMetrics();
}

const std::string& Label::fontKey() const {
  switch (type_) {
    case LabelType::SYSTEM_FONT: return systemFont_;
    case LabelType::TTF: return ttf_.fontFilePath;
    case LabelType::BMFONT: return bmFontPath_;
    case LabelType::CHARMAP: return charMapFile_;
  }
  return emptyString();
}

// An override above 0 wins. Otherwise, with the default metrics, size 12 gives 12 x 1.25 = 15.
float Label::getLineHeight() const {
  if (lineHeightOverride_ > 0.f) return lineHeightOverride_;
  return metrics().lineHeight(fontKey(), fontSize_);
}

// Lays the text out anew on each call. The dimension width beats the maximum line width: with 200
// and 100 set, lines wrap at 200.
std::vector<TextLine> Label::getLines() const {
  TextLayoutOptions options;
  options.wrapWidth = dimensions_.width > 0.f ? dimensions_.width : maxLineWidth_;
  options.breakAnywhere = breakWithoutSpace_;
  return layoutText(utf8ToUtf32(text_), metrics(), fontKey(), fontSize_, options);
}

// Setters that affect measurement end here, after storing their values. With the default metrics
// at size 12, "Hi\nyou" has lines of 12 and 18, so the size is 18 x 30. Empty text has no lines
// and, without dimensions, measures 0 x 0.
void Label::updateContent() {
  std::vector<TextLine> lines = getLines();
  lineCount_ = static_cast<int>(lines.size());
  float widest = 0.f;
  for (const TextLine& line : lines) widest = std::max(widest, line.width);
  Size size;
  size.width = dimensions_.width > 0.f ? dimensions_.width : widest;
  // A dimension height counts only together with a width: for dimensions 0 x 50, one line of
  // height 15 still gives a height of 15.
  size.height = dimensions_.width > 0.f && dimensions_.height > 0.f
                    ? dimensions_.height
                    : static_cast<float>(lineCount_) * getLineHeight();
  setContentSize(size);
}

// Effects are plain state: they do not enter the measurement, so no updateContent() is needed.
void Label::enableOutline(const Color4B& color, int size) {
  outlineColor_ = color;
  outlineSize_ = std::max(0, size);
}

void Label::enableShadow(const Color4B& color, const Size& offset, int) {
  shadowEnabled_ = true;
  shadowColor_ = color;
  shadowOffset_ = offset;
}

void Label::enableGlow(const Color4B& color) {
  glowEnabled_ = true;
  glowColor_ = color;
}

// The outline has no flag of its own; size 0 is its off state. Colours and the shadow offset are
// kept.
void Label::disableEffect() {
  outlineSize_ = 0;
  shadowEnabled_ = false;
  glowEnabled_ = false;
}

}  // namespace engine
