// Auto-play switched on and off by the player and by the server, the table change, the goods
// popup, and the common part of a reconnection, from the recorded reconnection messages of each
// type in fixtures/. The cancel
// button stands at bottom-centre + (0, 110) = (512, 110).
#include <gtest/gtest.h>

#include <google/protobuf/text_format.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/menu/MenuItem.h"
#include "table/AvatarItem.h"
#include "tests/table/parts/PartsFixture.h"

namespace {

using protocol::RReconnectResult;
using table_workloads::kOwnUserId;

// Adds small readers on top of the shared table fixture: one loads a recorded server message, the
// others turn what the layer shows or has sent into plain values, so that a test can compare them
// in one line.
class TableDutiesTest : public parts_test::PartsTest {
 protected:
  // Uses EXPECT and not ASSERT because a fatal assertion cannot stand in a function that returns a
  // value. An unreadable or malformed recording therefore marks the test as failed, but the partly
  // filled message is still returned and the test runs on.
  static RReconnectResult recorded(const std::string& name) {
    std::ifstream file(std::string(DDZ_PART_FIXTURES) + "/" + name);
    EXPECT_TRUE(file.good()) << name;
    std::stringstream text;
    text << file.rdbuf();
    RReconnectResult result;
    EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text.str(), &result)) << name;
    EXPECT_TRUE(result.IsInitialized()) << name;
    return result;
  }
  static std::string nicknameAt(const BaseGameLayer* layer, int tag) {
    auto* item = dynamic_cast<AvatarItem*>(layer->getAvatarMenu()->getChildByTag(tag));
    return item != nullptr && item->getPlayerinfo() != nullptr ? item->getPlayerinfo()->nickname
                                                               : "<none>";
  }
  // Needs a layer that already has its game bar, and the name of an existing child of gameTop: the
  // lookups are chained without null checks.
  bool barShows(const BaseGameLayer* layer, const char* name) {
    engine::Node* root =
        layer->getChildByTag(BaseGameLayer::kTagGameBar)->getChildByName("gameTop");
    return root->getChildByName(name)->isVisible();
  }
  // Keeps the order of sending, true for switching on and false for switching off, so one
  // comparison checks the number, the order and the direction of the requests.
  [[nodiscard]] std::vector<bool> robotRequests() const {
    std::vector<bool> enters;
    for (const auto& e : sentOfKind(protocol::RMessageWrapper::RRobotRequest))
      enters.push_back(e.robotrequest().enter());
    return enters;
  }
};

// --- auto-play ------------------------------------------------------------------------------

TEST_F(TableDutiesTest, AutoPlayOnShowsTheCancelButtonOnceAndAsksTheServer) {
  NormalGameLayer* layer = dealtLayer(0, seventeenCards());
  layer->tuoguanCallback();
  auto* cancel =
      dynamic_cast<engine::MenuItemSprite*>(menuChild(layer, BaseGameLayer::kTagCancelAuto));
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->getPosition(), engine::Vec2(512.f, 110.f));
  EXPECT_EQ(cancel->getLocalZOrder(), 5);
  bool word = false;
  bool robot = false;
  // The two pictures may be any of the button's children in any order, so each flag stays set once
  // a child has matched.
  for (engine::Node* child : cancel->getChildren()) {
    word = word || shows(child, "quxiaotuoguan.png");
    robot = robot || shows(child, "tuoguanjiqiren.png");
  }
  EXPECT_TRUE(word);
  EXPECT_TRUE(robot);
  layer->enterTuoguan();  // already shown: nothing more
  EXPECT_EQ(countTag(layer->getMenu(), BaseGameLayer::kTagCancelAuto), 1);
  // Counted after both calls above, so this also proves that entering auto-play a second time
  // sends no second request.
  EXPECT_EQ(robotRequests(), std::vector<bool>{true});
}

