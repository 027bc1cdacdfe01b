// The table scene: connecting, the table layer's slide, the dispatch tables, the entering
// results, the connection reports, every way back to the lobby and the charge order.
#include "table/GameScene.h"
#include "table/LaiziGameLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/AnimateLoading.h"
#include "core/ConfirmLayer.h"
#include "core/LoadingLayer.h"
#include "core/MainScene.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/scene/Director.h"
#include "tests/table/layers/TableFixture.h"

namespace {

using protocol::MMessageWrapper;
using protocol::RMessageWrapper;
using table_test::kAreaTwoRoom;
using table_test::kClassicRoom;
using table_test::kLastClassicRoom;
using table_test::kWildcardRoom;

// Runs a GameScene under the Director, feeds it queued local, room and master messages, button
// presses and direct callbacks, and reads the result from the node tree, the log, the bridge lines
// and the messages sent. The usual path is openTable(), a room connection, and a slide of about
// half a second that makes the game layer current. Queued messages are handled one by one in later
// frames, so they need a step() or advance(). A way back to the lobby takes effect in a later
// frame too; after it, pointers to the old scene and its table must not be used.
class GameSceneTest : public table_test::TableTest {
 protected:
  /// Runs the table scene of `roomId` and steps one frame, so that it has entered.
  GameScene* openTable(int roomId, const std::string& address = "") {
    // replaceScene takes effect at the next frame, so without the step the old scene would still
    // be the running one.
    engine::Director::getInstance()->replaceScene(GameScene::scene(roomId, address));
    step();
    return runningTable();
  }

  // Gives null when the running scene is not a table, for example once the lobby has replaced it.
  // The GameScene is a layer and the only child of the engine's scene.
  static GameScene* runningTable() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running->getChildrenCount() == 1 ? dynamic_cast<GameScene*>(running->getChildren().at(0))
                                            : nullptr;
  }

  /// The start id of the lobby scene running now, or -1 when the table still runs.
  static int lobbyStartId() {
    // Tells both whether the table was left and to where: a relogin gives 0, the room lists and
    // the hall give their kStart values.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (running->getChildrenCount() != 1) return -1;
    auto* lobby = dynamic_cast<MainScene*>(running->getChildren().at(0));
    return lobby != nullptr ? lobby->getStartLayer() : -1;
  }

  /// A table scene of the classic room with its table layer slid in.
  GameScene* openSeatedTable() {
    GameScene* scene = openTable(kClassicRoom);
    // The slide is over within 0.55 s, so after the 0.6 s below the layer is current and at rest.
    // No seat is taken yet: the own seat and the table id come only with an REnterResult.
    queueLocal(kMsgRoomConnected);
    step();
    advance(0.6f);
    return scene;
  }

  // Null until a table layer is there, as with a scene that is still loading or a room that gets
  // no table.
  static BaseGameLayer* tableOf(const GameScene* scene) { return scene->getTableLayer(); }

  /// How many log lines are exactly `line`.
  [[nodiscard]] std::size_t exactLines(const std::string& line) const {
    // Compares whole lines, so a handler name inside a longer message does not count. The local
    // copy makes sure that begin and end belong to the same list.
    const auto lines = logLines();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
  }
};

// --- connecting and the slide ----------------------------------------------------------------

TEST_F(GameSceneTest, ConnectsByTheLookedUpAddressElseByTheRoomRecord) {
  // The scheme is cut off and the rest split at the colon into host and port. The empty address
  // below falls back to the room list.
  openTable(kClassicRoom, "socket://192.168.1.7:7777");
  openTable(kClassicRoom, "");
  const std::vector<std::string> lines = bridge_->getLines();
  // One line per scene: entering connects exactly once, with either source of the address.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "connectRoom 192.168.1.7 7777");
  EXPECT_EQ(lines[1], "connectRoom 10.0.0.1 9001");  // room 1 of the room list
}

TEST_F(GameSceneTest, EntersWithTheBackgroundAndTheLoadingScreenAsCurrentLayer) {
  GameScene* scene = openTable(kClassicRoom);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getRoomId(), kClassicRoom);
  auto* loading = dynamic_cast<LoadingLayer*>(scene->getCurrentLayer());
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->getParent(), scene);
  EXPECT_EQ(loading->getLocalZOrder(), 1);

  const auto sprites = childrenOf<engine::Sprite>(scene);
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_TRUE(shows(sprites[0], "main_bk.jpg"));
  // 150 of 255, so the picture shows dimmed behind the layers.
  EXPECT_EQ(sprites[0]->getOpacity(), 150);
  EXPECT_EQ(sprites[0]->getLocalZOrder(), 0);
  // The 256 x 192 picture stretched over the 1024 x 768 visible area.
  EXPECT_FLOAT_EQ(sprites[0]->getScaleX(), 4.f);
  EXPECT_FLOAT_EQ(sprites[0]->getScaleY(), 4.f);
  EXPECT_EQ(sprites[0]->getPosition(), engine::Vec2(512.f, 384.f));
  EXPECT_TRUE(scene->isUpdateScheduled());

  // Other analytics lines may be recorded as well, so one match anywhere in the list is enough.
  bool pageBegun = false;
  for (const auto& line : Tencent::MtaServiceCC::getRecordedLines())
    pageBegun |= line == "trackBeginPage GameScene";
  EXPECT_TRUE(pageBegun);
}

