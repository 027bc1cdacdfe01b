// The fixture of the table scene and layer tests: a screen test (running scene, recording host
// bridge, captured log) with a fresh client state holding four rooms, every sprite frame the
// table draws, recording stand-ins for the top bar, the figures and the players' displays, and
// helpers that build table envelopes, feed them through the event queue and read back what the
// table sent.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MasterMessage.pb.h"
#include "RoomMessage.pb.h"
#include "tests/workloads/HandWorkload.h"
#include "tests/workloads/TableHandWorkload.h"
#include "core/DataManager.h"
#include "core/EventManager.h"
#include "core/FunctionFactory.h"
#include "core/GameEvent.h"
#include "core/GameMessage.h"
#include "core/MessageLayer.h"
#include "core/NetworkManager.h"
#include "core/ScreenRegistry.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/label/Label.h"
#include "engine/label/LabelAtlas.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/storage/UserDefault.h"
#include "platform/analytics/MtaServiceCC.h"
#include "table/BaseGameLayer.h"
#include "table/CardSprite.h"
#include "table/NormalGameLayer.h"
#include "table/TableParts.h"
#include "tests/core/support/ScreenFixture.h"

namespace table_test {

using table_workloads::kAreaTwoRoom;
using table_workloads::kClassicRoom;
using table_workloads::kLastClassicRoom;
using table_workloads::kMaxPerScore;
using table_workloads::kOwnUserId;
using table_workloads::kTicket;
using table_workloads::kWildcardRoom;

/// Size of the fake figures and avatar items (points).
inline constexpr float kItemSize = 100.f;

/// Everything the bar, the figures and the players were asked, in order, one line each.
inline std::vector<std::string>& partCalls() {
  static std::vector<std::string> calls;
  return calls;
}

/// The top bar: records its phases.
class RecordingBar : public engine::Node, public TableBar {
 public:
  static RecordingBar* create() {
    auto* bar = new RecordingBar();
    bar->init();
    bar->autorelease();
    return bar;
  }
  void doEnterRoom() override { partCalls().push_back("bar doEnterRoom"); }
  void doPlayerFinding() override { partCalls().push_back("bar doPlayerFinding"); }
  void doPlayerWait() override { partCalls().push_back("bar doPlayerWait"); }
  void doPlaying() override { partCalls().push_back("bar doPlaying"); }
  void setRobotEnable(bool enable) override {
    partCalls().push_back(std::string("bar setRobotEnable ") + (enable ? "1" : "0"));
  }
};

/// The figures: plain nodes named after what was asked ("self 1", "self 1 landlord 0",
/// "mood 1 0 2 4" for male, landlord, mood, position; "cloud").
class FakeAvatars : public TableAvatars {
 public:
  engine::Node* createSelfSprite(bool male) override { return named("self " + bit(male)); }
  engine::Node* createSelfSprite(bool male, bool landlord) override {
    return named("self " + bit(male) + " landlord " + bit(landlord));
  }
  engine::Node* createAvatarAnimate(bool male, bool landlord, EAvatarType mood,
                                    EPosition position) override {
    return named("mood " + bit(male) + " " + bit(landlord) + " " + std::to_string(mood) + " " +
                 std::to_string(position));
  }
  engine::Node* createAnimateCloud() override { return named("cloud"); }

 private:
  static std::string bit(bool value) { return value ? "1" : "0"; }
  static engine::Node* named(const std::string& name) {
    engine::Node* node = engine::Node::create();
    node->setName(name);
    node->setContentSize(engine::Size(kItemSize, kItemSize));
    return node;
  }
};

/// The players' displays the way the players' part builds them, by tag: the own figure 408,
/// name 409 and ready sign 413; an opponent's avatar item (414 left, 415 right) and its name,
/// coin icon and coin label (418 / 419, 420 / 421, 424 / 425; the label shows the coins).
class FakePlayers : public TablePlayers {
 public:
  explicit FakePlayers(BaseGameLayer& layer) : m_layer(layer) {}

