// The fixture of the lobby scene's tests: the screen fixture with a fresh client state and event
// queue, the core's entry and loading screens and a recording test screen under every other
// lobby id (its tag as the real screen's, the caller id it was opened with kept), helpers that
// queue lobby envelopes and local messages and run the frames that dispatch them, and the
// envelopes the scene handed to the host, parsed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MasterMessage.pb.h"
#include "RoomMessage.pb.h"
#include "core/DataManager.h"
#include "core/EventManager.h"
#include "core/GameEvent.h"
#include "core/GameMessage.h"
#include "core/LoadingLayer.h"
#include "core/MainScene.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/scene/Layer.h"
#include "engine/storage/UserDefault.h"
#include "tests/core/support/ScreenFixture.h"

namespace testing_support {

/// A lobby screen stand-in that records the caller id it was opened with.
class TestScreen : public engine::Layer {
 public:
  static TestScreen* create(int id, int tag, int callerId) {
    auto* screen = new TestScreen();
    screen->m_iId = id;
    screen->m_iCallerId = callerId;
    screen->setTag(tag);
    screen->setLocalZOrder(2);
    return engine::autoreleaseIfInitialised(screen, screen->init());
  }
  [[nodiscard]] int getId() const { return m_iId; }
  [[nodiscard]] int getCallerId() const { return m_iCallerId; }

 private:
  int m_iId = 0;
  int m_iCallerId = 0;
};

/// The lobby ids and the tags their screens carry (the inbox and the rankings 111, the
/// user-info tabs 115).
struct SScreenTag {
  int id;
  int tag;
};
inline const std::vector<SScreenTag>& lobbyScreenTags() {
  static const std::vector<SScreenTag> tags{
      {103, 103}, {104, 104}, {107, 107}, {108, 108}, {109, 109}, {110, 110}, {111, 111},
      {112, 112}, {115, 115}, {120, 111}, {122, 122}, {123, 115}, {126, 111}, {128, 128}};
  return tags;
}

class LobbySceneTest : public LobbyTest {
 protected:
  void SetUp() override {
    EventManager::sharedEventManager()->clear();
    LobbyTest::SetUp();
    DataManager::purgeDataManager();
    for (const SScreenTag& screen : lobbyScreenTags()) {
      ScreenRegistry::getInstance()->registerScreen(
          screen.id, [screen](int callerId) -> engine::Layer* {
            return TestScreen::create(screen.id, screen.tag, callerId);
          });
    }
    DataManager::sharedDataManager();
    clearLog();
  }
  void TearDown() override {
    EventManager::sharedEventManager()->clear();
    DataManager::purgeDataManager();  // drops its avatar while the texture cache still exists
    LobbyTest::TearDown();
  }

  /// A new lobby scene started with `startId`, replacing the fixture's, on the stage. The
  /// analytics recording starts empty again once the old scene has left.
  MainScene* startLobby(int startId) {
    lobby_->removeFromParent();
    Tencent::MtaServiceCC::clearRecordedCalls();
    lobby_ = MainScene::create(startId);
    scene_->addChild(lobby_);
    return lobby_;
  }

  // --- events -----------------------------------------------------------------------------------
  static void queue(const protocol::MMessageWrapper& envelope) {
    EventManager::sharedEventManager()->in(new GameEvent(new protocol::MMessageWrapper(envelope)));
  }
  static void queueLocal(EGameMessageType kind, const std::string& body = std::string()) {
    EventManager::sharedEventManager()->in(new GameEvent(new GameMessage(kind, body)));
  }
  static void queueRoom(const protocol::RMessageWrapper& envelope) {
    EventManager::sharedEventManager()->in(new GameEvent(new protocol::RMessageWrapper(envelope)));
  }
  /// Queues the envelope and runs the one frame that dispatches it.
  void deliver(const protocol::MMessageWrapper& envelope) {
    queue(envelope);
    step();
  }
  void deliverLocal(EGameMessageType kind, const std::string& body = std::string()) {
    queueLocal(kind, body);
    step();
  }
  /// Runs frames past the end of any slide.
  void endSlides() { advance(0.6f); }

  // --- what the scene sent ------------------------------------------------------------------------
  /// The lobby envelopes handed to the host, each parsed after its size prefix.
  [[nodiscard]] std::vector<protocol::MMessageWrapper> sent() const {
    std::vector<protocol::MMessageWrapper> envelopes = bridge_->getMasterEnvelopes();
    EXPECT_EQ(envelopes.size(), bridge_->getMasterFrames().size()) << "a frame sent did not parse";
    return envelopes;
  }
  [[nodiscard]] std::vector<int> sentTypes() const {
    std::vector<int> types;
    for (const protocol::MMessageWrapper& envelope : sent())
      types.push_back(envelope.messagetype());
    return types;
  }

