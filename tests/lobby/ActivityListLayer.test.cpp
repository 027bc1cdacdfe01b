// The activities: the request and spinner on entering, which kinds are listed, the cells (order,
// highlight, task progress, button picture), what a tap on each kind does and sends, and the
// rulings: a share or payment claims the activity that started it, an undimming tap selects
// nothing, dimming belongs to the activity, "videoad" is registered once, 64-bit user ids, and
// a pack key from the server that names no pack.
#include "lobby/ActivityListLayer.h"

#include <gtest/gtest.h>

#include "core/FunctionFactory.h"
#include "core/GameConfig.h"
#include "platform/analytics/MtaServiceCC.h"
#include "tests/lobby/support/AccountScreenFixture.h"

namespace lobby_test {
namespace {

using W = protocol::MMessageWrapper;
using engine::extension::TableViewCell;

// One activity of a server reply, cut down to what the tests vary. Kind, id and title come first
// so that a short list such as {0, 1, "a"} is enough; the rest have defaults.
struct SActivity {
  int kind;
  int id;
  const char* title;
  const char* url = "";
  int status = 0;
  int progress = 0;
  int target = 0;
  int gold = 100;
};

// Builds the server's list reply, keeping the order of the given list. The description is the
// title with a fixed ending, so a test can tell which of the two a label shows.
W activities(const std::vector<SActivity>& list) {
  W envelope;
  envelope.set_messagetype(W::MActiveListRep);
  envelope.mutable_activelistrep();  // present even when empty
  for (const SActivity& a : list) {
    protocol::MActiveListRep_MActive* active = envelope.mutable_activelistrep()->add_mactive();
    active->set_stitle(a.title);
    active->set_mero(std::string(a.title) + "说明");
    active->set_itype(a.kind);
    active->set_igold(a.gold);
    active->set_startime("2015-01-01");
    active->set_overtime("2015-12-31");
    // The negative of the id, so the two fields can never be mistaken for each other: a claim must
    // carry the positive id, and the sign must survive the conversion to a row.
    active->set_active_id(-a.id);
    active->set_ivalue(a.target);
    active->set_status(a.status);
    active->set_progress(a.progress);
    active->set_id(a.id);
    active->set_url(a.url);
  }
  return envelope;
}

// Opens the screen with or without WeChat and reads back what it sent. The recorded messages and
// commands grow through the whole test, so a test that repeats an action compares with an earlier
// count.
class ActivitiesTest : public AccountScreenTest {
 protected:
  ActivityListLayer* openActivities(bool weixin = true) {
    // Set before the screen opens, so the answer is in place when the screen asks whether WeChat
    // is installed.
    bridge_->setAnswer("weixin", weixin ? "true" : "false");
    ActivityListLayer* screen = open<ActivityListLayer>(MainScene::kScreenActivities);
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  // The claimed activity ids in the order they were sent, since the start of the test. Each claim
  // is also checked to name the current player.
  std::vector<int> claims() const {
    std::vector<int> found;
    for (const W& envelope : sentOfType(W::MActiveGetReq)) {
      EXPECT_EQ(envelope.activegetreq().userid(), player()->userid);
      found.push_back(envelope.activegetreq().activeid());
    }
    return found;
  }
  /// The built cell showing the row at `position` of the reply.
  TableViewCell* cellOf(ActivityListLayer* screen, std::size_t position) const {
    // The table counts from the bottom and the reply from the top. With five rows, position 0 is
    // index 5 - 1 - 0 = 4.
    const long idx = static_cast<long>(screen->getRows().size()) - 1 - static_cast<long>(position);
    return screen->getTable()->cellAtIndex(idx);
  }
  // Leaves out the installation check, so that the lists compared in the tests hold just the
  // commands an action issued.
  std::vector<std::string> hostCommands() const {
    std::vector<std::string> found;
    for (const std::string& line : commands()) {
      if (line != "weixin checkInstalled") found.push_back(line);
    }
    return found;
  }
};

TEST_F(ActivitiesTest, EnteringAsksForTheListAndShowsTheSpinner) {
  ActivityListLayer* screen = openActivities();
  EXPECT_EQ(screen->getTag(), 111);
  EXPECT_EQ(screen->getCallerId(), MainScene::kScreenHall);
  EXPECT_EQ(screen->getSelectedId(), ActivityListLayer::kNoActivity);
  // Entering sends exactly one request, and it names the player.
  const std::vector<W> asked = sentOfType(W::MActiveListReq);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].activelistreq().userid(), kUserId);
  engine::Node* spinner = screen->getChildByTag(ActivityListLayer::kLoadingTag);
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->getPosition(), VisibleRect::center() - engine::Vec2(50.f, 0.f));
  EXPECT_EQ(spinner->getLocalZOrder(), 100);
  // Even an empty reply ends the waiting: the spinner goes and the table has no cells.
  deliver(activities({}));
  EXPECT_EQ(screen->getChildByTag(ActivityListLayer::kLoadingTag), nullptr);
  EXPECT_EQ(screen->getTable()->getNumberOfCells(), 0);
}

