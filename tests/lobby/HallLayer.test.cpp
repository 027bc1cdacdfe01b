// The hall: its three buttons placed from the visible area and their roads, the notice panel's
// two tabs (the announcements as a scroll list with the first notice at the top, the trade
// messages as a table in the same order, their sources cut before "_baidu"), the notifications
// that redraw or switch the tab, the daily gift popup while a gift waits, and the inbox request
// sent on every entering.
#include "lobby/HallLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "engine/events/NotificationCenter.h"
#include "engine/extension/ScrollView.h"
#include "engine/extension/TableView.h"
#include "lobby/BaseRoomLayer.h"
#include "lobby/ToolbarBottomLayer.h"
#include "lobby/UserDailyGift.h"
#include "tests/lobby/LobbyScreenFixture.h"

namespace {

namespace ext = engine::extension;
using lobby_test::LobbyScreenTest;
using Lines = std::vector<std::string>;

constexpr int kMessageRequest = protocol::MMessageWrapper_MMessageType_MMessageRequest;

class HallTest : public LobbyScreenTest {
 protected:
  HallLayer* openHall() { return openAs<HallLayer>(104); }

  static void addNotices(const Lines& contents, int type, const std::string& source = "src") {
    for (const std::string& content : contents)
      DataManager::sharedDataManager()->addNotice(content, source, type);
  }

  /// The announcement labels of the shown tab 0, by tag order (100, 101, ...).
  static std::vector<engine::Label*> announcementLabels(HallLayer& hall) {
    std::vector<engine::Label*> labels;
    auto* view = childrenOf<ext::ScrollView>(hall.getNoticePanel()).front();
    for (int tag = HallLayer::kNoticeTagBase;; ++tag) {
      auto* label = dynamic_cast<engine::Label*>(view->getContainer()->getChildByTag(tag));
      if (label == nullptr) break;
      labels.push_back(label);
    }
    return labels;
  }
};

// At 1024 x 768 the centre is (512, 384); at 1024 x 600 (fixed height) the visible width is
// 1310.72, so the centre is at x 655.36 and the classic button at 715.36, a base of 715.
TEST_F(HallTest, TheButtonsAndThePanelStandWhereTheVisibleAreaPutsThem) {
  struct Case {
    float frameWidth, frameHeight;
    float cx, cy;
    int base;
  };
  for (const Case& c :
       {Case{1024.f, 768.f, 512.f, 384.f, 572}, Case{1024.f, 600.f, 655.36f, 384.f, 715}}) {
    SCOPED_TRACE(c.frameHeight);
    setFrameSize(c.frameWidth, c.frameHeight);
    VisibleRect::resetCache();
    startLobby(125);
    HallLayer* hall = openHall();
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->getTag(), 104);
    EXPECT_EQ(hall->getLocalZOrder(), 2);
    const auto at = [&](const char* frame) { return button(hall, frame)->getPosition(); };
    EXPECT_FLOAT_EQ(at("btn_jingdian.png").x, c.cx + 60.f);
    EXPECT_FLOAT_EQ(at("btn_jingdian.png").y, c.cy + 50.f);
    EXPECT_FLOAT_EQ(at("btn_laizi.png").x, c.cx + 360.f);
    EXPECT_FLOAT_EQ(at("huodong.png").x, c.cx + 200.f);
    EXPECT_FLOAT_EQ(at("huodong.png").y, c.cy - 150.f);
    EXPECT_EQ(button(hall, "btn_jingdian.png")->getParent()->getLocalZOrder(),
              HallLayer::kMenuZOrder);
    EXPECT_EQ(hall->getPanelWidthBase(), c.base);

    // The 400-point panel is scaled to base - 189 on screen; the announcements' view is base - 179.
    engine::Sprite* panel = hall->getNoticePanel();
    ASSERT_TRUE(shows(panel, "table_youxigonggao_s.png"));
    EXPECT_FLOAT_EQ(panel->getScaleX() * 400.f, static_cast<float>(c.base - 189));
    EXPECT_EQ(panel->getAnchorPoint(), engine::Vec2(0.f, 0.5f));
    EXPECT_EQ(panel->getPosition(), engine::Vec2(12.f, c.cy));
    EXPECT_EQ(panel->getLocalZOrder(), HallLayer::kPanelZOrder);
    auto* view = childrenOf<ext::ScrollView>(panel).front();
    EXPECT_EQ(view->getViewSize(), engine::Size(static_cast<float>(c.base - 179), 400.f));
    EXPECT_EQ(view->getPosition(), engine::Vec2(0.f, 20.f));
    // Both toolbars hang on the hall.
    EXPECT_NE(hall->getChildByTag(BaseHallLayer::kTopToolbarTag), nullptr);
    EXPECT_NE(hall->getBottomToolbar(), nullptr);
  }
}

