// Menu items: selection state, pictures, labels and toggles.
#include "engine/menu/MenuItem.h"

#include "engine/actions/TransformActions.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/label/Label.h"
#include "engine/label/LabelAtlas.h"
#include "engine/sprites/Sprite.h"

namespace engine {
namespace {

// Each picture of a sprite item sits at its own z, below the item's own children.
constexpr int kNormalZ = -3;
constexpr int kSelectedZ = -2;
constexpr int kDisabledZ = -1;

// The picture an item shows for a file name, or null for an empty name.
Node* spriteOrNull(const std::string& file) {
  return file.empty() ? nullptr : Sprite::create(file);
}

Node* spriteOrNull(SpriteFrame* frame) {
  return frame == nullptr ? nullptr : Sprite::createWithSpriteFrame(frame);
}

}  // namespace

// --- MenuItem ---------------------------------------------------------------------------------

MenuItem* MenuItem::create() { return create(nullptr); }

MenuItem* MenuItem::create(const Callback& callback) {
  auto* item = new MenuItem();
  item->callback_ = callback;
  return autoreleaseIfInitialised(item, item->init());
}

bool MenuItem::init() {
  if (!Node::init()) return false;
  // Menu's align methods and the toggle place items by their centre, so they depend on this
  // anchor.
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

void MenuItem::activate() {
  // Calling an empty std::function throws, so an item without a callback stops here.
  if (!enabled_ || !callback_) return;
  // The callback may drop the last reference to this item; keep it alive for the call.
  const RefPtr<Ref> keepAlive(this);
  // A copy is called because the callback may set a new one on this item, which would destroy the
  // function while it runs.
  Callback callback = callback_;
  callback(this);
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

// --- MenuItemSprite ---------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
  return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       const Callback& callback) {
  auto* item = new MenuItemSprite();
  return autoreleaseIfInitialised(item, item->initWithImages(normal, selected, disabled, callback));
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled,
                                    const Callback& callback) {
  if (!MenuItem::init()) return false;
  setCallback(callback);
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  return true;
}

// Swaps the picture held in `slot`, one of the three member pointers, passed by reference so that
// it can be updated here. A refused picture leaves the old one in place.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int z) {
  // Setting the current picture again must stop here: it already has this item as parent and would
  // be refused below.
  if (image == slot) return;
  if (image != nullptr) {
    if (image->getParent() != nullptr) {
      log("MenuItemSprite: refused a picture that already has a parent");
      return;
    }
    image->setAnchorPoint(Vec2::ZERO);
    image->setPosition(Vec2::ZERO);
    addChild(image, z);
  }
  if (slot != nullptr) removeChild(slot, true);
  slot = image;
  updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
  replaceImage(normal_, image, kNormalZ);
  // The size is read from normal_, not from `image`, because replaceImage may have refused the new
  // picture and kept the old one.
  setContentSize(normal_ ? normal_->getContentSize() : Size::ZERO);
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selected_, image, kSelectedZ); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image, kDisabledZ); }

void MenuItemSprite::selected() {
  // The flag must change first, since updateImagesVisibility reads it to choose the picture.
  MenuItem::selected();
  updateImagesVisibility();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
  // One picture shows: disabled (when disabled and there is one), else selected (when selected
  // and there is one), else normal.
  Node* shown = normal_;
  // A disabled item without a disabled picture falls back to the normal one, even while it is
  // still marked as selected.
  if (!isEnabled() && disabled_ != nullptr) {
    shown = disabled_;
  } else if (isEnabled() && isSelected() && selected_ != nullptr) {
    shown = selected_;
  }
  // If the chosen picture is null, for instance with no normal picture, the others are all hidden.
  for (Node* image : {normal_, selected_, disabled_}) {
    if (image != nullptr) image->setVisible(image == shown);
  }
}

// --- MenuItemImage ----------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create() {
  auto* item = new MenuItemImage();
  return autoreleaseIfInitialised(item, item->initWithImages(nullptr, nullptr, nullptr, nullptr));
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage, const Callback& callback) {
  return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage,
                                     const std::string& disabledImage, const Callback& callback) {
  auto* item = new MenuItemImage();
  return autoreleaseIfInitialised(
      item, item->initWithImages(spriteOrNull(normalImage), spriteOrNull(selectedImage),
                                 spriteOrNull(disabledImage), callback));
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) { setNormalImage(spriteOrNull(frame)); }

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
  setSelectedImage(spriteOrNull(frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
  setDisabledImage(spriteOrNull(frame));
}

// --- MenuItemLabel ----------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
  auto* item = new MenuItemLabel();
  return autoreleaseIfInitialised(item, item->initWithLabel(label, callback));
}

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback) {
  if (!MenuItem::init()) return false;
  setCallback(callback);
  setLabel(label);
  return true;
}