TEST_F(ActivitiesTest, WithoutWeixinOnlyTheOtherKindsAreListed) {
  ActivityListLayer* screen = openActivities(false);
  // The flag must be off before the reply arrives; otherwise the check below would not show that
  // the reply turned it on.
  ASSERT_FALSE(DataManager::sharedDataManager()->getProductinfo()->showcharge);
  deliver(
      activities({{0, 1, "官网"}, {6, 2, "分享"}, {17, 3, "买"}, {20, 4, "新"}, {12, 5, "付"}}));
  // Of the five kinds sent, only kind 0 stays. Kinds 6 and 12 are logged as needing WeChat, and
  // kind 17 is left out but still has its effect on charging.
  ASSERT_EQ(screen->getRows().size(), 1u);
  EXPECT_EQ(screen->getRows()[0].itype, 0);
  EXPECT_TRUE(DataManager::sharedDataManager()->getProductinfo()->showcharge)
      << "kind 17 turns charging on";
  EXPECT_TRUE(logContains("invalid weixin activity 分享"));
  EXPECT_TRUE(logContains("invalid weixin activity 付"));
}

TEST_F(ActivitiesTest, TheFirstRowIsOnTopAndEvenIndexesAreHighlighted) {
  ActivityListLayer* screen = openActivities();
  deliver(activities({{0, 1, "a"}, {0, 2, "b"}, {0, 3, "c"}, {0, 4, "d"}, {0, 5, "e"}}));
  const char* titles[] = {"e", "d", "c", "b", "a"};  // index 0 is the bottom cell
  for (long idx = 0; idx < 5; ++idx) {
    // Four rows fit the table; the data source fills a cell for any index.
    TableViewCell* cell = screen->tableCellAtIndex(screen->getTable(), idx);
    ASSERT_NE(cell, nullptr) << idx;
    EXPECT_EQ(dynamic_cast<engine::Label*>(cell->getChildByTag(ActivityListLayer::kTitleTag))
                  ->getString(),
              titles[idx]);
    EXPECT_EQ(cell->getChildByTag(ActivityListLayer::kHighlightTag)->isVisible(), idx % 2 == 0);
    // The tag holds the row's position in the reply, so the bottom cell, index 0, carries 4.
    EXPECT_EQ(cell->getTag(), 4 - idx);
    EXPECT_TRUE(shows(cell->getChildByTag(ActivityListLayer::kIconTag), "icon_xiangqing.png"));
    EXPECT_TRUE(shows(cell->getChildByTag(ActivityListLayer::kButtonTag), "bun_chakan.png"));
  }
}