  // --- what is shown ------------------------------------------------------------------------------
  [[nodiscard]] int currentTag() const {
    const engine::Layer* current = lobby_->getCurrentLayer();
    return current != nullptr ? current->getTag() : 0;
  }
  /// The loading bar's percentage, or -1 when the loading screen is not current.
  [[nodiscard]] float progress() const {
    auto* loading = dynamic_cast<LoadingLayer*>(lobby_->getCurrentLayer());
    if (loading == nullptr) return -1.f;
    auto* bar =
        dynamic_cast<engine::ProgressTimer*>(loading->getChildByTag(LoadingLayer::kProgressTag));
    return bar != nullptr ? bar->getPercentage() : -1.f;
  }
  /// The screens (layers with a screen tag) among the lobby's children, in children order.
  [[nodiscard]] std::vector<int> screenTags() const {
    std::vector<int> tags;
    for (engine::Node* child : lobby_->getChildren()) {
      if (child->getTag() >= 100 && child->getTag() < 200) tags.push_back(child->getTag());
    }
    return tags;
  }

  static SPlayerinfo* player() { return DataManager::sharedDataManager()->getPlayerinfo(); }
};

// --- envelopes --------------------------------------------------------------------------------

inline protocol::MMessageWrapper versionResult(
    protocol::MVersionValidResult_MVersionResultType type) {
  protocol::MMessageWrapper envelope;
  envelope.set_messagetype(protocol::MMessageWrapper_MMessageType_MVersionValidResult);
  envelope.mutable_versionvalidresult()->set_versionresulttype(type);
  return envelope;
}

inline protocol::MMessageWrapper loginAccepted(int64_t userid, const std::string& nickname) {
  protocol::MMessageWrapper envelope;
  envelope.set_messagetype(protocol::MMessageWrapper_MMessageType_MLoginResult);
  protocol::MLoginResult* result = envelope.mutable_loginresult();
  result->set_loginresulttype(protocol::MLoginResult_MLoginResultType_LOGINOK);
  protocol::MLoginResult_MUserInfo* info = result->mutable_userinfo();
  info->set_userid(userid);
  info->set_nickname(nickname);
  info->set_score(5000);
  info->set_sex(1);
  info->set_wincount(3);
  info->set_runcount(1);
  info->set_totalcount(8);
  return envelope;
}

inline protocol::MMessageWrapper loginRefused() {
  protocol::MMessageWrapper envelope;
  envelope.set_messagetype(protocol::MMessageWrapper_MMessageType_MLoginResult);
  envelope.mutable_loginresult()->set_loginresulttype(
      protocol::MLoginResult_MLoginResultType_LOGININCORRECT);
  return envelope;
}

inline protocol::MMessageWrapper productResult(const std::string& withdrawTitle) {
  protocol::MMessageWrapper envelope;
  envelope.set_messagetype(protocol::MMessageWrapper_MMessageType_MProductResult);
  protocol::MProductResult* product = envelope.mutable_productresult();
  product->set_showwithdraw(true);
  product->set_withdrawtitle(withdrawTitle);
  product->set_showcharge(true);
  return envelope;
}

/// A room list of the classic rooms 1..`count`.
inline protocol::MMessageWrapper roomList(int count) {
  protocol::MMessageWrapper envelope;
  envelope.set_messagetype(protocol::MMessageWrapper_MMessageType_MRoomListResult);
  protocol::MRoomListResult* list = envelope.mutable_roomlistresult();
  for (int id = 1; id <= count; ++id) {
    protocol::MRoomListResult_MRoomInfo* room = list->add_roomlist();
    room->set_roomid(id);
    room->set_roomname("room" + std::to_string(id));
    room->set_minscore(0);
    room->set_maxscore(0);
    room->set_ticket(0);
    room->set_roomtype(protocol::AREA_NORMAL);
    room->set_bet(10);
    room->set_fenshu("");
    room->set_fengding("");
    room->set_maxperscore(0);
    room->set_nowusers(0);
    room->set_roomip("127.0.0.1");
    room->set_roomport(4000 + id);
  }
  return envelope;
}

inline protocol::MMessageWrapper userProps(int adProvider) {
  protocol::MMessageWrapper envelope;
  envelope.set_messagetype(protocol::MMessageWrapper_MMessageType_MUserPropsRep);
  protocol::MUserPropsRep* props = envelope.mutable_userpropsrep();
  props->set_userid(7);
  props->set_usertype(2);
  props->set_servicetype(3);
  props->set_serviceexpiredate(1700000000000LL);
  props->set_adprovider(adProvider);
  return envelope;
}

}  // namespace testing_support
