// CheckBox: pictures by state and toggling on a tap.
#include "engine/ui/CheckBox.h"

#include "engine/base/RefPtr.h"

namespace engine::ui {

// Layers a background picture and, while selected, a cross, and flips the selection on a tap.
// Successful loads, setSelected() and the size and press-state callbacks lead to refresh(), which
// picks the pictures anew from the widget's state and selected_. A tap enters through
// releaseUpEvent(), which runs the base handling, toggles, then tells the listener.
CheckBox* CheckBox::create() {
  auto* box = new CheckBox();
  return autoreleaseIfInitialised(box, box->init());
}

CheckBox* CheckBox::create(const std::string& backGround, const std::string& backGroundSelected,
                           const std::string& cross, const std::string& backGroundDisabled,
                           const std::string& frontCrossDisabled, TextureResType type) {
  CheckBox* box = create();
  if (box != nullptr) {
    box->loadTextures(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled,
                      type);
  }
  return box;
}

bool CheckBox::init() {
  if (!Widget::init()) return false;
  for (detail::PictureRenderer* picture :
       {&backGround_, &backGroundSelected_, &backGroundDisabled_}) {
    if (!picture->attach(this, -2)) return false;
  }
  // Crosses go one order above the backgrounds, so a visible cross is drawn on top.
  if (!cross_.attach(this, -1) || !crossDisabled_.attach(this, -1)) return false;
  setTouchEnabled(true);
  refresh();
  return true;
}

void CheckBox::loadTextures(const std::string& backGround, const std::string& backGroundSelected,
                            const std::string& cross, const std::string& backGroundDisabled,
                            const std::string& frontCrossDisabled, TextureResType type) {
  loadTextureBackGround(backGround, type);
  loadTextureBackGroundSelected(backGroundSelected, type);
  loadTextureFrontCross(cross, type);
  loadTextureBackGroundDisabled(backGroundDisabled, type);
  loadTextureFrontCrossDisabled(frontCrossDisabled, type);
}

void CheckBox::loadTextureBackGround(const std::string& name, TextureResType type) {
  if (backGround_.load(name, type)) updateContentSizeFromRenderer();
  refresh();
}

void CheckBox::loadTextureBackGroundSelected(const std::string& name, TextureResType type) {
  if (backGroundSelected_.load(name, type)) refresh();
}

void CheckBox::loadTextureFrontCross(const std::string& name, TextureResType type) {
  if (cross_.load(name, type)) refresh();
}

void CheckBox::loadTextureBackGroundDisabled(const std::string& name, TextureResType type) {
  if (backGroundDisabled_.load(name, type)) refresh();
}

void CheckBox::loadTextureFrontCrossDisabled(const std::string& name, TextureResType type) {
  if (crossDisabled_.load(name, type)) refresh();
}

void CheckBox::setSelected(bool selected) {
  selected_ = selected;
  refresh();
}

void CheckBox::releaseUpEvent() {
  // A handler run by the base class or the listener may drop the last reference to the box; the
  // guard keeps it alive until this method returns.
  const RefPtr<Ref> guard(this);
  Widget::releaseUpEvent();
  // The toggle starts from the value the base handlers leave: if a click handler sets an
  // unselected box to true, this turns it back to false and UNSELECTED is reported.
  setSelected(!selected_);
  if (checkCallback_) {
    // A copy is called because the listener may itself call addEventListener(), which would
    // replace the function object while it runs.
    ccCheckBoxCallback callback = checkCallback_;
    callback(this, selected_ ? EventType::SELECTED : EventType::UNSELECTED);
  }
}

void CheckBox::refresh() {
  detail::PictureRenderer* background =
      detail::pictureForState(*this, &backGround_, &backGroundSelected_, &backGroundDisabled_);
  detail::PictureRenderer* cross = detail::pictureForState(*this, &cross_, nullptr, &crossDisabled_);
  const Size& size = getContentSize();
  for (detail::PictureRenderer* picture :
       {&backGround_, &backGroundSelected_, &backGroundDisabled_, &cross_, &crossDisabled_}) {
    picture->fit(size);
    // The chosen cross also needs selected_, so an unselected box fits its crosses but shows at
    // most a background.
    const bool shown = picture == background || (selected_ && picture == cross);
    picture->setVisible(shown && picture->isLoaded());
  }
}

}  // namespace engine::ui