TEST_F(TableDutiesTest, TheCancelButtonSwitchesAutoPlayOffAndBringsTheBarButtonBack) {
  NormalGameLayer* layer = dealtLayer(0, seventeenCards());
  // The bar button is disabled beforehand so that its return has something to undo; otherwise the
  // last visibility check could pass on a button that had never been hidden.
  layer->getGameBar()->setRobotEnable(false);
  layer->tuoguanCallback();
  // Sounds played so far are counted first, so that only those of the next call are compared.
  const std::size_t before = playedEffects().size();
  layer->quxiaotuoguanCallback(nullptr);  // not the button: only the sound
  EXPECT_EQ(effectsSince(before), std::vector<std::string>{"SpecOk.mp3"});
  EXPECT_NE(menuChild(layer, BaseGameLayer::kTagCancelAuto), nullptr);
  EXPECT_FALSE(barShows(layer, "robotBtn"));

  // Goes through the menu item itself, as a press does, so the callback gets the button as its
  // sender and not null as above.
  dynamic_cast<engine::MenuItem*>(menuChild(layer, BaseGameLayer::kTagCancelAuto))->activate();
  EXPECT_EQ(menuChild(layer, BaseGameLayer::kTagCancelAuto), nullptr);
  EXPECT_TRUE(barShows(layer, "robotBtn"));
  // One request for each real switch: the call with the null sender has added none.
  EXPECT_EQ(robotRequests(), (std::vector<bool>{true, false}));
}

TEST_F(TableDutiesTest, TheServersAutoPlayNoticeActsOnlyForTheOwnUser) {
  NormalGameLayer* layer = dealtLayer(0, seventeenCards());
  protocol::RRobotNotify notice;
  // An id comparison narrowed to 32 bits would take this notice for the own user's and show the
  // button. The 1 is widened before the shift because a plain 32-bit int cannot be shifted by 32.
  notice.set_userid(kOwnUserId + (int64_t{1} << 32));  // the same low 32 bits, someone else
  layer->onRobotNotify(notice);
  EXPECT_EQ(menuChild(layer, BaseGameLayer::kTagCancelAuto), nullptr);
  EXPECT_TRUE(barShows(layer, "robotBtn"));
  EXPECT_TRUE(logContains("not this player, dropped"));

  notice.set_userid(kOwnUserId);
  layer->onRobotNotify(notice);
  EXPECT_NE(menuChild(layer, BaseGameLayer::kTagCancelAuto), nullptr);
  EXPECT_FALSE(barShows(layer, "robotBtn"));
  EXPECT_TRUE(robotRequests().empty());  // the server started it: nothing is asked
}

// --- table change and goods ----------------------------------------------------------------

TEST_F(TableDutiesTest, ATableChangeResetsTheTableKeepsTheStartButtonsHiddenAndAsks) {
  NormalGameLayer* layer = addLayer();
  layer->onRoomEnter(seating(0, 1));
  layer->changetable();
  EXPECT_TRUE(layer->getAvatarMenu()->getChildren().empty());
  for (int tag : {BaseGameLayer::kTagStart, BaseGameLayer::kTagMingpaiStart}) {
    // Hidden is not the same as removed: both buttons must still be in the menu, and the next line
    // needs them to be non-null.
    ASSERT_NE(menuChild(layer, tag), nullptr);
    EXPECT_FALSE(menuChild(layer, tag)->isVisible());
  }
  const auto sent = sentOfKind(protocol::RMessageWrapper::RChangeTable);
  // Fatal on purpose, since front() on an empty list is undefined.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.front().changetable().userid(), kOwnUserId);
  EXPECT_EQ(sent.front().changetable().dubo(), 1);
}

TEST_F(TableDutiesTest, TheGoodsPopupOpensOnceAndOnlyFromAnImageButton) {
  NormalGameLayer* layer = addLayer();
  SPopupCalls calls;
  registerCountingPopup(ScreenRegistry::kPopupGoods, calls);
  layer->chargeCallback(nullptr);
  // A plain node is a valid sender but no image button, so it must be turned away just like null.
  layer->chargeCallback(engine::Node::create());
  EXPECT_EQ(calls.made, 0);
  engine::MenuItemSprite* button = engine::MenuItemSprite::create(
      engine::Sprite::createWithSpriteFrameName("gamecoin.png"), nullptr);
  button->setPosition(engine::Vec2(900.f, 40.f));
  layer->chargeCallback(button);
  layer->chargeCallback(button);
  EXPECT_EQ(calls.made, 1);
  EXPECT_TRUE(calls.last.fromTable);
  // The popup is told where the pressed button stands, here the position set above.
  EXPECT_EQ(calls.last.origin, engine::Vec2(900.f, 40.f));
  engine::Node* goods = layer->getChildByTag(BaseGameLayer::kTagGoodsPopup);
  ASSERT_NE(goods, nullptr);
  EXPECT_EQ(goods->getLocalZOrder(), 890);
}

