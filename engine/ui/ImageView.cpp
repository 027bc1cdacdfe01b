// ImageView.
#include "engine/ui/ImageView.h"

namespace engine::ui {

// Shows a single picture fitted to the widget's content size: a successful load updates the size
// from the picture, and size changes refit it.
ImageView* ImageView::create() {
  auto* view = new ImageView();
  return autoreleaseIfInitialised(view, view->init());
}

ImageView* ImageView::create(const std::string& name, TextureResType type) {
  ImageView* view = create();
  if (view != nullptr) view->loadTexture(name, type);
  return view;
}

bool ImageView::init() {
  return Widget::init() && picture_.attach(this, -1);
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
  if (picture_.load(name, type)) updateContentSizeFromRenderer();
}

void ImageView::setScale9Enabled(bool enabled) {
  picture_.setScale9Enabled(enabled);
  // Changing the flag sets no new content size, so the refit can't be left to onSizeChanged().
  picture_.fit(getContentSize());
}

void ImageView::setCapInsets(const Rect& insets) {
  picture_.setCapInsets(insets);
  picture_.fit(getContentSize());
}

}  // namespace engine::ui