TEST_F(HallTest, TheGameButtonsOpenTheirRoomListsWithTheirSoundAndTheActivitiesWithout) {
  struct Case {
    const char* frame;
    int screen;
    Lines effects;
  };
  const Case cases[] = {{"btn_jingdian.png", 107, {"SpecOk.mp3"}},
                        {"btn_laizi.png", 108, {"SpecOk.mp3"}},
                        {"huodong.png", 111, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    startLobby(125);
    openHall();
    engine::SimpleAudioEngine::getInstance()->end();  // the recording starts empty
    const std::size_t before = effectFiles().size();
    tapButton(c.frame);
    endSlides();
    EXPECT_EQ(currentTag(), c.screen);
    const Lines all = effectFiles();
    EXPECT_EQ(Lines(all.begin() + static_cast<long>(before), all.end()), c.effects);
  }
}

TEST_F(HallTest, EveryEnteringAsksForTheInboxSinceTheHighestMessageId) {
  DataManager::sharedDataManager()->addMessage(5000000000LL, 0, "t", "c", 0, 1, "n", 0, "", "");
  openHall();
  std::vector<protocol::MMessageWrapper> requests = sentOfType(kMessageRequest);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].messagerequest().lastid(), 5000000000LL);
  EXPECT_EQ(requests[0].messagerequest().type(), 1);

  // Again with a gift waiting: the popup opens and the request still goes out.
  player()->gain = 1;
  open(107);
  lobby_->backLayer(104);
  endSlides();
  EXPECT_EQ(sentOfType(kMessageRequest).size(), 2u);
  EXPECT_EQ(childrenOf<UserDailyGift>(lobby_->getCurrentLayer()).size(), 1u);
}

// Stored first, second, third: tab 0 builds from the last one up, so the first stands at the
// top. Each label is one line of 37.5 points (font 30 x 1.25) with 20 between:
// third at 0, second at int(57.5) = 57, first at int(114.5) = 114, and the labels end at
// int(151.5) = 151. The view is int(500 - 100) = 400 high, so the container sits at 400 - 151.
TEST_F(HallTest, AnnouncementsStandFirstOnTopInTheScrollList) {
  addNotices({"first", "second", "third"}, 0);
  addNotices({"trade"}, 1);
  HallLayer* hall = openHall();
  const std::vector<engine::Label*> labels = announcementLabels(*hall);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0]->getString(), "third");
  EXPECT_EQ(labels[1]->getString(), "second");
  EXPECT_EQ(labels[2]->getString(), "first");
  EXPECT_FLOAT_EQ(labels[0]->getPositionY(), 0.f);
  EXPECT_FLOAT_EQ(labels[1]->getPositionY(), 57.f);
  EXPECT_FLOAT_EQ(labels[2]->getPositionY(), 114.f);
  for (engine::Label* label : labels) {
    EXPECT_FLOAT_EQ(label->getPositionX(), 10.f);
    EXPECT_EQ(label->getDimensions(), engine::Size(370.f, 0.f));
    EXPECT_EQ(label->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2::ZERO);
  }
  auto* view = childrenOf<ext::ScrollView>(hall->getNoticePanel()).front();
  EXPECT_FLOAT_EQ(view->getContainer()->getPositionY(), 400.f - 151.f);
  EXPECT_EQ(view->getContentSize(), engine::Size(393.f, 151.f));
  EXPECT_TRUE(logContains("third 0"));
  EXPECT_TRUE(logContains("first 114"));
}

TEST_F(HallTest, WithoutNoticesTheTabsAreEmpty) {
  HallLayer* hall = openHall();
  EXPECT_TRUE(announcementLabels(*hall).empty());
  auto* view = childrenOf<ext::ScrollView>(hall->getNoticePanel()).front();
  EXPECT_EQ(view->getContentSize(), engine::Size(393.f, 0.f));
  engine::NotificationCenter::getInstance()->postNotification("hall_tab2");
  auto* table = childrenOf<ext::TableView>(hall->getNoticePanel()).front();
  EXPECT_EQ(table->getNumberOfCells(), 0);
}