// --- reconnection ---------------------------------------------------------------------------

TEST_F(TableDutiesTest, BothTypesRestoreTheSeatsAFullLengthUserIdAndThePlayingBar) {
  for (const char* name : {"reconnect_tablenorob.textproto", "reconnect_tablerobbed.textproto"}) {
    SCOPED_TRACE(name);
    const RReconnectResult result = recorded(name);
    NormalGameLayer* layer = addLayer();
    // Starting a match first gives the reconnection something to clear away: the runner has to go
    // and the hidden chat button has to appear.
    layer->startCallback(nullptr);  // matching: the runner is up
    ASSERT_NE(layer->getChildByTag(BaseGameLayer::kTagRunner), nullptr);
    EXPECT_FALSE(barShows(layer, "chatBtn"));
    layer->onReconnectResult(result);

    EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagRunner), nullptr);
    EXPECT_EQ(layer->getTableId(), 31);
    EXPECT_EQ(layer->getOwnSeat(), 2);
    EXPECT_TRUE(layer->isPlaying());
    EXPECT_TRUE(barShows(layer, "chatBtn"));
    EXPECT_TRUE(barShows(layer, "robotBtn"));
    EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagTicket), nullptr);
    // Seat 0 follows the own seat 2 in turn order (right), seat 1 comes before it (left).
    EXPECT_EQ(nicknameAt(layer, BaseGameLayer::kTagAvatarXiajia), "小芳");
    EXPECT_EQ(nicknameAt(layer, BaseGameLayer::kTagAvatarShangjia), "老王");
    // This id is 2^32 + 5, so storing it in 32 bits anywhere on the way would leave 5.
    EXPECT_EQ(layer->getUserId(0), 4294967301LL);
    EXPECT_EQ(layer->getUserId(1), 15);
    EXPECT_FALSE(layer->isMale(0));
    EXPECT_TRUE(layer->isMale(1));
    EXPECT_EQ(layer->getHand().getCardCount(), 17);
    // The relayed chat of the long-id player reaches her seat.
    layer->onGameMessage(chat(4294967301LL, 2, 1));
    EXPECT_NE(layer->getChildByTag(457), nullptr);
    // Each recording gets a fresh layer, and the old one leaves the scene before the next is
    // added.
    scene_->removeChild(layer, true);
  }
}

