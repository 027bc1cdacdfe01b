// The game-record tab (tab 2 of the user-info frame): the player's record, five entries a page,
// asked page by page with MHistory. An entry is a played hand (room, landlord or farmer, won or
// lost, coins) or a coin event (daily login, activity, phone binding, purchase and the like).
// Engine thread only.
#pragma once

#include "engine/extension/EditBox.h"
#include "lobby/BaseInfoLayer.h"

namespace engine {
class Node;
}
namespace protocol {
class MHistoryResult;
class MHistoryResult_MHistoryRecord;
}  // namespace protocol

class UserScoreListLayer : public BaseInfoLayer, public engine::extension::EditBoxDelegate {
 public:
  static constexpr int kPrevTag = 1217;
  static constexpr int kNextTag = 1218;
  static constexpr int kButtonsTag = 1219;
  static constexpr int kPageLabelTag = 1211;
  static constexpr int kEmptyTextTag = 1215;
  static constexpr int kRowsTag = 1216;
  static constexpr int kPageSize = 5;
  /// Height of the rows node (points).
  static constexpr int kRowsHeight = 430;
  static constexpr const char* kEmptyPageText = "该页没有任何牌局历史记录";

  /// The tab of a frame opened from the screen tagged `callerId` (z order 2, tag 115), at page 1.
  static UserScoreListLayer* create(int callerId);

  /// Asks for `page` (MHistory with the own user id and pageSize) and shows the spinner. The
  /// current page changes only when the answer comes.
  void requestPage(int page);
  /// A page has come: the page label, the buttons and at most pageSize rows, or the empty-page
  /// text when it carries no record list.
  void onRecordResult(const protocol::MHistoryResult& result);
  /// The rows node of a page: one row per record, at most pageSize. Autoreleased.
  engine::Node* makeContent(const protocol::MHistoryResult_MHistoryRecord& records);

  [[nodiscard]] int getPageSize() const { return m_iPageSize; }
  [[nodiscard]] int getCurrentPage() const { return m_iCurrentPage; }

  void editBoxReturn(engine::extension::EditBox* box) override;

 protected:
  UserScoreListLayer() = default;
  void buildContent() override;

 private:
  int m_iPageSize = kPageSize;
  int m_iCurrentPage = 1;  // the page of the last answer
};