void MenuItemLabel::setLabel(Node* label) {
  // The current label already has a parent, so without this test setting it again would be logged
  // as a refusal.
  if (label == label_) return;
  if (label != nullptr) {
    if (label->getParent() != nullptr) {
      log("MenuItemLabel: refused a label that already has a parent");
      return;
    }
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(Vec2::ZERO);
    addChild(label);
  }
  if (label_ != nullptr) removeChild(label_, true);
  label_ = label;
  setContentSize(label_ ? label_->getContentSize() : Size::ZERO);
}

void MenuItemLabel::setString(const std::string& text) {
  // Nodes of other types have no text to set here, so they and the content size stay as they are.
  if (auto* label = dynamic_cast<Label*>(label_)) {
    label->setString(text);
  } else if (auto* atlas = dynamic_cast<LabelAtlas*>(label_)) {
    atlas->setString(text);
  } else {
    return;
  }
  // New text can change the label's size, and the item's touch rectangle follows from its content
  // size.
  setContentSize(label_->getContentSize());
}

std::string MenuItemLabel::getString() const {
  if (auto* label = dynamic_cast<Label*>(label_)) return label->getString();
  if (auto* atlas = dynamic_cast<LabelAtlas*>(label_)) return atlas->getString();
  return {};
}

void MenuItemLabel::zoomTo(float scale) {
  // Stopping the previous zoom first keeps two of them from driving the scale at once. The tag is
  // also how selected() detects a zoom in progress.
  stopActionByTag(kZoomActionTag);
  Action* zoom = ScaleTo::create(0.1f, scale);
  zoom->setTag(kZoomActionTag);
  runAction(zoom);
}

void MenuItemLabel::activate() {
  if (!isEnabled()) return;
  // On a tap the menu calls unselected() just before this, which starts a zoom back. That zoom is
  // cut short, so the callback sees the item at its original scale.
  stopActionByTag(kZoomActionTag);
  setScale(originalScale_);
  MenuItem::activate();
}

void MenuItemLabel::selected() {
  if (!isEnabled()) return;
  MenuItem::selected();
  // The scale before the first zoom is the one to come back to.
  if (getActionByTag(kZoomActionTag) == nullptr) originalScale_ = getScale();
  zoomTo(originalScale_ * 1.2f);
}

void MenuItemLabel::unselected() {
  if (!isEnabled()) return;
  MenuItem::unselected();
  zoomTo(originalScale_);
}

void MenuItemLabel::setEnabled(bool enabled) {
  // Colours change only when the state does. Disabling twice would otherwise save the disabled
  // colour as the backup and lose the real one.
  if (enabled != isEnabled() && label_ != nullptr) {
    if (enabled) {
      label_->setColor(colorBackup_);
    } else {
      colorBackup_ = label_->getColor();
      label_->setColor(disabledColor_);
    }
  }
  // This comes last because the test above compares against the old state.
  MenuItem::setEnabled(enabled);
}

// --- MenuItemAtlasFont ------------------------------------------------------------------------

MenuItemAtlasFont* MenuItemAtlasFont::create(const std::string& value,
                                             const std::string& charMapFile, int itemWidth,
                                             int itemHeight, char startCharMap,
                                             const Callback& callback) {
  // The label is made before the item, so a failure returns null with no item allocated. The cast
  // maps a negative char to 128..255 where char is signed.
  LabelAtlas* label = LabelAtlas::create(value, charMapFile, itemWidth, itemHeight,
                                         static_cast<unsigned char>(startCharMap));
  if (label == nullptr) return nullptr;  // logged by the label
  auto* item = new MenuItemAtlasFont();
  return autoreleaseIfInitialised(item, item->initWithLabel(label, callback));
}

// --- MenuItemFont -----------------------------------------------------------------------------

MenuItemFont::Defaults& MenuItemFont::defaults() {
  // One instance is shared by all font items and built on first use.
  static Defaults d;
  return d;
}

