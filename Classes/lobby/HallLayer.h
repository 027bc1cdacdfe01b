// The hall (screen 104), the lobby's main screen: the two game kinds and the activities, the
// lobby server's notices on two tabs (game announcements as a scrolling text, trade messages as
// a table), a request for new inbox messages each time it is shown, and the daily gift popup
// while a gift waits. Engine thread only.
#pragma once

#include <string>
#include <vector>

#include "core/DataRecords.h"
#include "engine/extension/TableView.h"
#include "lobby/BaseHallLayer.h"

class MainScene;

namespace engine {
class Menu;
class Sprite;
}  // namespace engine

class HallLayer : public BaseHallLayer,
                  public engine::extension::TableViewDataSource,
                  public engine::extension::TableViewDelegate {
 public:
  static constexpr int kTag = 104;
  /// The two tabs, which are also the notice types they list.
  static constexpr int kTabAnnouncements = 0;
  static constexpr int kTabTrade = 1;
  /// Z orders inside the hall.
  static constexpr int kMenuZOrder = 30;
  static constexpr int kPanelZOrder = 4;
  /// Announcement labels are tagged from this number on, in the order they are built.
  static constexpr int kNoticeTagBase = 100;
  /// The notifications the hall observes while it is on the stage.
  static constexpr const char* kNoticeUpdate = "notice_update";
  static constexpr const char* kShowTradeTab = "hall_tab2";
  /// Height of a trade-message row.
  static constexpr float kTradeRowHeight = 110.f;
  /// Font of a trade message's text (the system font of that name).
  static constexpr const char* kTradeFont = "Marker Felt";

  /// A hall with z order 2 and tag 104. Never null.
  static HallLayer* create();
  bool init() override;
  /// Toolbars, the three game buttons, tab 0, the daily gift when one waits, and the inbox
  /// request; rebuilt on every entering.
  void onEnter() override;
  /// Stops observing the two notifications.
  void onExit() override;

  /// Rebuilds the notice panel for `tab` (0 or 1; any other value lists no notices).
  void changeTab(int tab);

  [[nodiscard]] int getCurrentTab() const { return m_iCurrentTab; }
  [[nodiscard]] int getPanelWidthBase() const { return m_iPanelWidthBase; }
  /// The panel of the tab shown, or null before the first tab is drawn.
  [[nodiscard]] engine::Sprite* getNoticePanel() const { return m_pNoticePanel; }

  /// The taps, callable by tests and scripts as a tap calls them.
  void onClassic(engine::Ref* sender);
  void onLaizi(engine::Ref* sender);
  void onActivities(engine::Ref* sender);

  // TableViewDataSource, TableViewDelegate (the trade tab)
  engine::Size cellSizeForTable(engine::extension::TableView* table) override;
  engine::extension::TableViewCell* tableCellAtIndex(engine::extension::TableView* table,
                                                     long idx) override;
  long numberOfCellsInTableView(engine::extension::TableView* table) override;
  void tableCellTouched(engine::extension::TableView* table,
                        engine::extension::TableViewCell* cell) override;

  /// What a trade row shows as its source: "[" + source + "]", cut before "_baidu" when that
  /// stands after the first character.
  [[nodiscard]] static std::string tradeSourceText(const std::string& source);

 protected:
  HallLayer() = default;

 private:
  [[nodiscard]] MainScene* lobbyScene() const;
  void buildMenu();
  void openDailyGift();
  void buildAnnouncements();
  void buildTradeMessages();
  [[nodiscard]] std::vector<SNotice> currentNotices() const;

  engine::Sprite* m_pNoticePanel = nullptr;  // child, or null
  int m_iCurrentTab = kTabAnnouncements;
  int m_iPanelWidthBase = 0;        // the classic button's x, whole points
  engine::Menu* m_pMenu = nullptr;  // child holding the three game buttons
};
