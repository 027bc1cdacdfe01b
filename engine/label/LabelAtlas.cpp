// Character-atlas labels.
#include "engine/label/LabelAtlas.h"

#include "engine/base/Log.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace engine {

LabelAtlas* LabelAtlas::create() {
  auto* label = new LabelAtlas();
  return autoreleaseIfInitialised(label, label->init());
}

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                               int itemWidth, int itemHeight, int startCharMap) {
  auto* label = new LabelAtlas();
  // The && runs init() first and skips initWithString() if it fails; a refusal by either one
  // reaches autoreleaseIfInitialised() as false.
  return autoreleaseIfInitialised(
      label, label->init() &&
                 label->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap));
}

LabelAtlas::~LabelAtlas() = default;

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile,
                                int itemWidth, int itemHeight, int startCharMap) {
  // Checked before any member is set, so a refused call leaves the node unchanged.
  if (itemWidth <= 0 || itemHeight <= 0) {
    log("LabelAtlas: '%s' refused: cells of %d x %d", charMapFile.c_str(), itemWidth, itemHeight);
    return false;
  }
  Texture2D* texture = TextureCache::getInstance()->addImage(charMapFile);  // logs a missing file
  texture_ = texture;
  charMapFile_ = charMapFile;
  itemWidth_ = itemWidth;
  itemHeight_ = itemHeight;
  startChar_ = startCharMap;
  // Must follow the cell sizes, which setString() multiplies by.
  setString(text);
  return true;
}

void LabelAtlas::setString(const std::string& text) {
  text_ = text;
  // Counts bytes, not code points: "12:30" in 10 x 16 cells measures 50 x 16, while a two-byte
  // UTF-8 character takes two cells. Before initWithString() the cells are 0, so the size is 0 x
  // 0.
  setContentSize(Size(static_cast<float>(itemWidth_) * static_cast<float>(text_.size()),
                      static_cast<float>(itemHeight_)));
}

}  // namespace engine