TEST_F(GameSceneTest, TheConnectionSlidesTheClassicLayerInFromTheRight) {
  GameScene* scene = openTable(kClassicRoom);
  // Kept for the checks during the slide only. The scene removes this layer when the slide ends,
  // so the pointer is dead after the advance below.
  auto* loading = dynamic_cast<LoadingLayer*>(scene->getCurrentLayer());
  ASSERT_NE(loading, nullptr);
  queueLocal(kMsgRoomConnected);
  step();

  auto* bar =
      dynamic_cast<engine::ProgressTimer*>(loading->getChildByTag(LoadingLayer::kProgressTag));
  ASSERT_NE(bar, nullptr);
  // The connection fills the bar at once, whatever it had reached by then.
  EXPECT_FLOAT_EQ(bar->getPercentage(), 100.f);
  EXPECT_TRUE(scene->isSliding());
  EXPECT_EQ(scene->getCurrentLayer(), loading);  // until the new layer has arrived
  const auto layers = childrenOf<NormalGameLayer>(scene);
  ASSERT_EQ(layers.size(), 1u);
  // One frame into the slide the layer has hardly moved from the right edge at 1024.
  EXPECT_GT(layers[0]->getPositionX(), 1000.f);
  EXPECT_EQ(layers[0]->getRoomId(), kClassicRoom);

  advance(0.55f);
  EXPECT_FALSE(scene->isSliding());
  EXPECT_EQ(scene->getCurrentLayer(), layers[0]);
  EXPECT_EQ(layers[0]->getPosition(), engine::Vec2::ZERO);
  EXPECT_TRUE(childrenOf<LoadingLayer>(scene).empty());
}

TEST_F(GameSceneTest, ASecondConnectDuringTheSlideIsIgnoredOneAfterItOpensAFreshLayer) {
  GameScene* scene = openTable(kClassicRoom);
  queueLocal(kMsgRoomConnected);
  step();
  // Well inside the slide, so the next connection meets a scene that is still sliding.
  advance(0.2f);
  queueLocal(kMsgRoomConnected);
  step();
  EXPECT_EQ(childrenOf<NormalGameLayer>(scene).size(), 1u);
  // Brings the first slide to its end; the ignored connection has neither restarted nor prolonged
  // it.
  advance(0.4f);
  BaseGameLayer* first = tableOf(scene);
  ASSERT_NE(first, nullptr);

  queueLocal(kMsgRoomConnected);
  step();
  ASSERT_EQ(childrenOf<NormalGameLayer>(scene).size(), 2u);
  // The outgoing layer stays the current one, and alive, while both slide.
  EXPECT_EQ(scene->getCurrentLayer(), first);
  // One reference belongs to the child list. The second keeps the outgoing layer alive while it is
  // current, even if it were taken out of the tree.
  EXPECT_GE(first->getReferenceCount(), 2u);
  advance(0.6f);
  const auto layers = childrenOf<NormalGameLayer>(scene);
  ASSERT_EQ(layers.size(), 1u);
  // Only the address is compared, since the old layer may be freed by now. The new layer was
  // created while the old one still lived, so the two addresses cannot be the same.
  EXPECT_NE(layers[0], first);
  EXPECT_EQ(scene->getCurrentLayer(), layers[0]);
}

TEST_F(GameSceneTest, AStartTappedDuringTheSlideIsAnsweredOnTheArrivingLayer) {
  GameScene* scene = openTable(kClassicRoom);
  queueLocal(kMsgRoomConnected);
  step();
  advance(0.2f);
  // The loading screen is still the current layer, so the arriving table has to be found among the
  // scene's children.
  const auto arriving = childrenOf<NormalGameLayer>(scene);
  ASSERT_EQ(arriving.size(), 1u);
  ASSERT_TRUE(scene->isSliding());
  NormalGameLayer* table = arriving[0];
  table->startCallback(nullptr);
  ASSERT_NE(table->getChildByTag(BaseGameLayer::kTagRunner), nullptr);

  // The seat and a leave after it both come while the layer still slides.
  RMessageWrapper seat = envelope(RMessageWrapper::REnterResult);
  *seat.mutable_enterresult() = seating(2, 1);
  RMessageWrapper leave = envelope(RMessageWrapper::RPlayerLeave);
  // Seat 0 belongs to another player; the seating above gives the own player seat 2.
  leave.mutable_playleave()->set_positionid(0);
  leave.mutable_playleave()->set_userid(1000);
  leave.mutable_playleave()->set_tableid(17);
  // The order matters: a leave handled before the seating would refer to a table that the layer
  // does not know yet.
  queueRoom(seat);
  queueRoom(leave);
  // One frame for each of the two messages, so both have left the queue while the slide still
  // runs.
  step();
  step();
  EXPECT_TRUE(scene->isSliding());
  // Table 17 comes with the seating message, so any other id shows that the layer has not been
  // seated.
  EXPECT_NE(table->getTableId(), 17);  // not yet: it waits for the slide's end

  advance(0.4f);  // the slide ends, then one held message a frame, in order
  ASSERT_FALSE(scene->isSliding());
  EXPECT_EQ(scene->getTableLayer(), table);
  EXPECT_EQ(table->getTableId(), 17);
  EXPECT_EQ(table->getOwnSeat(), 2);
  EXPECT_EQ(table->getChildByTag(BaseGameLayer::kTagRunner), nullptr);
  // The leave went after the seating, as it was sent.
  const auto lines = logLines();
  // The search for the leave starts at the seating's line and not at the top, so finding it proves
  // the order.
  const auto entered = std::find(lines.begin(), lines.end(), "onRoomEnter");
  ASSERT_NE(entered, lines.end());
  EXPECT_NE(std::find(entered, lines.end(), "onPlayerLeave"), lines.end());
}