TEST_F(ActivitiesTest, ATaskShowsItsProgressAndWhetherItsRewardIsReady) {
  ActivityListLayer* screen = openActivities();
  SActivity waiting{3, 1, "任务"};
  waiting.progress = 2;
  waiting.target = 5;
  // A copy that differs only in id and status. Both tasks stand at 2 of 5, so the button picture
  // and the claim follow the status and not the progress.
  SActivity ready = waiting;
  ready.id = 2;
  ready.status = 1;
  deliver(activities({waiting, ready}));
  TableViewCell* first = cellOf(screen, 0);
  EXPECT_EQ(dynamic_cast<engine::Label*>(first->getChildByTag(ActivityListLayer::kDetailTag))
                ->getString(),
            "任务说明 2/5");
  EXPECT_TRUE(shows(first->getChildByTag(ActivityListLayer::kButtonTag), "bun_lijilingqu_s.png"));
  EXPECT_TRUE(
      shows(cellOf(screen, 1)->getChildByTag(ActivityListLayer::kButtonTag), "bun_lijilingqu.png"));

  // Only the ready task claims on a tap.
  screen->tapRow(0);
  // The first task's status is 0, so its tap sends no claim.
  EXPECT_TRUE(claims().empty());
  screen->tapRow(1);
  EXPECT_EQ(claims(), std::vector<int>{2});
}

TEST_F(ActivitiesTest, EachKindDoesWhatItsRowSays) {
  // A short id that the expected payment commands below can spell out.
  player()->userid = 123;
  // Read from the configuration, because the share commands end with whatever link is set there.
  const std::string store = GameConfig::g_sStoreLink;
  struct Case {
    SActivity activity;
    std::vector<std::string> commands;  // host commands (without the WeChat check)
    bool claimed;
    bool dimmed;
  };
  // Shares of kinds 6 and 7 and payments claim nothing on the tap, as they wait for a success
  // report, while kind 16 claims at once. The second kind 10 row has an address that is not a web
  // address: no command goes out, yet the row is still claimed and dimmed.
  const Case cases[] = {
      {{6, 7, "会话"},
       {"weixin sendSession url 云雀纸牌小馆 我在玩斗地主你也来玩吧 " + store},
       false,
       true},
      {{7, 7, "朋友圈"},
       {"weixin sendTimeline url 云雀纸牌小馆 我在玩斗地主你也来玩吧 " + store},
       false,
       true},
      {{16, 7, "QQ"}, {"qq shareqq url 云雀纸牌小馆 我在玩斗地主你也来玩吧 " + store}, true, true},
      {{12, 7, "支付"}, {"weixin pay activitydetail7 123"}, false, true},
      {{14, 7, "支付"}, {"weixin pay activitydetail7 123"}, false, true},
      {{10, 7, "小窗", "http://a.example/p"},
       {"platform minibrowser http://a.example/p"},
       true,
       true},
      {{10, 7, "小窗", "file:///etc/passwd"}, {}, true, true},
      {{9, 7, "视频", "gdtad admob"}, {}, true, false},
      {{4, 7, "任务"}, {}, false, false},
      {{15, 7, "其他"}, {}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.activity.title + std::string(" kind ") + std::to_string(c.activity.kind));
    ActivityListLayer* screen = openActivities();
    deliver(activities({c.activity}));
    // Commands and claims of the earlier cases are still in the record, so each case notes where
    // its own begin.
    const std::size_t before = hostCommands().size();
    const std::size_t claimsBefore = claims().size();
    screen->tapRow(0);
    std::vector<std::string> issued = hostCommands();
    // Drops everything issued before the tap and leaves only this case's commands.
    issued.erase(issued.begin(), issued.begin() + static_cast<long>(before));
    // The url names two ad sources and either may be picked, so the test accepts both and checks
    // only the first command.
    if (c.activity.kind == 9) {
      ASSERT_FALSE(issued.empty());
      EXPECT_TRUE(issued[0] == "gdtad show video" || issued[0] == "admob show video") << issued[0];
    } else {
      EXPECT_EQ(issued, c.commands);
    }
    EXPECT_EQ(claims().size() - claimsBefore, c.claimed ? 1u : 0u);
    EXPECT_EQ(screen->isDimmed(7), c.dimmed);
    EXPECT_EQ(cellOf(screen, 0)->getOpacity(), c.dimmed ? 150 : 255);
    EXPECT_EQ(screen->getSelectedId(), 7);
    // Goes back to the hall and lets the slide finish, so the next case opens a new screen with no
    // dimming left over.
    lobby_->backLayer(MainScene::kScreenHall);
    endSlides();
  }
}

