// Menu items: the tappable entries of a Menu. A plain item (a tappable container), image and
// sprite items (normal, selected and disabled pictures), label, font and atlas-font items, and
// toggles that step through sub-items. Engine thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;

/// Anchor (0.5, 0.5). A Menu selects, unselects and activates its items; activate() calls the
/// callback with the item as sender when the item is enabled.
class MenuItem : public Node {
 public:
  using Callback = std::function<void(Ref* sender)>;

  static MenuItem* create();
  static MenuItem* create(const Callback& callback);

  bool init() override;
  /// Calls the callback (when enabled). Warning: the callback may remove the item or its menu.
  virtual void activate();
  /// The finger is on the item.
  virtual void selected();
  /// The finger left the item, lifted or was cancelled.
  virtual void unselected();
  virtual void setEnabled(bool enabled);
  [[nodiscard]] bool isEnabled() const { return enabled_; }
  [[nodiscard]] bool isSelected() const { return selected_; }
  void setCallback(const Callback& callback) { callback_ = callback; }
  /// The item's rectangle in its parent's space (its bounding box).
  [[nodiscard]] Rect rect() const { return getBoundingBox(); }

 protected:
  MenuItem() = default;

 private:
  Callback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

/// Shows a normal picture, and a selected or disabled one when it has them; any may be null.
/// The content size is the normal picture's. A disabled item shows its disabled picture (or the
/// normal one) and ignores taps.
class MenuItemSprite : public MenuItem {
 public:
  static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback);
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                const Callback& callback = nullptr);

  /// Each replaces the picture (a child of the item, anchor (0, 0) at (0, 0)); null removes it.
  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  [[nodiscard]] Node* getNormalImage() const { return normal_; }
  [[nodiscard]] Node* getSelectedImage() const { return selected_; }
  [[nodiscard]] Node* getDisabledImage() const { return disabled_; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 protected:
  MenuItemSprite() = default;
  bool initWithImages(Node* normal, Node* selected, Node* disabled, const Callback& callback);
  void updateImagesVisibility();

 private:
  void replaceImage(Node*& slot, Node* image, int z);

  Node* normal_ = nullptr;  // children of the item (the item holds them)
  Node* selected_ = nullptr;
  Node* disabled_ = nullptr;
};

/// A sprite item made from image files (any name may be empty) or sprite frames.
class MenuItemImage : public MenuItemSprite {
 public:
  static MenuItemImage* create();
  static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                               const Callback& callback);
  static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                               const std::string& disabledImage = "",
                               const Callback& callback = nullptr);

  void setNormalSpriteFrame(SpriteFrame* frame);
  void setSelectedSpriteFrame(SpriteFrame* frame);
  void setDisabledSpriteFrame(SpriteFrame* frame);

 protected:
  MenuItemImage() = default;
};

/// Wraps a label (any node; a Label or LabelAtlas also takes setString). Selecting zooms the
/// label to 1.2 times its scale over 0.1 s, unselecting zooms back; disabling tints it grey.
class MenuItemLabel : public MenuItem {
 public:
  static constexpr int kZoomActionTag = 0x4D5A4F4F;  // "MZOO"
  static MenuItemLabel* create(Node* label, const Callback& callback = nullptr);

  /// Replaces the label (a child, anchor (0, 0) at (0, 0)); the content size becomes its size.
  void setLabel(Node* label);
  [[nodiscard]] Node* getLabel() const { return label_; }
  /// Sets the text of a Label or LabelAtlas and takes its new size.
  void setString(const std::string& text);
  [[nodiscard]] std::string getString() const;
  void setDisabledColor(const Color3B& color) { disabledColor_ = color; }
  [[nodiscard]] const Color3B& getDisabledColor() const { return disabledColor_; }

  void activate() override;
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 protected:
  MenuItemLabel() = default;
  bool initWithLabel(Node* label, const Callback& callback);

 private:
  void zoomTo(float scale);

  Node* label_ = nullptr;  // a child of the item
  Color3B colorBackup_ = Color3B::WHITE;
  Color3B disabledColor_{126, 126, 126};
  float originalScale_ = 1.f;
};

/// A label item over a character-atlas label.
class MenuItemAtlasFont : public MenuItemLabel {
 public:
  /// Null (log line) when the atlas cells are not positive.
  static MenuItemAtlasFont* create(const std::string& value, const std::string& charMapFile,
                                   int itemWidth, int itemHeight, char startCharMap,
                                   const Callback& callback = nullptr);

 protected:
  MenuItemAtlasFont() = default;
};

/// A label item over a system-font label. Items take the class-wide font name and size in force
/// when they are created (defaults "Marker Felt", 32).
class MenuItemFont : public MenuItemLabel {
 public:
  static constexpr const char* kDefaultFontName = "Marker Felt";
  static constexpr int kDefaultFontSize = 32;

  static MenuItemFont* create(const std::string& value, const Callback& callback = nullptr);
  static void setFontSize(int size);
  [[nodiscard]] static int getFontSize();
  static void setFontName(const std::string& name);
  [[nodiscard]] static const std::string& getFontName();
  /// Restores the class-wide defaults.
  static void resetDefaults();

  /// This item's own font size and name (the label is rebuilt).
  void setFontSizeObj(int size);
  [[nodiscard]] int getFontSizeObj() const { return fontSize_; }
  void setFontNameObj(const std::string& name);
  [[nodiscard]] const std::string& getFontNameObj() const { return fontName_; }

 protected:
  MenuItemFont() = default;

 private:
  struct Defaults {
    std::string fontName = kDefaultFontName;
    int fontSize = kDefaultFontSize;
  };
  static Defaults& defaults();
  void rebuildLabel();

  std::string fontName_;
  int fontSize_ = 0;
};

/// Steps through sub-items: a tap advances the selected index (wrapping), then calls back. The
/// selected sub-item is the one child shown, centred; the content size is its size.
class MenuItemToggle : public MenuItem {
 public:
  static MenuItemToggle* create();
  static MenuItemToggle* create(MenuItem* item);
  static MenuItemToggle* createWithCallback(const Callback& callback,
                                            const Vector<MenuItem*>& items);

  /// Appends a sub-item (retained); null is ignored. The first one becomes the selected one.
  void addSubItem(MenuItem* item);
  [[nodiscard]] const Vector<MenuItem*>& getSubItems() const { return subItems_; }
  /// Shows sub-item `index`; an index out of range is ignored.
  void setSelectedIndex(unsigned int index);
  [[nodiscard]] unsigned int getSelectedIndex() const { return selectedIndex_; }
  /// The selected sub-item, or null when there are none.
  [[nodiscard]] MenuItem* getSelectedItem() const;

  void activate() override;
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 protected:
  MenuItemToggle() = default;

 private:
  Vector<MenuItem*> subItems_;
  unsigned int selectedIndex_ = 0;
  MenuItem* shown_ = nullptr;  // the child currently shown (one of subItems_)
};

}  // namespace engine