TEST_F(GameSceneTest, ARoomTheClientHasNoTableForQuitsAndLeadsBackByItsKind) {
  struct Case {
    int room;
    int startId;
  };
  // Kind 2 has no room list: back to the hall.
  for (const Case c : {Case{kAreaTwoRoom, GameScene::kStartHall}}) {
    SCOPED_TRACE(c.room);
    GameScene* scene = openTable(c.room);
    // The count runs on through the whole test, so only the difference says what this room did.
    const int quitsBefore = roomQuits();
    queueLocal(kMsgRoomConnected);
    step();
    EXPECT_EQ(roomQuits(), quitsBefore + 1);
    // The connection succeeded, but no layer may be created for a kind the client cannot play.
    EXPECT_EQ(scene->getTableLayer(), nullptr);
    auto boxes = boxesOf(scene);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(textOf(boxes[0]), "该游戏场暂未开放，请选择其他游戏场！");
    // The close the scene asked for adds nothing.
    queueLocal(kMsgRoomDisconnected);
    step();
    EXPECT_EQ(boxesOf(scene).size(), 1u);
    pressOk(boxes[0]);
    // OK only asks for the lobby; the frame after it makes the change.
    step();
    EXPECT_EQ(lobbyStartId(), c.startId);
  }
}

TEST_F(GameSceneTest, AWildcardRoomGetsTheWildcardLayerAndItsWayBackByTheRoomsKind) {
  // Room 3 is listed as a wildcard room here: the kind decides, not the id.
  protocol::MRoomListResult list;
  // The kinds are crossed on purpose: room 3 becomes the wildcard room, and the room that is
  // normally one is listed as classic. A choice made by id would fail both cases.
  addRoom(list, kClassicRoom, protocol::AREA_NORMAL);
  addRoom(list, 3, protocol::AREA_LAIZI);
  addRoom(list, kWildcardRoom, protocol::AREA_NORMAL);
  // Must come before openTable(), since both the layer and the way back are chosen from this list.
  DataManager::sharedDataManager()->onRoominfo(list);
  struct Case {
    int room;
    bool wildcard;
    int startId;
  };
  for (const Case c : {Case{3, true, GameScene::kStartLaiziRooms},
                       Case{kWildcardRoom, false, GameScene::kStartNormalRooms}}) {
    SCOPED_TRACE(c.room);
    EXPECT_EQ(GameScene::isLaiziRoom(c.room), c.wildcard);
    GameScene* scene = openTable(c.room);
    queueLocal(kMsgRoomConnected);
    step();
    advance(0.6f);
    BaseGameLayer* table = tableOf(scene);
    ASSERT_NE(table, nullptr);
    // The wildcard layer is a BaseGameLayer too, so only the cast tells the two apart.
    EXPECT_EQ(dynamic_cast<LaiziGameLayer*>(table) != nullptr, c.wildcard);
    scene->hallCallback(nullptr, nullptr);
    step();
    EXPECT_EQ(lobbyStartId(), c.startId);
  }
}

// --- the dispatch tables ---------------------------------------------------------------------

struct RoomKindRow {
  RMessageWrapper::RMessageType kind;
  const char* line;  // the forwarder's log line
  // Fills in just enough for the message to count as present. Calling a mutable_ accessor marks
  // the payload as set even if no field follows, as with begincardresult.
  void (*fill)(RMessageWrapper& e);
};

const RoomKindRow kForwardedKinds[] = {
    {RMessageWrapper::RPlayerJoin, "onPlayerEnter",
     [](RMessageWrapper& e) { e.mutable_playjoin()->set_positionid(1); }},
    {RMessageWrapper::RBeginCardResult, "onBeginGame",
     [](RMessageWrapper& e) { e.mutable_begincardresult(); }},
    {RMessageWrapper::RPlayerLeave, "onPlayerLeave",
     [](RMessageWrapper& e) { e.mutable_playleave()->set_positionid(1); }},
    {RMessageWrapper::RRobActionResult, "onRobResult",
     [](RMessageWrapper& e) { e.mutable_robactionresult()->set_isend(true); }},
    {RMessageWrapper::RRobEndResult, "onRobEndResult",
     [](RMessageWrapper& e) {
       // Makes it a round that nobody called, so no landlord or bottom cards have to be filled in.
       e.mutable_robendresult()->set_robendtype(protocol::RRobEndResult_RRobEndType_ROB_FAIL);
     }},
    {RMessageWrapper::RCardActionResult, "onCardActionResult",
     [](RMessageWrapper& e) { e.mutable_cardactionresult()->set_end(true); }},
    {RMessageWrapper::RCardEndResult, "onCardEndResult",
     [](RMessageWrapper& e) { e.mutable_cardendresult(); }},
    {RMessageWrapper::RReconnectResult, "onReconnectResult",
     [](RMessageWrapper& e) { e.mutable_reconnectresult()->set_positionid(7); }},
    {RMessageWrapper::RRobotNotify, "onRobotNotify",
     [](RMessageWrapper& e) { e.mutable_robotnotify(); }},
    {RMessageWrapper::RDuboResult, "onDuboResult",
     [](RMessageWrapper& e) { e.mutable_duboresult()->set_dubo(3); }},
    {RMessageWrapper::RDoubleResult, "onDoubleResult",
     [](RMessageWrapper& e) { e.mutable_doubleresult()->set_positionid(1); }},
    {RMessageWrapper::RDizhuChupai, "onDizhuchupai",
     [](RMessageWrapper& e) { e.mutable_dizhuchupai()->set_positionid(1); }},
    {RMessageWrapper::RGameMessage, "onGameMessage",
     [](RMessageWrapper& e) { e.mutable_gamemessage()->set_contentidx(3); }},
    {RMessageWrapper::RCardTypeSelect, "onSelectCardType",
     [](RMessageWrapper& e) { e.mutable_cardtypeselect(); }},
};