  void createSelf() override {
    partCalls().push_back("createSelf");
    engine::Node* self = engine::Node::create();
    self->setName("self 1");
    self->setPosition(engine::Vec2(80.f, 120.f));
    m_layer.addChild(self, 799, BaseGameLayer::kTagSelf);
    engine::Node* name = engine::Node::create();
    m_layer.addChild(name, 3, BaseGameLayer::kTagSelfName);
  }
  void initTime() override { partCalls().push_back("initTime"); }
  void updateSelfBeforeStart() override { partCalls().push_back("updateSelfBeforeStart"); }
  void updateSelfBeforeRob() override {
    partCalls().push_back("updateSelfBeforeRob");
    if (engine::Node* name = m_layer.getChildByTag(BaseGameLayer::kTagSelfName))
      name->setVisible(false);
  }
  void createOtherPlayer(int seat, std::unique_ptr<SPlayerinfo> info) override {
    partCalls().push_back("createOtherPlayer " + std::to_string(seat) + " " + info->nickname);
    const bool left = m_layer.caclPosition(seat) == kPosShangjia;
    engine::MenuItem* item = engine::MenuItem::create();
    item->setContentSize(engine::Size(kItemSize, kItemSize));
    item->setPosition(left ? engine::Vec2(100.f, 500.f) : engine::Vec2(900.f, 500.f));
    m_layer.getAvatarMenu()->addChild(
        item, 3, left ? BaseGameLayer::kTagAvatarShangjia : BaseGameLayer::kTagAvatarXiajia);
    engine::Node* name = engine::Node::create();
    m_layer.getPlayerNode()->addChild(
        name, 3, left ? BaseGameLayer::kTagNameShangjia : BaseGameLayer::kTagNameXiajia);
    engine::Node* icon = engine::Node::create();
    m_layer.getPlayerNode()->addChild(
        icon, 3, left ? BaseGameLayer::kTagCoinIconShangjia : BaseGameLayer::kTagCoinIconXiajia);
    engine::LabelAtlas* coins =
        engine::LabelAtlas::create(std::to_string(info->score), "num_coin.png", 28, 50, '0');
    coins->setPosition(left ? engine::Vec2(250.f, 420.f) : engine::Vec2(750.f, 420.f));
    m_layer.getPlayerNode()->addChild(
        coins, 3, left ? BaseGameLayer::kTagCoinLabelShangjia : BaseGameLayer::kTagCoinLabelXiajia);
  }
  void deleteOtherPlayer(int seat) override {
    partCalls().push_back("deleteOtherPlayer " + std::to_string(seat));
    m_layer.getAvatarMenu()->removeAllChildren();
    m_layer.getPlayerNode()->removeAllChildren();
  }
  void updateOtherPlayerBeforeRob(int seat) override {
    partCalls().push_back("updateOtherPlayerBeforeRob " + std::to_string(seat));
    for (engine::Node* node : m_layer.getPlayerNode()->getChildren()) node->setVisible(false);
  }
  void onGameMessage(const protocol::RGameMessage& message) override {
    partCalls().push_back("onGameMessage " + std::to_string(message.contentidx()));
  }