void MenuItemFont::setFontSize(int size) { defaults().fontSize = size; }
int MenuItemFont::getFontSize() { return defaults().fontSize; }
void MenuItemFont::setFontName(const std::string& name) { defaults().fontName = name; }
// The reference is to the shared string, so a later setFontName or resetDefaults changes what it
// shows.
const std::string& MenuItemFont::getFontName() { return defaults().fontName; }
void MenuItemFont::resetDefaults() { defaults() = Defaults{}; }

MenuItemFont* MenuItemFont::create(const std::string& value, const Callback& callback) {
  auto* item = new MenuItemFont();
  // The defaults are copied into the item, so changing them later affects only items created
  // afterwards.
  item->fontName_ = defaults().fontName;
  item->fontSize_ = defaults().fontSize;
  Label* label = Label::createWithSystemFont(value, item->fontName_, static_cast<float>(item->fontSize_));
  return autoreleaseIfInitialised(item, item->initWithLabel(label, callback));
}

void MenuItemFont::setFontSizeObj(int size) {
  fontSize_ = size;
  rebuildLabel();
}

void MenuItemFont::setFontNameObj(const std::string& name) {
  fontName_ = name;
  rebuildLabel();
}

// Changes the font of the existing Label in place, so it stays the same child, then takes its new
// size. If setLabel has put in another kind of node, only the stored name and size change.
void MenuItemFont::rebuildLabel() {
  if (auto* label = dynamic_cast<Label*>(getLabel())) {
    label->setSystemFontName(fontName_);
    label->setSystemFontSize(static_cast<float>(fontSize_));
    setContentSize(label->getContentSize());
  }
}

// --- MenuItemToggle ---------------------------------------------------------------------------

MenuItemToggle* MenuItemToggle::create() {
  auto* toggle = new MenuItemToggle();
  return autoreleaseIfInitialised(toggle, toggle->init());
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
  MenuItemToggle* toggle = create();
  toggle->addSubItem(item);
  return toggle;
}

MenuItemToggle* MenuItemToggle::createWithCallback(const Callback& callback,
                                                   const Vector<MenuItem*>& items) {
  MenuItemToggle* toggle = create();
  toggle->setCallback(callback);
  // Adding goes through addSubItem, so nulls are skipped and the first item is shown. The callback
  // isn't called while the toggle is being built.
  for (MenuItem* item : items) toggle->addSubItem(item);
  return toggle;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
  if (item == nullptr) return;
  subItems_.pushBack(item);
  // Later sub-items are only stored; they become children when selected.
  if (subItems_.size() == 1) setSelectedIndex(0);
}

MenuItem* MenuItemToggle::getSelectedItem() const { return subItems_.at(selectedIndex_); }

void MenuItemToggle::setSelectedIndex(unsigned int index) {
  MenuItem* item = subItems_.at(index);
  if (item == nullptr) return;
  // The index is stored before the check for the same item, so a list holding one item twice still
  // steps from index 0 to 1 though nothing visible changes.
  selectedIndex_ = index;
  if (item == shown_) return;
  if (shown_ != nullptr) removeChild(shown_, false);  // still held by subItems_
  shown_ = item;
  // The item may still be a child of some other node, and it must leave that one before it is
  // added here.
  if (item->getParent() != nullptr) item->removeFromParentAndCleanup(false);
  addChild(item);
  const Size& size = item->getContentSize();
  setContentSize(size);
  // With its centre anchor, an 80 by 30 sub-item placed at (40, 15) exactly fills the toggle.
  item->setPosition(size.width / 2.f, size.height / 2.f);
}

void MenuItemToggle::activate() {
  // The empty test also prevents a modulo by zero below.
  if (!isEnabled() || subItems_.empty()) return;
  // With three sub-items, index 2 goes to (2 + 1) % 3 = 0. The step comes before the callback,
  // which therefore reads the new index. It is the toggle's own callback that runs, not the
  // sub-item's.
  setSelectedIndex((selectedIndex_ + 1) % static_cast<unsigned int>(subItems_.size()));
  MenuItem::activate();
}

void MenuItemToggle::selected() {
  MenuItem::selected();
  // The sub-item draws the pressed look, so the state is passed on to it.
  if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
  MenuItem::unselected();
  // Menu calls this before activate(), so it reaches the sub-item that was pressed, not the one
  // the tap moves to.
  if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  // Hidden sub-items are changed too, so each has the right state when its turn comes.
  for (MenuItem* item : subItems_) item->setEnabled(enabled);
}

}  // namespace engine