TEST_F(GameSceneTest, EveryTableKindReachesTheTableLayerUnderItsOwnName) {
  // One table takes all the kinds in turn, so what a row changes is still there for the rows after
  // it. A new row must leave the multiplier and the chat call checked at the end as they are.
  openSeatedTable();
  for (const RoomKindRow& row : kForwardedKinds) {
    SCOPED_TRACE(row.line);
    RMessageWrapper e = envelope(row.kind);
    row.fill(e);
    // Without this the counts of earlier rows would mix with the one checked below.
    clearLog();
    queueRoom(e);
    step();
    // Exactly one line: the kind was neither lost, nor sent to a second handler of that name, nor
    // handled twice.
    EXPECT_EQ(exactLines(row.line), 1u);
  }
  // A sample of what the handlers did: the open-hand multiplier and the chat reached the layer.
  EXPECT_EQ(tableOf(runningTable())->getBet(), 45);
  EXPECT_NE(
      std::find(table_test::partCalls().begin(), table_test::partCalls().end(), "onGameMessage 3"),
      table_test::partCalls().end());
}

TEST_F(GameSceneTest, AKindWithoutItsPayloadIsDroppedNotReadAsAnEmptyMessage) {
  GameScene* scene = openSeatedTable();
  for (const RoomKindRow& row : kForwardedKinds) {
    SCOPED_TRACE(row.line);
    clearLog();
    // The envelope names the kind but carries nothing. Protobuf would hand out a default message
    // on reading, so the scene has to ask whether the payload is present.
    queueRoom(envelope(row.kind));
    step();
    EXPECT_EQ(exactLines(row.line), 0u);
    EXPECT_TRUE(
        logContains("table message " + std::to_string(row.kind) + " without its payload, dropped"));
  }
  clearLog();
  // The entering result is not in the table above, because the scene answers it itself, so it is
  // checked on its own.
  queueRoom(envelope(RMessageWrapper::REnterResult));
  step();
  EXPECT_TRUE(logContains("table message 3 without its payload, dropped"));
  // Read as an empty message, the result could pass for a seating or a refusal. No box and an
  // untouched multiplier of 15 show that none of these messages had an effect.
  EXPECT_TRUE(boxesOf(scene).empty());
  EXPECT_EQ(tableOf(scene)->getBet(), 15);
}

TEST_F(GameSceneTest, TableMessagesBeforeTheTableLayerAreDropped) {
  GameScene* scene = openTable(kClassicRoom);
  RMessageWrapper e = envelope(RMessageWrapper::RDuboResult);
  e.mutable_duboresult()->set_dubo(3);
  queueRoom(e);
  step();
  EXPECT_EQ(scene->getTableLayer(), nullptr);
  EXPECT_NE(dynamic_cast<LoadingLayer*>(scene->getCurrentLayer()), nullptr);
  // The forwarder logs before it looks for a layer, so the line appears although nothing receives
  // the message. During the slide it is different: there a layer exists and messages are held for
  // it.
  EXPECT_TRUE(logContains("onDuboResult"));
}

TEST_F(GameSceneTest, OtherKindsAndTheBackToHallEventAreDroppedAtTheTable) {
  GameScene* scene = openSeatedTable();
  // A known kind that has no row in the forwarding table.
  queueRoom(envelope(RMessageWrapper::RPlayerAuto));
  queueLocal(kMsgBackToHall);
  queueLocal(kMsgMasterConnected);
  // Several frames, enough to take all three messages from the queue.
  advance(0.1f);
  EXPECT_EQ(runningTable(), scene);
  EXPECT_TRUE(boxesOf(scene).empty());
}

// --- entering results ------------------------------------------------------------------------