TEST_F(ActivitiesTest, APageActivityOpensOnlyWebAddressesInTheBrowser) {
  ActivityListLayer* screen = openActivities();
  deliver(
      activities({{0, 1, "官网", "https://example.org/x"}, {0, 2, "坏", "javascript:alert(1)"}}));
  screen->tapRow(0);
  screen->tapRow(1);
  // Both rows were tapped but only the https address was opened. The claims below show that a
  // refused address does not stop the claim.
  ASSERT_EQ(deviceRecord().openedUrls.size(), 1u);
  EXPECT_EQ(deviceRecord().openedUrls[0], "https://example.org/x");
  EXPECT_EQ(claims(), (std::vector<int>{1, 2})) << "kind 0 claims after its action";
}

TEST_F(ActivitiesTest, TheAccountSettingsKindsOpenScreen123) {
  // The two kinds open the same screen and differ only in that kind 8 dims its row.
  for (const int kind : {8, 11}) {
    ActivityListLayer* screen = openActivities();
    deliver(activities({{kind, 4, "绑定"}}));
    screen->tapRow(0);
    // Checked before the slides end, because the tap has already started to replace this screen.
    EXPECT_EQ(screen->isDimmed(4), kind == 8);
    endSlides();
    // Screen 123 carries the tag 115.
    EXPECT_EQ(currentTag(), 115) << kind;
    EXPECT_TRUE(claims().empty());
    lobby_->backLayer(MainScene::kScreenHall);
    endSlides();
  }
}

TEST_F(ActivitiesTest, ATapOnADimmedRowOnlyLightsItUpAndSelectsNothing) {
  ActivityListLayer* screen = openActivities();
  deliver(activities({{6, 5, "分享"}, {0, 9, "官网", "http://a.example"}}));
  screen->tapRow(0);
  EXPECT_EQ(screen->getSelectedId(), 5);
  screen->tapRow(1);
  EXPECT_EQ(screen->getSelectedId(), 9);
  // Counts taken before the tap, so that the undimming tap can be shown to add neither a command
  // nor a report.
  const std::size_t commandsBefore = hostCommands().size();
  const std::size_t eventsBefore = Tencent::MtaServiceCC::getRecordedCalls().size();
  screen->tapRow(0);  // dimmed: lights up only
  EXPECT_FALSE(screen->isDimmed(5));
  EXPECT_EQ(cellOf(screen, 0)->getOpacity(), 255);
  // The selection stays on 9, the row tapped before. Selecting 5 here would name an activity that
  // was not acted on.
  EXPECT_EQ(screen->getSelectedId(), 9) << "the undimming tap selects nothing";
  EXPECT_EQ(hostCommands().size(), commandsBefore);
  EXPECT_EQ(Tencent::MtaServiceCC::getRecordedCalls().size(), eventsBefore)
      << "and reports nothing";
  screen->tapRow(0);  // acts again
  EXPECT_EQ(hostCommands().size(), commandsBefore + 1);
}