 private:
  BaseGameLayer& m_layer;
};

class TableTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    DataManager::purgeDataManager();
    NetworkManager::purgeNetworkManager();
    NetworkManager::sharedNetworkManager()->setRoomLookup(
        [](int number) { return DataManager::sharedDataManager()->getRoominfoByType(number); });
    EventManager::sharedEventManager()->clear();
    fn::FunctionFactory::getInstance()->clear();
    ScreenRegistry::getInstance()->reset();
    Tencent::MtaServiceCC::clearRecordedCalls();
    partCalls().clear();
    table_workloads::cacheTableViewFrames();
    table_workloads::cacheTableLayerFrames();
    installRecordingParts();
    table_workloads::addTableRooms();
    clearLog();
  }

  void TearDown() override {
    installTableParts(TableParts{});
    EventManager::sharedEventManager()->clear();
    fn::FunctionFactory::getInstance()->clear();
    ScreenRegistry::getInstance()->reset();
    DataManager::purgeDataManager();
    ScreenTest::TearDown();
  }

  static void installRecordingParts() {
    TableParts parts;
    parts.createGameBar = [] { return RecordingBar::create(); };
    parts.createPlayers = [](BaseGameLayer& layer) { return std::make_unique<FakePlayers>(layer); };
    parts.avatars = std::make_shared<FakeAvatars>();
    installTableParts(std::move(parts));
  }

  // --- the messages of a hand (see the workload) -------------------------------------------------

  static protocol::RMessageWrapper envelope(protocol::RMessageWrapper::RMessageType kind) {
    return table_workloads::envelope(kind);
  }
  static void queueRoom(const protocol::RMessageWrapper& e) { table_workloads::queueRoom(e); }
  static void queueMaster(const protocol::MMessageWrapper& e) {
    EventManager::sharedEventManager()->in(new GameEvent(new protocol::MMessageWrapper(e)));
  }
  static void queueLocal(EGameMessageType kind) { table_workloads::queueLocal(kind); }
  static void addRoom(protocol::MRoomListResult& list, int id, protocol::MRoomType type) {
    table_workloads::addRoom(list, id, type);
  }
  static void addPlayer(protocol::ROtherPlayer* players, int seat, const std::string& nickname,
                        int sex) {
    table_workloads::addPlayer(players, seat, nickname, sex);
  }
  static protocol::REnterResult seating(int seat, int dubo) {
    return table_workloads::seating(seat, dubo);
  }
  static protocol::RBeginCardResult deal(const std::vector<int>& cards) {
    return table_workloads::deal(cards);
  }
  static std::vector<int> seventeenCards() { return table_workloads::seventeenCards(); }
  static protocol::RRobActionResult rob(int seat, bool yes, bool end) {
    return table_workloads::rob(seat, yes, end);
  }
  static protocol::RRobEndResult landlordFixed(int seat, const std::vector<int>& dipai,
                                               int dipaibet) {
    return table_workloads::landlordFixed(seat, dipai, dipaibet);
  }
  static protocol::RCardActionResult play(int seat, const std::vector<int>& cards, int cardtype,
                                          int left, bool first = false, bool end = false) {
    return table_workloads::play(seat, cards, cardtype, left, first, end);
  }

  /// A reconnection of the own seat 0 at table 21 holding `cards`, with the right seat 1 and
  /// the left seat 2 holding 17 cards each, open-hand multiplier 1 and no double.
  static protocol::RReconnectResult reconnectResult(
      protocol::RReconnectResult::RReconnectResultType type, const std::vector<int>& cards) {
    protocol::RReconnectResult result;
    result.set_reconnectresulttype(type);
    result.set_tableid(21);
    result.set_positionid(0);
    result.set_userid(kOwnUserId);
    addPlayer(result.mutable_otherplayer(), 1, "right", 0);
    addPlayer(result.mutable_otherplayer(), 2, "left", 1);
    for (int card : cards) result.mutable_mycards()->add_card(card);
    for (int seat : {1, 2}) {
      auto* leave = result.add_othercardleave();
      leave->set_positionid(seat);
      leave->set_cardleave(17);
    }
    result.set_dubo(1);
    result.set_jiabei(false);
    return result;
  }

  // --- what the table sent ----------------------------------------------------------------------

  /// The table / lobby envelopes handed to the host, each parsed after its size prefix.
  [[nodiscard]] std::vector<protocol::RMessageWrapper> sentRoom() const {
    return parseFrames<protocol::RMessageWrapper>(bridge_->getRoomFrames());
  }
  [[nodiscard]] std::vector<protocol::MMessageWrapper> sentMaster() const {
    return parseFrames<protocol::MMessageWrapper>(bridge_->getMasterFrames());
  }
  template <typename Envelope>
  static std::vector<Envelope> parseFrames(
      const std::vector<testing_support::RecordingHostBridge::Bytes>& frames) {
    std::vector<Envelope> sent;
    for (const auto& f : frames) {
      std::size_t prefix = 0;
      while (prefix < f.size() && (f[prefix] & 0x80u) != 0) ++prefix;
      ++prefix;
      Envelope e;
      EXPECT_TRUE(e.ParsePartialFromArray(f.data() + prefix, static_cast<int>(f.size() - prefix)));
      sent.push_back(e);
    }
    return sent;
  }

  [[nodiscard]] int roomQuits() const {
    int quits = 0;
    for (const std::string& line : bridge_->getLines()) quits += line == "disconnectRoom" ? 1 : 0;
    return quits;
  }

  [[nodiscard]] static std::vector<std::string> cardExceptions() {
    std::vector<std::string> errors;
    for (const Tencent::MtaCall& call : Tencent::MtaServiceCC::getRecordedCalls()) {
      if (call.name == "CardException") errors.push_back(call.properties.at("error"));
    }
    return errors;
  }

  // --- a classic layer on the stage -------------------------------------------------------------

  /// A classic layer of `roomId` added to the running scene (so it has entered).
  NormalGameLayer* addLayer(int roomId = kClassicRoom) {
    NormalGameLayer* layer = NormalGameLayer::create(roomId);
    scene_->addChild(layer);
    return layer;
  }

  /// A layer seated at `seat` with the two opponents, dealt `cards` and stepped through the deal.
  NormalGameLayer* dealtLayer(int seat, const std::vector<int>& cards, int dubo = 1) {
    NormalGameLayer* layer = addLayer();
    layer->onRoomEnter(seating(seat, dubo));
    layer->onBeginGame(deal(cards));
    advance(17 * BaseGameLayer::kDealStepSeconds + 0.1f);
    return layer;
  }

  static CardSprite* ownCard(const BaseGameLayer* layer, int slot) {
    return dynamic_cast<CardSprite*>(
        layer->getCardNode()->getChildByTag(BaseGameLayer::kTagCard + slot));
  }

  static engine::Node* menuChild(const BaseGameLayer* layer, int tag) {
    return layer->getMenu()->getChildByTag(tag);
  }

  /// The files of the effects played since `from` (an index into playedEffects()).
  [[nodiscard]] std::vector<std::string> effectsSince(std::size_t from) const {
    std::vector<std::string> files;
    const auto& played = playedEffects();
    for (std::size_t i = from; i < played.size(); ++i) files.push_back(played[i].file);
    return files;
  }

  /// The message boxes among `parent`'s children, in children order.
  static std::vector<MessageLayer*> boxesOf(const engine::Node* parent) {
    return childrenOf<MessageLayer>(parent);
  }
  /// The text of a message box.
  static std::string textOf(const MessageLayer* box) {
    const auto labels = childrenOf<engine::Label>(box);
    return labels.empty() ? std::string() : labels.front()->getString();
  }
  /// Presses the OK button of a message box (the box removes itself, then runs its callback).
  static void pressOk(MessageLayer* box) {
    const auto buttons = buttonsOf(box);
    ASSERT_EQ(buttons.size(), 1u);
    buttons.front()->activate();
  }

  /// Number of children of `parent` tagged `tag`.
  static int countTag(const engine::Node* parent, int tag) {
    int count = 0;
    for (engine::Node* child : parent->getChildren()) count += child->getTag() == tag ? 1 : 0;
    return count;
  }
};

}  // namespace table_test