TEST_F(GameSceneTest, EveryRefusalOfASeatShowsItsTextAndQuitsUnlessTheTableWasFull) {
  // quits tells whether the room connection is closed, toHall whether OK leads to the lobby. They
  // agree in all the rows: only after a full table does the player stay and try again.
  struct Case {
    protocol::REnterResult_REnterResultType type;
    bool quits;
    const char* text;
    bool toHall;
  };
  const Case cases[] = {
      {protocol::REnterResult_REnterResultType_ROOMFULL, true,
       "该游戏场玩家人数已满，请选择其他游戏场！", true},
      {protocol::REnterResult_REnterResultType_ROOMERROR, true,
       "进入游戏场发生错误，请重试或选择其他游戏场！", true},
      {protocol::REnterResult_REnterResultType_ROOMLOWSCORE, true, "土豪金太少了！", true},
      {protocol::REnterResult_REnterResultType_ROOMTABLEFULL, false, "配对玩伴失败，请重试！",
       false},
      {protocol::REnterResult_REnterResultType_ROOMHIGHTSCORE, true, "土豪金太多了！", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new scene per row, since OK has taken most of the earlier ones to the lobby.
    GameScene* scene = openSeatedTable();
    BaseGameLayer* table = tableOf(scene);
    table->startCallback(nullptr);  // matching: the runner is up, the start buttons hidden
    ASSERT_NE(table->getChildByTag(BaseGameLayer::kTagRunner), nullptr);
    const int quitsBefore = roomQuits();

    RMessageWrapper e = envelope(RMessageWrapper::REnterResult);
    e.mutable_enterresult()->set_enterresulttype(c.type);
    queueRoom(e);
    step();

    // The quit is sent when the refusal arrives, before the player presses anything.
    EXPECT_EQ(roomQuits(), quitsBefore + (c.quits ? 1 : 0));
    EXPECT_EQ(table->getChildByTag(BaseGameLayer::kTagRunner), nullptr);
    auto boxes = boxesOf(scene);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(textOf(boxes[0]), c.text);
    // The start button comes back only where another try makes sense, that is when the connection
    // was kept.
    EXPECT_EQ(menuChild(table, BaseGameLayer::kTagStart)->isVisible(), !c.quits);
    pressOk(boxes[0]);
    step();
    // -1 stands for a table that still runs; the box has just closed.
    EXPECT_EQ(lobbyStartId(), c.toHall ? GameScene::kStartNormalRooms : -1);
  }
}

TEST_F(GameSceneTest, ASeatRemovesTheRunnerAndSeatsThePlayer) {
  GameScene* scene = openSeatedTable();
  BaseGameLayer* table = tableOf(scene);
  // Matching has to be running first, or there would be no runner to remove.
  table->startCallback(nullptr);
  RMessageWrapper e = envelope(RMessageWrapper::REnterResult);
  *e.mutable_enterresult() = seating(2, 1);
  queueRoom(e);
  step();
  EXPECT_TRUE(logContains("onRoomEnter"));
  EXPECT_EQ(table->getChildByTag(BaseGameLayer::kTagRunner), nullptr);
  EXPECT_EQ(table->getOwnSeat(), 2);
  EXPECT_EQ(table->getTableId(), 17);
  // Being seated must not close the connection. The test opens only one scene, so the plain count
  // will do.
  EXPECT_EQ(roomQuits(), 0);
}

// --- connection reports ----------------------------------------------------------------------

TEST_F(GameSceneTest, AFailedConnectLeadsBackToTheRoomListOfTheRoom) {
  // Two rooms of different kinds: the way back follows the room's kind even though no table layer
  // was ever made.
  for (const auto& [room, startId] : {std::pair{kLastClassicRoom, GameScene::kStartNormalRooms},
                                      std::pair{kWildcardRoom, GameScene::kStartLaiziRooms}}) {
    SCOPED_TRACE(room);
    GameScene* scene = openTable(room);
    queueLocal(kMsgRoomConnectFailed);
    step();
    auto boxes = boxesOf(scene);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(textOf(boxes[0]), "游戏服务器无法连接，请检查网络连接是否正常");
    pressOk(boxes[0]);
    step();
    EXPECT_EQ(lobbyStartId(), startId);
  }
}

TEST_F(GameSceneTest, ALossBeforeTheTableLayerShowsTheLossBox) {
  // The connection never came up, so there is no table that could give a reason and the general
  // text is shown.
  GameScene* scene = openTable(kClassicRoom);
  queueLocal(kMsgRoomDisconnected);
  step();
  EXPECT_TRUE(logContains("onConnectNone"));
  auto boxes = boxesOf(scene);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(textOf(boxes[0]), "对不起，与游戏服务器失去连接，请确认网络环境！");
  pressOk(boxes[0]);
  step();
  EXPECT_EQ(lobbyStartId(), GameScene::kStartNormalRooms);
}

TEST_F(GameSceneTest, ALossShowsWhyTheTableEnded) {
  struct Case {
    const char* name;
    // Brings the table into the state in which the loss finds it. The reason is stored there, and
    // the scene reads it when the connection is reported closed.
    void (*before)(BaseGameLayer& table, GameSceneTest& test);
    const char* text;
  };
  const Case cases[] = {
      {"network", [](BaseGameLayer&, GameSceneTest&) {},
       "对不起，与游戏服务器失去连接，请确认网络环境！"},
      // The matching runner closes the connection when its countdown ends.
      // The runner's countdown ends and closes the connection (see the wait below).
      {"matching", [](BaseGameLayer& table, GameSceneTest&) { table.startCallback(nullptr); },
       "配对玩伴失败，请重试！"},
      {"bad deal",
       [](BaseGameLayer& table, GameSceneTest&) {
         // A seat comes first, then a deal of three cards where a hand has 17; that marks the
         // table's data as bad.
         table.onRoomEnter(seating(0, 1));
         table.onBeginGame(deal({1, 2, 3}));
       },
       "牌局数据有误，请重新进入游戏场！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameScene* scene = openSeatedTable();
    const int quitsBefore = roomQuits();
    c.before(*tableOf(scene), *this);
    if (std::string(c.name) == "matching") {
      // Outlasts the runner's countdown. The quit is then sent by the table itself and not by a
      // button.
      advance(30.5f);
      EXPECT_EQ(roomQuits(), quitsBefore + 1);
    }
    // The same report in all the cases, so a difference in the text can only come from what the
    // table noted before.
    queueLocal(kMsgRoomDisconnected);
    step();
    auto boxes = boxesOf(scene);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(textOf(boxes[0]), c.text);
    pressOk(boxes[0]);
    step();
    EXPECT_EQ(lobbyStartId(), GameScene::kStartNormalRooms);
  }
}

TEST_F(GameSceneTest, WithTheLeavingFlagALossReturnsAtOnce) {
  GameScene* scene = openSeatedTable();
  // Leaving sets the flag and sends the quit. The loss that follows is then expected and must not
  // bring up a box.
  tableOf(scene)->leaveTable();
  EXPECT_EQ(roomQuits(), 1);
  queueLocal(kMsgRoomDisconnected);
  // The first frame handles the report and asks for the lobby, the second puts the lobby in place.
  // No OK is pressed.
  step();
  step();
  EXPECT_EQ(lobbyStartId(), GameScene::kStartNormalRooms);
}

TEST_F(GameSceneTest, EveryWayBackSetsTheLeavingFlagAndQuitsTheTableFirst) {
  struct Case {
    const char* name;
    // The two callbacks share one signature, so a member pointer lets the same steps run for both.
    void (GameScene::*way)(engine::Node*, void*);
    int startId;
  };
  for (const Case c : {Case{"hall", &GameScene::hallCallback, GameScene::kStartNormalRooms},
                       Case{"relogin", &GameScene::reloginCallback, 0}}) {
    SCOPED_TRACE(c.name);
    GameScene* scene = openSeatedTable();
    BaseGameLayer* table = tableOf(scene);
    const int quitsBefore = roomQuits();
    (scene->*c.way)(nullptr, nullptr);
    // Has to be read before the step: the scene change frees the table. The quit must be out by
    // then as well, since nothing is left to send it afterwards.
    EXPECT_TRUE(table->isLeaving());
    EXPECT_EQ(roomQuits(), quitsBefore + 1);
    step();
    EXPECT_EQ(lobbyStartId(), c.startId);
  }
}

TEST_F(GameSceneTest, ALobbyLossSweepsTheDialogsOfTheWholeSceneAndLogsInAgain) {
  GameScene* scene = openSeatedTable();
  BaseGameLayer* table = tableOf(scene);
  // Dialogs are placed at three depths: on the scene, on the table, and on a node inside the
  // table. A sweep of direct children only would miss the deeper ones.
  MessageLayer* onScene = MessageLayer::create();
  onScene->setMessage("a", nullptr, nullptr, nullptr);
  scene->addChild(onScene);
  MessageLayer* onTable = MessageLayer::create();
  onTable->setMessage("b", nullptr, nullptr, nullptr);
  table->addChild(onTable);
  engine::Node* deep = engine::Node::create();  // where the bar puts its quit confirmation
  table->addChild(deep);
  ConfirmLayer* confirm = ConfirmLayer::create(kConfirmQuit);
  deep->addChild(confirm);

  // The lobby connection is a separate one from the room's; losing it leads to a new login instead
  // of a room list.
  queueLocal(kMsgMasterDisconnected);
  step();
  EXPECT_TRUE(childrenOf<MessageLayer>(table).empty());
  EXPECT_TRUE(childrenOf<ConfirmLayer>(deep).empty());
  auto boxes = boxesOf(scene);
  // One box and not two: the dialog "a" is swept, and the sweep comes before the new box, or that
  // would be gone too.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(textOf(boxes[0]), "对不起，与游戏服务器的连接已经断开，请检查您的网络后重新登录！");
  pressOk(boxes[0]);
  // Read right after the press, because the next frame replaces the scene and the table with it.
  EXPECT_TRUE(table->isLeaving());
  step();
  EXPECT_EQ(lobbyStartId(), 0);
}

// A node that says when it goes.
class Witness : public engine::Node {
 public:
  // Borrows the flag, so the caller's bool has to outlive the node.
  explicit Witness(bool* gone) : m_gone(gone) {}
  ~Witness() override { *m_gone = true; }

 private:
  bool* m_gone;
};

TEST_F(GameSceneTest, ASceneLeftWithAMessageStillOpenIsFreedWithItsTable) {
  GameScene* scene = openSeatedTable();
  bool gone = false;
  // A new node starts with one reference and addChild takes another. The release below drops the
  // first, so the table is the only owner and the witness goes exactly when the table does.
  auto* witness = new Witness(&gone);
  tableOf(scene)->addChild(witness);
  witness->release();
  queueLocal(kMsgRoomConnectFailed);  // two boxes whose OK leads to the lobby
  queueLocal(kMsgRoomDisconnected);
  // One frame for each of the two reports, which gives two boxes side by side.
  step();
  step();
  auto boxes = boxesOf(scene);
  ASSERT_EQ(boxes.size(), 2u);
  pressOk(boxes[1]);  // the other box is still open when the scene goes
  step();
  step();
  EXPECT_EQ(lobbyStartId(), GameScene::kStartNormalRooms);
  // The open box has an OK that leads back into the scene. If it held a reference to the scene,
  // the two would keep each other alive and the flag would stay false.
  EXPECT_TRUE(gone);
}

// --- lobby messages --------------------------------------------------------------------------

TEST_F(GameSceneTest, AChargeUpdatesTheCoinsOnShowAndNothingElse) {
  GameScene* scene = openSeatedTable();
  // A marker value: a handler that wrote to the trade room by mistake would change it.
  DataManager::sharedDataManager()->setTradeRoomId(77);
  MMessageWrapper e;
  e.set_messagetype(MMessageWrapper::MChargeResult);
  e.mutable_chargeresult()->set_orderno("n");
  e.mutable_chargeresult()->set_score(123456);
  e.mutable_chargeresult()->set_success(true);
  queueMaster(e);
  step();
  EXPECT_TRUE(logContains("MMessageWrapper_MMessageType_MChargeResult"));
  // The score in the message is the new balance and replaces the old 5000; it is not added to it.
  EXPECT_EQ(DataManager::sharedDataManager()->getPlayerinfo()->score, 123456);
  auto* coins = dynamic_cast<engine::LabelAtlas*>(
      tableOf(scene)->getChildByTag(BaseGameLayer::kTagCoinLabel));
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->getString(), "123456");
  // The trade room and the four listed rooms stay as they were, so the charge touched the coins
  // alone.
  EXPECT_EQ(DataManager::sharedDataManager()->getTradeRoomId(), 77);
  EXPECT_EQ(DataManager::sharedDataManager()->getRoomCount(), 4u);
}

TEST_F(GameSceneTest, ARoomListRebuildsTheRoomsAndATradeRoomKeepsTheLow32Bits) {
  openSeatedTable();
  MMessageWrapper rooms;
  rooms.set_messagetype(MMessageWrapper::MRoomListResult);
  addRoom(*rooms.mutable_roomlistresult(), 3, protocol::AREA_NORMAL);
  queueMaster(rooms);
  MMessageWrapper trade;
  trade.set_messagetype(MMessageWrapper::MTradeRoomCreateRep);
  // 5 x 2^32 + 99: the upper half is cut off and 99 remains.
  trade.mutable_traderoomcreaterep()->set_id((int64_t{5} << 32) + 99);
  trade.mutable_traderoomcreaterep()->set_status(0);
  queueMaster(trade);
  // Two messages, two frames.
  step();
  step();
  // The list is replaced and not added to: four rooms before, one now.
  EXPECT_EQ(DataManager::sharedDataManager()->getRoomCount(), 1u);
  EXPECT_EQ(DataManager::sharedDataManager()->getTradeRoomId(), 99);
  EXPECT_EQ(DataManager::sharedDataManager()->getPlayerinfo()->score, 5000);
}

TEST_F(GameSceneTest, AWelfareGrantAddsAThousandCoinsWithItsMessage) {
  GameScene* scene = openSeatedTable();
  MMessageWrapper e;
  e.set_messagetype(MMessageWrapper::MFuliResult);
  e.mutable_fuliresult()->set_userid(table_test::kOwnUserId);
  e.mutable_fuliresult()->set_count(2);
  queueMaster(e);
  step();
  EXPECT_TRUE(logContains("onFuliResult"));
  // 5000 + 1000. The test sends no amount, only the user and the count, so the thousand comes from
  // the client; the count of 2 appears only in the text.
  EXPECT_EQ(DataManager::sharedDataManager()->getPlayerinfo()->score, 6000);
  // This box hangs on the table layer, unlike the scene's own reports, so it is looked for there.
  auto boxes = boxesOf(tableOf(scene));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(textOf(boxes[0]), "您的土豪金已不足1000，系统第2次赠送您1000土豪金（每次最多4次）！");
}

// --- charging --------------------------------------------------------------------------------

TEST_F(GameSceneTest, TheOrderNumberIsTheDateTheUserAndTheSecondOfTheDay) {
  std::tm local{};
  local.tm_year = 124;  // 2024
  local.tm_mon = 4;     // May
  local.tm_mday = 3;
  local.tm_hour = 1;
  local.tm_min = 2;
  local.tm_sec = 3;  // 3723 s into the day
  // Reads as 240503, then 0004242 and 03723: the user id is padded to seven digits and the second
  // of the day to five.
  EXPECT_EQ(GameScene::makeOrderNumber(local, 4242), "240503000424203723");
  // Eight digits of user id do not fit the seven the format pads to: the number grows.
  EXPECT_EQ(GameScene::makeOrderNumber(local, 12345678), "2405031234567803723");
}

TEST_F(GameSceneTest, ACharge) {
  GameScene* scene = openSeatedTable();
  BaseGameLayer* table = tableOf(scene);
  const SGoodinfo* pack = DataManager::sharedDataManager()->getGoodinfoById(3);
  ASSERT_NE(pack, nullptr);

  // The pack's key travels in the callback's data pointer as a plain number. Nothing is ever read
  // through that pointer.
  scene->doCharge(nullptr, reinterpret_cast<void*>(intptr_t{3}));
  auto* dots = dynamic_cast<AnimateLoading*>(scene->getChildByTag(GameScene::kTagChargeLoading));
  ASSERT_NE(dots, nullptr);
  EXPECT_EQ(dots->getPosition(), engine::Vec2(50.f, 20.f));
  EXPECT_EQ(dots->getLocalZOrder(), 10);
  // The waiting dots take the place of the coins, so icon and number are hidden as long as the
  // wait lasts.
  EXPECT_FALSE(table->getChildByTag(BaseGameLayer::kTagCoinIcon)->isVisible());
  EXPECT_FALSE(table->getChildByTag(BaseGameLayer::kTagCoinLabel)->isVisible());
  const auto sent = sentMaster();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].messagetype(), MMessageWrapper::MChargeOrder);
  const protocol::MChargeOrder& order = sent[0].chargeorder();
  EXPECT_EQ(order.userid(), table_test::kOwnUserId);
  // The order is built from the local pack record, so its fields have to match that record and not
  // just the key.
  EXPECT_EQ(order.goodid(), pack->goodid);
  EXPECT_EQ(order.money(), pack->money);
  EXPECT_EQ(order.score(), pack->score);
  EXPECT_EQ(order.goodname(), pack->goodname);
  EXPECT_EQ(order.paychannel(), 1);
  // 6 digits of date, 7 of user id and 5 of time. The date and time follow the clock, so only the
  // length and the user part can be checked.
  EXPECT_EQ(order.orderno().size(), 18u);
  EXPECT_EQ(order.orderno().substr(6, 7), "0004242");

  // The pay flow ends: the dots go and the coins come back.
  queueLocal(kMsgRemoveChargeLoading);
  step();
  EXPECT_EQ(scene->getChildByTag(GameScene::kTagChargeLoading), nullptr);
  EXPECT_TRUE(table->getChildByTag(BaseGameLayer::kTagCoinIcon)->isVisible());
  EXPECT_TRUE(table->getChildByTag(BaseGameLayer::kTagCoinLabel)->isVisible());
}

