// Widget workloads shared by the widget benchmarks and their test (WidgetWorkloads.test.cpp):
// a long table view, a long list of buttons, and a screen full of buttons. Each is built into
// the running scene. Engine thread.
#pragma once

#include <string>

#include "engine/extension/TableView.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

namespace engine::workloads {

/// Rows of kRowHeight with one label each, reusing cells; counts cells made and taps.
class TableRows : public extension::TableViewDataSource, public extension::TableViewDelegate {
 public:
  static constexpr float kRowWidth = 400.f;
  static constexpr float kRowHeight = 40.f;

  explicit TableRows(long count) : count_(count) {}

  Size tableCellSizeForIndex(extension::TableView*, long) override {
    return Size(kRowWidth, kRowHeight);
  }
  extension::TableViewCell* tableCellAtIndex(extension::TableView* table, long idx) override {
    extension::TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
      cell = extension::TableViewCell::create();
      cell->addChild(Label::createWithSystemFont("", "Arial", 24.f), 0, 1);
      ++cellsMade;
    }
    static_cast<Label*>(cell->getChildByTag(1))->setString(std::to_string(idx));
    return cell;
  }
  long numberOfCellsInTableView(extension::TableView*) override { return count_; }
  void tableCellTouched(extension::TableView*, extension::TableViewCell*) override { ++taps; }

  int cellsMade = 0;
  int taps = 0;

 private:
  long count_;
};

/// A 400 x 600 table at the origin over `rows` (which must outlive it), added to `scene`.
inline extension::TableView* buildTable(Scene* scene, TableRows& rows) {
  extension::TableView* table = extension::TableView::create(&rows, Size(400.f, 600.f));
  table->setDelegate(&rows);
  scene->addChild(table);
  table->reloadData();
  return table;
}

/// A 400 x 600 vertical list at the origin of `count` 400 x 60 buttons, added to `scene`;
/// `selections` counts the selection-end events.
inline ui::ListView* buildButtonList(Scene* scene, int count, int* selections) {
  ui::ListView* list = ui::ListView::create();
  list->setContentSize(Size(400.f, 600.f));
  for (int i = 0; i < count; ++i) {
    ui::Button* button = ui::Button::create();
    button->setContentSize(Size(400.f, 60.f));
    button->setTitleText("item " + std::to_string(i));
    list->pushBackCustomItem(button);
  }
  list->addEventListener([selections](Ref*, ui::ListView::EventType type) {
    if (type == ui::ListView::EventType::ON_SELECTED_ITEM_END) ++*selections;
  });
  scene->addChild(list);
  return list;
}

/// `count` 40 x 40 buttons in rows of 20 from the bottom left, each counting its clicks in
/// `clicks`; the first one (at (20, 20)) is the back-most.
inline void buildButtonScreen(Scene* scene, int count, int* clicks) {
  for (int i = 0; i < count; ++i) {
    ui::Button* button = ui::Button::create();
    button->setContentSize(Size(40.f, 40.f));
    button->setPosition(20.f + 50.f * static_cast<float>(i % 20),
                        20.f + 50.f * static_cast<float>(i / 20));
    button->addClickEventListener([clicks](Ref*) { ++*clicks; });
    scene->addChild(button);
  }
}

}  // namespace engine::workloads
