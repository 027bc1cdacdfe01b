// The quick-chat panel the top bar's chat button opens: a phrase tab listing the client's
// twelve stock phrases and an emoticon tab of twenty animated emoticons, two to a row. A tap on a
// phrase or an emoticon sends one RGameMessage to the table server and closes the panel; a
// touch that starts outside the panel closes it too. Tag 116, z order 999. Engine thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/extension/TableView.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class MenuItemSprite;
class Ref;
class Sprite;
}  // namespace engine

class GameMessageSender : public engine::Layer,
                          public engine::extension::TableViewDataSource,
                          public engine::extension::TableViewDelegate {
 public:
  static constexpr int kTag = 116;
  static constexpr int kZOrder = 999;
  static constexpr int kTagTab = 1001;
  static constexpr int kTagPhraseLabel = 123;
  static constexpr int kListZ = 12;
  static constexpr int kEmoticonZ = 1000;
  static constexpr int kEmoticonRows = 10;
  static constexpr float kPhraseRowHeight = 60.f;
  static constexpr float kPhraseFontSize = 30.f;
  static constexpr float kCloseDelaySeconds = 0.1f;

  /// The empty panel (tag 116, z 999), built when it enters the stage; autoreleased.
  static GameMessageSender* create();

  /// Builds the panel (once) and starts taking touches.
  void onEnter() override;
  void onExit() override;

  /// The tab switch: phrases <-> emoticons.
  void onTab(engine::Ref* sender);

  // --- the list ---------------------------------------------------------------------------------
  void tableCellTouched(engine::extension::TableView* table,
                        engine::extension::TableViewCell* cell) override;
  engine::Size tableCellSizeForIndex(engine::extension::TableView* table, long idx) override;
  engine::extension::TableViewCell* tableCellAtIndex(engine::extension::TableView* table,
                                                     long idx) override;
  long numberOfCellsInTableView(engine::extension::TableView* table) override;

  [[nodiscard]] bool isEmoticonTab() const { return m_bTab; }
  [[nodiscard]] const std::vector<std::string>& getPhrases() const { return m_vPhrases; }
  [[nodiscard]] engine::extension::TableView* getTableView() const { return m_pTableView; }
  [[nodiscard]] engine::Sprite* getBackground() const { return m_pBackground; }
  [[nodiscard]] engine::MenuItemSprite* getTabButton() const { return m_pTabButton; }
  [[nodiscard]] int getListWidth() const { return m_iWidth; }
  [[nodiscard]] int getListHeight() const { return m_iHeight; }

  /// The contentIdx a tap on row `row` sends: phrase row k gives k + 1; emoticon row r gives
  /// -(2r + 1) for its left emoticon, -(2r + 2) for its right one.
  [[nodiscard]] static int contentIndexOf(bool emoticonTab, long row, bool right);

 protected:
  GameMessageSender() = default;
  ~GameMessageSender() override;

 private:
  void build();
  void reloadList();
  void closeLater();
  void send(int contentIdx);
  void fillPhraseCell(engine::extension::TableViewCell& cell, long row);
  void fillEmoticonCell(engine::extension::TableViewCell& cell, long row);

  bool m_bTab = false;  // false: phrases
  bool m_bBuilt = false;
  bool m_bSent = false;
  std::vector<std::string> m_vPhrases;
  int m_iWidth = 0;
  int m_iHeight = 0;
  engine::Vec2 m_oLastPoint;                // the latest touch, in the background's coordinates
  engine::Vec2 m_oLastWorld;                // the same touch in world coordinates
  engine::Sprite* m_pBackground = nullptr;  // children of the panel
  engine::Sprite* m_pTab = nullptr;
  engine::MenuItemSprite* m_pTabButton = nullptr;
  engine::extension::TableView* m_pTableView = nullptr;
  engine::EventListenerTouchOneByOne* m_pListener = nullptr;  // owned by the dispatcher
};
