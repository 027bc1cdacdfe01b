// The rankings (screen id 126): the frame of the user-info screens with a tab per ranking kind,
// and a table of up to 30 players (rank badge, avatar, nickname, coins), the own player's row
// highlighted. Each kind is a screen of its own; a tab swaps the screen at once. The screen asks
// for its kind when it enters the stage (MScoreRank) and shows the rows of the answer.
// Engine thread only.
#pragma once

#include <vector>

#include "core/DataRecords.h"
#include "engine/extension/TableView.h"
#include "engine/scene/Layer.h"

namespace protocol {
class MScoreRankResult;
}

class RankListLayer : public engine::Layer,
                      public engine::extension::TableViewDataSource,
                      public engine::extension::TableViewDelegate {
 public:
  static constexpr int kTag = 111;
  static constexpr int kZOrder = 2;
  /// The kinds with a tab (kind 3 has none) and the rows asked for.
  static constexpr int kTabKinds = 3;
  static constexpr int kPageSize = 30;
  /// Tags inside a cell.
  static constexpr int kHighlightTag = 120;
  static constexpr int kBadgeTag = 121;
  static constexpr int kCoinTag = 122;
  static constexpr int kNicknameTag = 123;
  static constexpr int kScoreTag = 124;
  static constexpr int kAvatarTag = 125;
  static constexpr int kRankTag = 126;

  /// The screen of ranking `kind` (0..3) opened from the screen tagged `callerId`.
  static RankListLayer* create(int callerId, int kind = 0);

  /// Builds the frame, the tabs and the table, and asks for the kind's first page.
  void onEnter() override;
  /// A ranking: an answer of this screen's kind replaces the rows; one of another kind (a tab
  /// left before its answer came) is logged and dropped.
  void onRankResult(const protocol::MScoreRankResult& result);
  /// What a tab does: with the lobby scene as parent and no slide running, the screen of `kind`
  /// replaces this one (removed with cleanup: do not touch this screen afterwards).
  void switchToKind(int kind);

  [[nodiscard]] int getCallerId() const { return m_iCallerId; }
  [[nodiscard]] int getKind() const { return m_iKind; }
  [[nodiscard]] const std::vector<SPlayerinfo>& getRows() const { return m_vRows; }
  [[nodiscard]] engine::extension::TableView* getTable() const { return m_pTable; }

  // Table view data source and delegate.
  engine::Size tableCellSizeForIndex(engine::extension::TableView* table, long idx) override;
  engine::extension::TableViewCell* tableCellAtIndex(engine::extension::TableView* table,
                                                     long idx) override;
  long numberOfCellsInTableView(engine::extension::TableView* table) override;
  void tableCellTouched(engine::extension::TableView* table,
                        engine::extension::TableViewCell* cell) override;

 protected:
  RankListLayer() = default;
  bool initWithKind(int callerId, int kind);

 private:
  [[nodiscard]] int cellHeight() const { return m_iTableHeight / 5 + 4; }

  int m_iCallerId = 0;
  int m_iCellWidth = 0;    // points
  int m_iTableHeight = 0;  // points
  int m_iKind = 0;
  std::vector<SPlayerinfo> m_vRows;                  // in the order received
  engine::extension::TableView* m_pTable = nullptr;  // a child
};
