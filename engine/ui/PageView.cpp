// PageView: pages side by side and turning by slides.
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"

namespace engine::ui {

// Keeps a list of pages beside the inner container and shows one by moving that container to minus
// the page index times the view's width. Added and removed pages reach the list through the hooks
// of ScrollView, and doLayout then places the pages and snaps to the current one. A release picks
// the target page and slides to it. The current index is -1 exactly while the list is empty.
PageView* PageView::create() {
  auto* view = new PageView();
  return autoreleaseIfInitialised(view, view->init());
}

bool PageView::init() {
  if (!ScrollView::init()) return false;
  // The base version is named because this class's own setDirection does nothing.
  ScrollView::setDirection(Direction::HORIZONTAL);
  return true;
}

void PageView::setDirection(Direction) {}

long PageView::clampIndex(long index) const {
  if (pages_.empty()) return -1;
  return std::clamp(index, 0L, static_cast<long>(pages_.size()) - 1);
}

Vec2 PageView::positionOfPage(long index) const {
  // The index -1 of an empty view is raised to 0, which gives the origin.
  return {-static_cast<float>(std::max(index, 0L)) * getContentSize().width, 0.f};
}

void PageView::addPage(Widget* page) { insertPage(page, -1); }

void PageView::insertPage(Widget* page, long index) {
  if (insertInnerWidget(pages_, page, index, "PageView::insertPage")) pageListed();
}

void PageView::onInnerChildAdded(Node* child) {
  if (listInnerWidget(pages_, child, -1)) pageListed();
}

void PageView::pageListed() {
  if (currentPage_ < 0) currentPage_ = 0;
  doLayout();
}

void PageView::removePage(Widget* page) {
  if (page != nullptr && pages_.contains(page)) ScrollView::removeChild(page, true);
}

void PageView::removePageAtIndex(long index) { removePage(getPage(index)); }

void PageView::removeAllPages() { ScrollView::removeAllChildrenWithCleanup(true); }

Widget* PageView::getPage(long index) const {
  return index < 0 ? nullptr : pages_.at(static_cast<std::size_t>(index));
}

void PageView::onInnerChildRemoving(Node* child) {
  auto* page = dynamic_cast<Widget*>(child);
  if (page == nullptr || !pages_.contains(page)) return;
  // The container calls this before it detaches the child and asks for a layout afterwards, so
  // only the list and index change here. With pages 0 to 2 and page 2 current, removing page 2
  // makes page 1 current.
  pages_.eraseObject(page);
  currentPage_ = clampIndex(currentPage_);
}

void PageView::doLayout() {
  if (arranging_ || getInnerContainer() == nullptr) return;
  arranging_ = true;
  const Size& view = getContentSize();
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    Widget* page = pages_.at(i);
    const Size& size = page->getContentSize();
    const Vec2& anchor = page->getAnchorPoint();
    page->setPosition(static_cast<float>(i) * view.width + anchor.x * size.width,
                      anchor.y * size.height);
  }
  setInnerContainerSize(Size(view.width * static_cast<float>(pages_.size()), view.height));
  // A layout during a turn ends the slide and puts the target page in place at once.
  stopAutoScroll();
  moveInnerContainer(positionOfPage(currentPage_));
  arranging_ = false;
}

void PageView::setCurrentPageIndex(long index) {
  currentPage_ = clampIndex(index);
  stopAutoScroll();
  moveInnerContainer(positionOfPage(currentPage_));
}

void PageView::scrollToPage(long index) {
  currentPage_ = clampIndex(index);
  startAutoScroll(positionOfPage(currentPage_), kPageSeconds, true);
}

void PageView::handleReleaseLogic(Touch* touch) {
  if (pages_.empty()) return;
  long target = currentPage_;
  if (isDragged()) {
    const float dx = convertToNodeSpace(touch->getLocation()).x -
                     convertToNodeSpace(touch->getStartLocation()).x;
    // In a view 400 wide the drag must pass 100: dx = -120 turns to the next page, dx = -80 slides
    // back.
    if (std::fabs(dx) > getContentSize().width * kTurnFraction) {
      target = clampIndex(dx < 0.f ? currentPage_ + 1 : currentPage_ - 1);
    }
  }
  const bool turned = target != currentPage_;
  const RefPtr<Ref> guard(this);
  scrollToPage(target);
  if (turned && pageCallback_) {
    // The copy keeps the function alive if the listener replaces itself while running.
    ccPageViewCallback callback = pageCallback_;
    callback(this, EventType::TURNING);
  }
}

}  // namespace engine::ui