TEST_F(TableDutiesTest, TheRecordedReconnectionsOfEachTypeAndPhaseRestoreTheTable) {
  struct Case {
    const char* file;
    int left;      // backs of seat 1 (before the own seat 2)
    int right;     // backs of seat 0 (after it), the landlord once one is fixed
    bool ownTurn;  // the play button
  };
  // While calling, everyone holds 17 cards. The landlord then takes the three bottom cards, 17 + 3
  // = 20. In the last recording seats 0 and 1 are each one card down, 19 and 16, and seat 2 comes
  // next in turn order, hence the play button.
  for (const Case& c : {Case{"recorded_tablenorob_calling.textproto", 17, 17, false},
                        Case{"recorded_tablerobbed_doubling.textproto", 17, 20, false},
                        Case{"recorded_tablerobbed_play.textproto", 16, 19, true}}) {
    SCOPED_TRACE(c.file);
    const RReconnectResult result = recorded(c.file);
    NormalGameLayer* layer = addLayer();
    layer->onReconnectResult(result);
    EXPECT_EQ(layer->getTableId(), 1);
    EXPECT_EQ(layer->getOwnSeat(), 2);
    EXPECT_TRUE(layer->isPlaying());
    EXPECT_TRUE(barShows(layer, "chatBtn"));
    EXPECT_EQ(nicknameAt(layer, BaseGameLayer::kTagAvatarXiajia), "游客1000001");
    EXPECT_EQ(nicknameAt(layer, BaseGameLayer::kTagAvatarShangjia), "游客1000002");
    EXPECT_EQ(layer->getUserId(0), 1000001);
    EXPECT_EQ(layer->getHand().getCardCount(), 17);
    // The hand's data and its sprites are counted separately, since either could be restored
    // without the other.
    EXPECT_EQ(layer->getCardNode()->getChildrenCount(), 17u);
    EXPECT_EQ(static_cast<int>(layer->getShangjiaNode()->getChildrenCount()), c.left);
    EXPECT_EQ(static_cast<int>(layer->getXiajiaNode()->getChildrenCount()), c.right);
    engine::Node* chu = menuChild(layer, BaseGameLayer::kTagChu);
    // A missing play button and a hidden one both count as not being the own turn.
    EXPECT_EQ(chu != nullptr && chu->isVisible(), c.ownTurn);
    EXPECT_EQ(layer->getBet(), 15);  // dubo 1, no double, bottom multiplier 1
    scene_->removeChild(layer, true);
  }
}

TEST_F(TableDutiesTest, TheMultiplierComesFromDuboDoublingAndTheBottomCards) {
  NormalGameLayer* robbed = addLayer();
  robbed->onReconnectResult(recorded("reconnect_tablerobbed.textproto"));
  EXPECT_EQ(robbed->getBet(), 240);  // 4 x 30 x 2
  // The first layer stays in the scene, so this also shows that the second one does not pick up
  // its 240.
  NormalGameLayer* calling = addLayer();
  calling->onReconnectResult(recorded("reconnect_tablenorob.textproto"));
  EXPECT_EQ(calling->getBet(), 15);
}

TEST_F(TableDutiesTest, AReconnectionReplacesThePlayersShownBefore) {
  NormalGameLayer* layer = addLayer();
  layer->onRoomEnter(seating(0, 1));  // "right" at 1, "left" at 2
  EXPECT_EQ(nicknameAt(layer, BaseGameLayer::kTagAvatarShangjia), "left");
  RReconnectResult result = recorded("reconnect_tablerobbed.textproto");
  // Drops the entry for seat 1. The own seat also moves from 0 to 2 with this message, so the left
  // neighbour is now looked for at seat 1 instead of seat 2.
  result.mutable_otherplayer()->mutable_player()->RemoveLast();  // only seat 0 is listed
  layer->onReconnectResult(result);
  // Counted, because a lookup by tag would still succeed if the old avatar had stayed beside the
  // new one.
  EXPECT_EQ(countTag(layer->getAvatarMenu(), BaseGameLayer::kTagAvatarXiajia), 1);
  EXPECT_EQ(nicknameAt(layer, BaseGameLayer::kTagAvatarXiajia), "小芳");
  // Nobody stays shown from before at the seat the message leaves out.
  EXPECT_EQ(layer->getAvatarMenu()->getChildByTag(BaseGameLayer::kTagAvatarShangjia), nullptr);
  // An empty seat reads as user id 0.
  EXPECT_EQ(layer->getUserId(1), 0);
}

TEST_F(TableDutiesTest, AnOtherPlayerListedAtTheOwnSeatIsLeftOut) {
  RReconnectResult result = recorded("reconnect_tablenorob.textproto");
  // Moves the second listed player from seat 1 onto the own seat, while the entry for seat 0 stays
  // valid.
  result.mutable_otherplayer()->mutable_player(1)->set_positionid(2);
  NormalGameLayer* layer = addLayer();
  layer->onReconnectResult(result);
  EXPECT_TRUE(logContains("createOtherPlayer: seat 2 is the own seat, dropped"));
  EXPECT_EQ(layer->getUserId(2), 0);
  // Dropping one bad entry must not stop the others from being restored.
  EXPECT_EQ(nicknameAt(layer, BaseGameLayer::kTagAvatarXiajia), "小芳");
}

}  // namespace
