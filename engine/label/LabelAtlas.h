// A one-line label drawn from a character atlas image: each byte of the text picks a cell.
// Engine thread only.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

/// An atlas node, not a sprite: it keeps the plain node anchor (0, 0), so callers place its
/// bottom-left corner unless they set an anchor (the font labels are centred). Content size: item
/// width x the number of bytes of the text, by item height (the height even for an empty text).
/// A missing atlas image logs once; the label still measures by its cells.
class LabelAtlas : public Node {
 public:
  static LabelAtlas* create();
  /// Null (log line) for cells that are not positive.
  static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, int startCharMap);

  bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                      int itemHeight, int startCharMap);

  void setString(const std::string& text);
  [[nodiscard]] const std::string& getString() const { return text_; }
  [[nodiscard]] const std::string& getCharMapFile() const { return charMapFile_; }
  /// The atlas texture, or null when the image was missing.
  [[nodiscard]] Texture2D* getTexture() const { return texture_; }
  [[nodiscard]] int getItemWidth() const { return itemWidth_; }
  [[nodiscard]] int getItemHeight() const { return itemHeight_; }
  /// The character code of the atlas's first cell.
  [[nodiscard]] int getStartCharMap() const { return startChar_; }

 protected:
  LabelAtlas() = default;
  ~LabelAtlas() override;

 private:
  std::string text_;
  std::string charMapFile_;
  RefPtr<Texture2D> texture_;
  int itemWidth_ = 0;
  int itemHeight_ = 0;
  int startChar_ = 0;
};

}  // namespace engine
