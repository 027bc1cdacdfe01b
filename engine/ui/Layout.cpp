// Layout: absolute, vertical and horizontal arrangement, and clipping flags.
#include "engine/ui/Layout.h"

#include <cmath>

#include "engine/ui/LayoutParameter.h"

namespace engine::ui {
namespace {

using Gravity = LinearLayoutParameter::LinearGravity;

// Places child widgets one after another in a column or row. Adding or removing children and
// changes of size or type lead to doLayout(), which hands the child widgets to arrangeLinear().
// That reads each one into a box of scaled size, anchor, margin and gravity, moves a cursor along
// the direction, and gets the position across it from columnX() or rowY(). measureLinear() adds up
// the same extents without moving anything, so a container can be sized first.
struct ItemBox {
  float width = 0.f;  // scaled content size
  float height = 0.f;
  Vec2 anchor;
  Margin margin;
  Gravity gravity = Gravity::NONE;
};

ItemBox boxOf(const Widget* item) {
  ItemBox box;
  // The sign of the scale is dropped, so a mirrored item takes the same room: width 100 at scale
  // -0.5 counts as 50.
  box.width = item->getContentSize().width * std::fabs(item->getScaleX());
  box.height = item->getContentSize().height * std::fabs(item->getScaleY());
  box.anchor = item->getAnchorPoint();
  if (const LayoutParameter* parameter = item->getLayoutParameter()) {
    box.margin = parameter->getMargin();
    if (const auto* linear = dynamic_cast<const LinearLayoutParameter*>(parameter)) {
      box.gravity = linear->getGravity();
    }
  }
  return box;
}

// x of the anchor of an item in a column of width `areaWidth`.
float columnX(const ItemBox& box, float areaWidth) {
  switch (box.gravity) {
    case Gravity::RIGHT:
      // Area 200, width 50, right margin 10 and anchor 0.5 give 200 - 10 - 25 = 165, which puts
      // the right edge at 190.
      return areaWidth - box.margin.right - (1.f - box.anchor.x) * box.width;
    case Gravity::CENTER_HORIZONTAL:
      // Margins shift a centred item by their difference instead of narrowing the area.
      return (areaWidth - box.width) / 2.f + box.anchor.x * box.width + box.margin.left -
             box.margin.right;
    // Gravities meant for rows land here too and count as left.
    default:
      return box.margin.left + box.anchor.x * box.width;
  }
}

// y of the anchor of an item in a row of height `areaHeight`.
float rowY(const ItemBox& box, float areaHeight) {
  switch (box.gravity) {
    case Gravity::BOTTOM:
      return box.margin.bottom + box.anchor.y * box.height;
    case Gravity::CENTER_VERTICAL:
      return (areaHeight - box.height) / 2.f + box.anchor.y * box.height + box.margin.bottom -
             box.margin.top;
    default:
      return areaHeight - box.margin.top - (1.f - box.anchor.y) * box.height;
  }
}

}  // namespace

Layout* Layout::create() {
  auto* layout = new Layout();
  return autoreleaseIfInitialised(layout, layout->init());
}

bool Layout::init() {
  if (!Widget::init()) return false;
  setAnchorPoint(Vec2::ZERO);
  ignoreContentAdaptWithSize(false);
  return true;
}

void Layout::setLayoutType(Type type) {
  if (type == type_) return;
  type_ = type;
  // Switching to ABSOLUTE moves nothing; the children keep the places they last had.
  doLayout();
}

std::vector<Widget*> Layout::childWidgets() const {
  std::vector<Widget*> widgets;
  for (Node* child : getChildren()) {
    if (auto* widget = dynamic_cast<Widget*>(child)) widgets.push_back(widget);
  }
  return widgets;
}

float Layout::measureLinear(const std::vector<Widget*>& items, bool vertical, float spacing) {
  float extent = 0.f;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemBox box = boxOf(items[i]);
    extent += vertical ? box.margin.top + box.height + box.margin.bottom
                       : box.margin.left + box.width + box.margin.right;
    // Spacing goes between neighbours, not after the last item: two items 40 and 60 high with
    // spacing 10 and no margins need 110.
    if (i + 1 < items.size()) extent += spacing;
  }
  return extent;
}

float Layout::arrangeLinear(const std::vector<Widget*>& items, const Size& area, bool vertical,
                            float spacing, LinearLayoutParameter::LinearGravity gravity) {
  // The cursor is the free edge: the bottom of the previous item (column) or its right (row).
  float cursor = vertical ? area.height : 0.f;
  for (std::size_t i = 0; i < items.size(); ++i) {
    ItemBox box = boxOf(items[i]);
    if (gravity != Gravity::NONE) box.gravity = gravity;
    if (vertical) {
      // From a cursor of 300, an item 40 high with top margin 10, no bottom margin and anchor 0.5
      // gets y = 290 - 20 = 270 and leaves the cursor at 250.
      const float top = cursor - box.margin.top;
      items[i]->setPosition(columnX(box, area.width), top - (1.f - box.anchor.y) * box.height);
      cursor = top - box.height - box.margin.bottom;
    } else {
      const float left = cursor + box.margin.left;
      items[i]->setPosition(left + box.anchor.x * box.width, rowY(box, area.height));
      cursor = left + box.width + box.margin.right;
    }
    if (i + 1 < items.size()) cursor += vertical ? -spacing : spacing;
  }
  return vertical ? area.height - cursor : cursor;
}

void Layout::doLayout() {
  if (type_ == Type::ABSOLUTE || arranging_) return;
  // Calls that come back here while children are being moved return at once instead of starting a
  // nested pass.
  arranging_ = true;
  arrangeLinear(childWidgets(), getContentSize(), type_ == Type::VERTICAL, 0.f);
  arranging_ = false;
}

void Layout::addChild(Node* child, int localZOrder, int tag) {
  Widget::addChild(child, localZOrder, tag);
  if (dynamic_cast<Widget*>(child) != nullptr) doLayout();
}

void Layout::addChild(Node* child, int localZOrder, const std::string& name) {
  Widget::addChild(child, localZOrder, name);
  if (dynamic_cast<Widget*>(child) != nullptr) doLayout();
}

void Layout::removeChild(Node* child, bool cleanup) {
  Widget::removeChild(child, cleanup);
  // The child may be gone after the base call, so its type isn't checked and the rest is arranged
  // whatever kind of node it was.
  doLayout();
}

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
  Widget::removeAllChildrenWithCleanup(cleanup);
  doLayout();
}

void Layout::onSizeChanged() {
  doLayout();
}

void Layout::onChildLayoutChanged(Widget*) {
  doLayout();
}

}  // namespace engine::ui