// The table fills from the bottom: index 0 shows the last stored notice, so the first one ends
// on top, as on tab 0. A cell is 110 high; its source stands 60 above its text.
TEST_F(HallTest, TradeMessagesListFirstOnTopWithTheirSourcesInBrackets) {
  DataManager* data = DataManager::sharedDataManager();
  data->addNotice("sell 1", "alice", 1);
  data->addNotice("sell 2", "bob_baidu", 1);
  data->addNotice("sell 3", "_baiducarol", 1);
  data->addNotice("news", "admin", 0);
  HallLayer* hall = openHall();
  engine::NotificationCenter::getInstance()->postNotification("hall_tab2");
  ASSERT_EQ(hall->getCurrentTab(), 1);
  engine::Sprite* panel = hall->getNoticePanel();
  EXPECT_TRUE(shows(panel, "table_xinxijiaoliu_s.png"));
  auto* table = childrenOf<ext::TableView>(panel).front();
  ASSERT_EQ(table->getNumberOfCells(), 3);
  // 500 - the 60-point button - 30.
  EXPECT_EQ(table->getViewSize(), engine::Size(393.f, 410.f));
  EXPECT_EQ(table->getPosition(), engine::Vec2(5.f, 20.f));
  EXPECT_EQ(table->getLocalZOrder(), 12);

  struct Row {
    long index;
    const char* text;
    const char* source;
  };
  for (const Row& row : {Row{0, "sell 3", "[_baiducarol]"}, Row{1, "sell 2", "[bob]"},
                         Row{2, "sell 1", "[alice]"}}) {
    SCOPED_TRACE(row.text);
    ext::TableViewCell* cell = table->cellAtIndex(row.index);
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(labelWithText(cell, row.text), nullptr);
    engine::Label* source = labelWithText(cell, row.source);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->getPosition(), engine::Vec2(0.f, 60.f));
    // The text in the system font "Marker Felt", the source in the Chinese font.
    EXPECT_EQ(labelWithText(cell, row.text)->getTTFConfig().fontFilePath, "Marker Felt");
    EXPECT_EQ(source->getTTFConfig().fontFilePath, GameConfig::g_sFontChinese);
  }
  EXPECT_LT(table->cellAtIndex(0)->getPositionY(), table->cellAtIndex(2)->getPositionY());
}

TEST_F(HallTest, SourcesAreCutBeforeBaiduOnlyAfterTheirFirstCharacter) {
  const std::pair<const char*, const char*> cases[] = {
      {"tom", "[tom]"},         {"tom_baidu", "[tom]"},
      {"t_baidu", "[t]"},       {"_baidutom", "[_baidutom]"},
      {"a_baidu_baidu", "[a]"}, {"", "[]"},
  };
  for (const auto& [source, shown] : cases)
    EXPECT_EQ(HallLayer::tradeSourceText(source), shown) << source;
}

TEST_F(HallTest, NoticeUpdatesRedrawTheTabShownAndItsButtonLeadsBackToTabZero) {
  addNotices({"old"}, 1);
  HallLayer* hall = openHall();
  engine::NotificationCenter::getInstance()->postNotification("hall_tab2");
  addNotices({"new"}, 1);
  engine::NotificationCenter::getInstance()->postNotification("notice_update");
  ASSERT_EQ(hall->getCurrentTab(), 1);
  EXPECT_EQ(childrenOf<ext::TableView>(hall->getNoticePanel()).front()->getNumberOfCells(), 2);
  // Only one panel: the old one went.
  EXPECT_EQ(
      findAll(hall, [](engine::Node* n) { return shows(n, "table_xinxijiaoliu_s.png"); }).size(),
      1u);

  tapButton("table_youxigonggao.png");
  EXPECT_EQ(hall->getCurrentTab(), 0);
  EXPECT_TRUE(shows(hall->getNoticePanel(), "table_youxigonggao_s.png"));
}

TEST_F(HallTest, ALeftHallHearsNoMoreNotifications) {
  openHall();
  open(107);
  EXPECT_EQ(engine::NotificationCenter::getInstance()->getObserverCount("notice_update"), 0);
  EXPECT_EQ(engine::NotificationCenter::getInstance()->getObserverCount("hall_tab2"), 0);
  engine::NotificationCenter::getInstance()->postNotification("notice_update");  // nothing to reach
}

TEST_F(HallTest, AWaitingGiftOpensItsPopupWithTheBottomToolbarAndNoneOtherwise) {
  player()->gain = 0;
  HallLayer* hall = openHall();
  EXPECT_TRUE(childrenOf<UserDailyGift>(hall).empty());

  startLobby(125);
  player()->gain = 2;
  hall = openHall();
  const std::vector<UserDailyGift*> gifts = childrenOf<UserDailyGift>(hall);
  ASSERT_EQ(gifts.size(), 1u);
  EXPECT_FLOAT_EQ(gifts[0]->getPositionY(), -30.f);
  EXPECT_EQ(gifts[0]->getTag(), 116);
  EXPECT_EQ(gifts[0]->getLocalZOrder(), 999);
}

}  // namespace
