// The activities (screen id 111): the lobby server's activities (tasks, shares, payments, pages
// to visit, ads) in a table, each carried out by a tap: a reward claimed, a web page opened, the
// host asked to share, show a video or pay, a coin pack ordered. Every tap is reported to
// analytics as "activityClicked". Engine thread only.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/extension/TableView.h"
#include "engine/scene/Layer.h"

namespace protocol {
class MActiveListRep;
class MActiveListRep_MActive;
}  // namespace protocol

/// One activity as the list answer gave it; a missing field reads 0 or "".
struct ActivityInfo {
  int64_t active_id = 0;  ///< the wire's 32-bit number, widened with its sign
  std::string sTitle;
  std::string sSpare;  ///< stays empty
  std::string mero;    ///< the description
  std::string startime;
  std::string overtime;
  std::string url;  ///< a page, a list of ad commands or a pack's key, by kind
  int itype = 0;    ///< the kind: what a tap does
  int id = 0;       ///< sent back when claiming
  int ivalue = 0;   ///< the target count of a task
  int igold = 0;    ///< the reward in coins
  int status = 0;   ///< for tasks: 1 when the reward is ready
  int progress = 0;

  static ActivityInfo from(const protocol::MActiveListRep_MActive& active);
};

class ActivityListLayer : public engine::Layer,
                          public engine::extension::TableViewDataSource,
                          public engine::extension::TableViewDelegate {
 public:
  static constexpr int kTag = 111;
  static constexpr int kZOrder = 2;
  static constexpr int kLoadingTag = 1919;
  /// Tags inside a cell.
  static constexpr int kHighlightTag = 120;
  static constexpr int kIconTag = 121;
  static constexpr int kButtonTag = 122;
  static constexpr int kTitleTag = 123;
  static constexpr int kDetailTag = 124;
  /// Opacity of a cell whose activity waits for its second tap.
  static constexpr uint8_t kDimmedOpacity = 150;
  /// No activity selected.
  static constexpr int kNoActivity = -1;

  /// The screen opened from the screen tagged `callerId`.
  static ActivityListLayer* create(int callerId);

  /// Builds the panel and the table, asks for the list and shows the spinner.
  void onEnter() override;
  /// The list: replaces the rows (some kinds are left out; kind 17 switches charging on).
  void onActivitiesListResult(const protocol::MActiveListRep& list);
  /// The host reports a WeChat share: the activity that asked for it is claimed.
  void onWeixinShareSuccess();
  /// The host reports a WeChat payment: the activity that asked for it is claimed.
  void onWeixinPaySuccess(const std::string& code);
  /// Sends the claim of the activity that started the share or payment.
  void submitPaySuccess(float delay);
  /// What a tap on the row at `position` (in the order of the reply) does.
  void tapRow(std::size_t position);
  /// The kind's own action for `row` (what a tap runs once the row is selected): a page, a host
  /// command, a screen or a pack order. No claim, no dimming.
  void perform(const ActivityInfo& row);

  [[nodiscard]] int getCallerId() const { return m_iCallerId; }
  [[nodiscard]] int getSelectedId() const { return m_iSelectedId; }
  [[nodiscard]] const std::vector<ActivityInfo>& getRows() const { return m_vRows; }
  [[nodiscard]] engine::extension::TableView* getTable() const { return m_pTable; }
  [[nodiscard]] bool isDimmed(int activityId) const { return m_oDimmed.count(activityId) > 0; }

  // Table view data source and delegate.
  engine::Size tableCellSizeForIndex(engine::extension::TableView* table, long idx) override;
  engine::extension::TableViewCell* tableCellAtIndex(engine::extension::TableView* table,
                                                     long idx) override;
  long numberOfCellsInTableView(engine::extension::TableView* table) override;
  void tableCellTouched(engine::extension::TableView* table,
                        engine::extension::TableViewCell* cell) override;

 protected:
  ActivityListLayer() = default;
  bool initWithCaller(int callerId);

 private:
  [[nodiscard]] int cellHeight() const { return m_iRowAreaHeight / 4 + 4; }
  void claim(int activityId);
  void orderPack(const ActivityInfo& row);
  void refreshCell(std::size_t position);

  int m_iCallerId = 0;
  int m_iRowWidth = 0;                 // points
  int m_iRowAreaHeight = 0;            // points
  int m_iSelectedId = kNoActivity;     // the id of the last row acted on
  int m_iShareActivity = kNoActivity;  // the activity whose share the host will report
  int m_iPayActivity = kNoActivity;    // the activity whose payment the host will report
  engine::extension::TableView* m_pTable = nullptr;  // a child
  std::vector<ActivityInfo> m_vRows;                 // in the order of the reply
  std::set<int> m_oDimmed;  // ids of the activities dimmed by a tap, waiting for their next one
};