TEST_F(GameSceneTest, AChargeForAKeyWithoutAPackChangesNothing) {
  GameScene* scene = openSeatedTable();
  // Next to 0, a number without a pack and a negative one, 1 << 40 tests the width: narrowed to 32
  // bits it would become 0 and the log would name the wrong key.
  for (intptr_t key : {intptr_t{0}, intptr_t{10}, intptr_t{-1}, intptr_t{1} << 40}) {
    scene->doCharge(nullptr, reinterpret_cast<void*>(key));
    EXPECT_TRUE(logContains("doCharge: no coin pack under key " + std::to_string(key)));
  }
  // The key is checked before anything starts, so there is neither an order nor a wait that nobody
  // would end.
  EXPECT_TRUE(sentMaster().empty());
  EXPECT_EQ(scene->getChildByTag(GameScene::kTagChargeLoading), nullptr);
  EXPECT_TRUE(tableOf(scene)->getChildByTag(BaseGameLayer::kTagCoinLabel)->isVisible());
}

TEST_F(GameSceneTest, AChargeOrderResultPaysEndsTheWaitOrSaysItFailed) {
  // pays expects the platform's pay call, waitEnds the removal of the dots, message a failure box.
  struct Case {
    bool success;
    int channel;
    bool pays;
    bool waitEnds;
    bool message;
  };
  // Only a successful order on channel 1 goes on to pay. Channel 2 ends the wait silently, a
  // failed order ends it with a box.
  for (const Case c : {Case{true, 1, true, false, false}, Case{true, 2, false, true, false},
                       Case{false, 1, false, true, true}}) {
    SCOPED_TRACE(std::to_string(c.success) + " " + std::to_string(c.channel));
    GameScene* scene = openSeatedTable();
    // Starts the wait, so that there are dots whose removal can be checked.
    scene->doCharge(nullptr, reinterpret_cast<void*>(intptr_t{1}));
    // The bridge also keeps the connection lines of the scenes opened so far, so only later lines
    // count for this row.
    const std::size_t linesBefore = bridge_->getLines().size();
    MMessageWrapper e;
    e.set_messagetype(MMessageWrapper::MChargeOrderResult);
    protocol::MChargeOrderResult* result = e.mutable_chargeorderresult();
    result->set_success(c.success);
    result->set_paychannel(c.channel);
    result->set_goodid(1);
    result->set_orderno("ORDER7");
    result->set_goodname("pack");
    result->set_money(600);
    queueMaster(e);
    step();

    const auto lines = bridge_->getLines();
    bool paid = false;
    for (std::size_t i = linesBefore; i < lines.size(); ++i)
      paid |= lines[i] == "callLocalString pay pay orderORDER7";
    EXPECT_EQ(paid, c.pays);
    // While a payment runs the dots stay; they go when the pay flow reports its end with
    // kMsgRemoveChargeLoading.
    EXPECT_EQ(scene->getChildByTag(GameScene::kTagChargeLoading) == nullptr, c.waitEnds);
    const auto boxes = boxesOf(scene);
    EXPECT_EQ(boxes.size(), c.message ? 1u : 0u);
    // The size check above does not stop the test, so the index is guarded here.
    if (c.message && !boxes.empty()) {
      EXPECT_EQ(textOf(boxes[0]), "对不起，充值订单创建失败，请重新进行充值操作！");
    }
  }
}

}  // namespace