TEST_F(ActivitiesTest, AShareOrPaymentClaimsTheActivityThatStartedIt) {
  ActivityListLayer* screen = openActivities();
  deliver(activities({{6, 5, "分享"}, {13, 6, "支付"}, {3, 8, "任务"}}));
  // A success report with no share or payment under way has no activity to claim, so it must not
  // fall back on some other one.
  deliverLocal(kMsgWeixinShareSuccess);
  deliverLocal(kMsgWeixinPaySuccess, "ORDER1");
  EXPECT_TRUE(claims().empty()) << "nothing was started";

  screen->tapRow(0);  // share 5
  screen->tapRow(1);  // pay 6
  screen->tapRow(2);  // a task tapped afterwards is the selection now
  // The selection has moved on to 8, while the share still belongs to 5 and the payment to 6.
  // Claiming the selected activity would ask for 8 in both cases.
  EXPECT_EQ(screen->getSelectedId(), 8);
  deliverLocal(kMsgWeixinShareSuccess);
  EXPECT_EQ(claims(), std::vector<int>{5});
  deliverLocal(kMsgWeixinPaySuccess, "ORDER2");
  EXPECT_EQ(claims(), (std::vector<int>{5, 6}));
  EXPECT_TRUE(logContains("onWeixinPaySuccess code ORDER2"));
  // The first report used up the started share, so a repeated one finds nothing left to claim.
  deliverLocal(kMsgWeixinShareSuccess);  // a second report claims nothing more
  EXPECT_EQ(claims().size(), 2u);
}

TEST_F(ActivitiesTest, DimmingFollowsTheActivityWhenTheRowsChange) {
  ActivityListLayer* screen = openActivities();
  deliver(activities({{6, 5, "分享"}, {0, 9, "官网"}}));
  screen->tapRow(0);
  // Makes sure the row is dimmed at the start; without this the checks after the new list could
  // pass for the wrong reason.
  ASSERT_EQ(cellOf(screen, 0)->getOpacity(), 150);
  // The next list puts another activity first: the cells are reused, the dimming moves along.
  deliver(activities({{0, 9, "官网"}, {6, 5, "分享"}}));
  // Position 0 now shows activity 9. A dimming kept by the cell or the position would leave 150
  // here.
  EXPECT_EQ(cellOf(screen, 0)->getOpacity(), 255);
  EXPECT_EQ(cellOf(screen, 1)->getOpacity(), 150);
  // An activity no longer listed forgets its dimming.
  deliver(activities({{0, 9, "官网"}}));
  // Activity 5 was missing from the list in between, so on its return it starts undimmed at 255.
  deliver(activities({{0, 9, "官网"}, {6, 5, "分享"}}));
  EXPECT_EQ(cellOf(screen, 1)->getOpacity(), 255);
}

TEST_F(ActivitiesTest, TheVideoAdCommandIsRegisteredOnceAndReused) {
  ActivityListLayer* screen = openActivities();
  // Each url names a single ad source, so nothing is left to chance and the source used shows
  // which registration ran.
  deliver(activities({{9, 1, "视频", "gdtad"}, {9, 2, "视频2", "admob"}}));
  screen->tapRow(0);
  ASSERT_TRUE(fn::FunctionFactory::getInstance()->containsFunction("videoad"));
  screen->tapRow(1);
  const std::vector<std::string> issued = hostCommands();
  // The second tap runs the command registered by the first, with the first row's source: gdtad
  // twice and admob not at all, although the second row names admob.
  EXPECT_EQ(std::count(issued.begin(), issued.end(), "gdtad show video"), 2);
  EXPECT_EQ(std::count(issued.begin(), issued.end(), "admob show video"), 0);
}

TEST_F(ActivitiesTest, APaymentNamesASixtyFourBitUserIdWhole) {
  // The lower 32 bits of this id are all zero, so cutting it to 32 bits anywhere on the way would
  // put 0 in the command.
  player()->userid = 1099511627776LL;  // 2^40
  ActivityListLayer* screen = openActivities();
  deliver(activities({{12, 7, "支付"}}));
  screen->tapRow(0);
  EXPECT_EQ(hostCommands().back(), "weixin pay activitydetail7 1099511627776");
}

