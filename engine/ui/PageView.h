// The page widget: a horizontal scroll view of pages one view wide that a slide turns one page at
// a time. Engine thread only.
#pragma once

#include <functional>

#include "engine/base/Vector.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

/// Pages are the widgets added through addPage / insertPage or addChild; plain nodes added to
/// it are kept in the inner container but are not pages. Page i stands at x = i x the view's width in the inner container (its anchor taken into
/// account), so showing page i puts the inner container at x = -i x width.
///
/// A release after a horizontal drag of more than kTurnFraction of the view's width turns one
/// page in the drag's direction (a drag to the left shows the next page); a shorter drag
/// returns to the current page. The turn or return takes kPageSeconds, and a turn to another
/// page raises TURNING once, when it starts, with the new current index.
class PageView : public ScrollView {
 public:
  enum class EventType { TURNING };
  using ccPageViewCallback = std::function<void(Ref* sender, EventType type)>;

  static constexpr float kTurnFraction = 0.25f;
  static constexpr float kPageSeconds = 0.3f;

  /// An empty page view of size 0 x 0. Never null.
  static PageView* create();
  bool init() override;

  /// Appends a page (refused with a log line when null or already in a parent).
  void addPage(Widget* page);
  /// Inserts before `index` (clamped to the end).
  void insertPage(Widget* page, long index);
  /// Warning: may destroy the page.
  void removePage(Widget* page);
  void removePageAtIndex(long index);
  void removeAllPages();
  [[nodiscard]] const Vector<Widget*>& getPages() const { return pages_; }
  /// The page at `index`, or null.
  [[nodiscard]] Widget* getPage(long index) const;

  /// The page shown (or being turned to); -1 without pages.
  [[nodiscard]] long getCurrentPageIndex() const { return currentPage_; }
  /// Shows page `index` at once (clamped into range).
  void setCurrentPageIndex(long index);
  /// Turns to page `index` (clamped) over kPageSeconds.
  void scrollToPage(long index);

  using ScrollView::addEventListener;
  /// Replaces any earlier listener; empty removes it.
  void addEventListener(const ccPageViewCallback& callback) { pageCallback_ = callback; }

  /// Pages scroll horizontally only; other directions are ignored.
  void setDirection(Direction direction) override;
  void doLayout() override;

 protected:
  PageView() = default;
  void handleReleaseLogic(Touch* touch) override;
  void onInnerChildRemoving(Node* child) override;
  void onInnerChildAdded(Node* child) override;
  void pageListed();
  void onInnerChildLayoutChanged() override { doLayout(); }

 private:
  [[nodiscard]] long clampIndex(long index) const;
  [[nodiscard]] Vec2 positionOfPage(long index) const;

  Vector<Widget*> pages_;
  long currentPage_ = -1;
  bool arranging_ = false;
  ccPageViewCallback pageCallback_;
};

}  // namespace engine::ui
