// The inbox (screen id 120): a table of the server messages the client state holds, one row
// per message with an icon, its title and its content. A tap on a row opens the message's page
// over the list. The inbox asks the lobby server for nothing itself: the hall fetches the
// messages. Engine thread only.
#pragma once

#include <vector>

#include "core/DataRecords.h"
#include "engine/extension/TableView.h"
#include "engine/scene/Layer.h"

class MessageListLayer : public engine::Layer,
                         public engine::extension::TableViewDataSource,
                         public engine::extension::TableViewDelegate {
 public:
  static constexpr int kTag = 111;
  static constexpr int kZOrder = 2;
  /// Tags inside a cell.
  static constexpr int kStripeTag = 121;
  static constexpr int kTitleTag = 123;
  static constexpr int kContentTag = 124;
  /// Name of the "nomsg.png" picture shown without messages; z order of an opened page.
  static constexpr const char* kNoMessagesName = "noMessages";
  static constexpr int kPageZOrder = 100;
  /// Messages of this type open no page.
  static constexpr int kTypeWithoutPage = 1;

  /// The inbox opened from the screen tagged `callerId`.
  static MessageListLayer* create(int callerId);

  /// Reads the listed messages, builds the panel and the table.
  void onEnter() override;

  [[nodiscard]] int getCallerId() const { return m_iCallerId; }
  [[nodiscard]] const std::vector<SMessage>& getItems() const { return m_vItems; }
  [[nodiscard]] engine::extension::TableView* getTable() const { return m_pTable; }

  // Table view data source and delegate.
  engine::Size tableCellSizeForIndex(engine::extension::TableView* table, long idx) override;
  engine::extension::TableViewCell* tableCellAtIndex(engine::extension::TableView* table,
                                                     long idx) override;
  long numberOfCellsInTableView(engine::extension::TableView* table) override;
  /// Opens the page of the message the cell shows, unless its type is 1.
  void tableCellTouched(engine::extension::TableView* table,
                        engine::extension::TableViewCell* cell) override;

 protected:
  MessageListLayer() = default;
  bool initWithCaller(int callerId);

 private:
  [[nodiscard]] int cellHeight() const { return m_iTableHeight / 4 + 4; }

  int m_iCallerId = 0;
  int m_iCellWidth = 0;                              // points
  int m_iTableHeight = 0;                            // points
  std::vector<SMessage> m_vItems;                    // read when the inbox enters the stage
  engine::extension::TableView* m_pTable = nullptr;  // a child
};