TEST_F(ActivitiesTest, APackActivityOrdersThePackItNamesAndNothingForAnUnknownOne) {
  ActivityListLayer* screen = openActivities();
  SActivity pack{17, 3, "买"};
  pack.gold = 60000;
  // Kind 17 is not listed with this version; its action still orders when run.
  for (const char* url : {"2", "99", "abc", "", "-1", "99999999999999999999"}) {
    // Names the url in a failure message, since the loop runs the same checks on all six.
    SCOPED_TRACE(url);
    pack.url = url;
    // Goes through the same conversion from message to row that the type offers, so the test also
    // sees what it does with the negative active_id.
    const ActivityInfo row = ActivityInfo::from(activities({pack}).activelistrep().mactive(0));
    EXPECT_EQ(row.active_id, -3) << "widened with its sign";
    // Runs the action directly, because a tap needs a row in the list.
    screen->perform(row);
    const std::vector<W> orders = sentOfType(W::MChargeOrder);
    // "2" comes first and gives the one order. The count must stay at 1 for the five urls after
    // it, which name a missing pack, are no number, are empty, are negative or are too large.
    ASSERT_EQ(orders.size(), 1u) << "only the pack that exists is ordered";
    if (std::string(url) != "2") {
      EXPECT_TRUE(logContains("no coin pack"));
    }
  }
  const std::vector<W> orders = sentOfType(W::MChargeOrder);
  const protocol::MChargeOrder& order = orders[0].chargeorder();
  EXPECT_EQ(order.userid(), kUserId);
  EXPECT_EQ(order.goodid(), 102);
  EXPECT_EQ(order.money(), 600);
  // The score comes from the row, 60000, while the good's id, price and name come from the pack,
  // whose name speaks of 50000. A row may therefore give more than the pack says.
  EXPECT_EQ(order.score(), 60000) << "the row's reward";
  EXPECT_EQ(order.goodname(), "5万金");
  EXPECT_EQ(order.paychannel(), 1);
  EXPECT_EQ(order.orderno().size(), 18u);
  EXPECT_TRUE(logContains("good inf order 2 5万金 600"));
}

TEST_F(ActivitiesTest, EveryTapIsReportedWithAMaskedWeixinAccount) {
  // The account name is a fixed WeChat prefix followed by the credential, and the credential must
  // stay out of what is reported.
  player()->username = "微信认证secret-credential";
  ActivityListLayer* screen = openActivities();
  deliver(activities({{0, 1, "官网", "http://a.example"}}));
  // Drops the events of opening the screen, so those left come from the tap.
  Tencent::MtaServiceCC::clearRecordedCalls();
  screen->tapRow(0);
  // The loop checks nothing if the event is missing, so this flag makes that case fail.
  bool reported = false;
  for (const auto& call : Tencent::MtaServiceCC::getRecordedCalls()) {
    if (call.name != "activityClicked") continue;
    reported = true;
    EXPECT_EQ(call.properties.at("activity"), "官网");
    EXPECT_EQ(call.properties.at("username").find("secret-credential"), std::string::npos);
  }
  EXPECT_TRUE(reported);
  // The same credential must not show up in the log either.
  expectNotLogged("secret-credential");
}

TEST_F(ActivitiesTest, ARewardAnswerAsksForTheListAgain) {
  openActivities();
  W reward;
  reward.set_messagetype(W::MActiveGetRep);
  // The player's score is expected to be this value once the answer is delivered.
  reward.mutable_activegetrep()->set_igold(7000);
  deliver(reward);
  EXPECT_EQ(player()->score, 7000);
  // One request from entering the screen and one caused by the reward.
  EXPECT_EQ(sentOfType(W::MActiveListReq).size(), 2u);
}

}  // namespace
}  // namespace lobby_test
