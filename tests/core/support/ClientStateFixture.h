// A fixture for tests of the client state and what builds on it: the engine fixture (fresh
// singletons, a writable folder, the log captured), a fresh DataManager, NetworkManager and event
// queue, the protected store reset to the test's folder, analytics recorded, and a recording host
// bridge installed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MasterMessage.pb.h"
#include "core/DataManager.h"
#include "core/EventManager.h"
#include "core/GameEvent.h"
#include "core/HostBridge.h"
#include "core/NetworkManager.h"
#include "core/VisibleRect.h"
#include "engine/testing/EngineTest.h"
#include "platform/analytics/MtaServiceCC.h"
#include "platform/secrets/SecretStore.h"
#include "tests/core/support/RecordingHostBridge.h"

namespace testing_support {

class ClientStateFixture : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::SecretStore::reset();  // the store follows the test's writable folder
    VisibleRect::resetCache();
    DataManager::purgeDataManager();
    NetworkManager::purgeNetworkManager();
    // Its creation line is not the test's. The room lookup is the one the application installs.
    NetworkManager::sharedNetworkManager()->setRoomLookup(
        [](int roomNumber) { return DataManager::sharedDataManager()->getRoominfoByType(roomNumber); });
    EventManager::sharedEventManager()->clear();
    Tencent::MtaServiceCC::clearRecordedCalls();
    m_bridge = std::make_shared<RecordingHostBridge>();
    setHostBridge(m_bridge);
    clearLog();
  }

  void TearDown() override {
    DataManager::purgeDataManager();  // drops its avatar while the texture cache still exists
    setHostBridge(nullptr);
    EventManager::sharedEventManager()->clear();
    NetworkManager::purgeNetworkManager();
    platform::SecretStore::reset();
    VisibleRect::resetCache();
    EngineTest::TearDown();
  }

  static DataManager* data() { return DataManager::sharedDataManager(); }

  /// The lobby envelopes handed to the host, each parsed after its one- or two-byte size prefix.
  std::vector<protocol::MMessageWrapper> sentMasterEnvelopes() const {
    std::vector<protocol::MMessageWrapper> sent = m_bridge->getMasterEnvelopes();
    EXPECT_EQ(sent.size(), m_bridge->getMasterFrames().size()) << "a frame sent did not parse";
    return sent;
  }

  /// Kinds of the local events queued so far (taken out of the queue).
  static std::vector<int> drainLocalKinds() {
    std::vector<int> kinds;
    while (GameEvent* event = EventManager::sharedEventManager()->out()) {
      if (event->getGameEventType() == kEventLocal) kinds.push_back(event->getGameMessage()->getMessageType());
      delete event;
    }
    return kinds;
  }

  /// One room of a room-list answer.
  static void addRoom(protocol::MRoomListResult& list, int id, int port,
                      protocol::MRoomType type = protocol::AREA_NORMAL, const std::string& ip = "10.0.0.1") {
    protocol::MRoomListResult_MRoomInfo* room = list.add_roomlist();
    room->set_roomid(id);
    room->set_roomname("room" + std::to_string(id));
    room->set_minscore(id * 10);
    room->set_maxscore(id * 100);
    room->set_ticket(3);
    room->set_roomtype(type);
    room->set_bet(5);
    room->set_fenshu("fs");
    room->set_fengding("fd");
    room->set_maxperscore(7);
    room->set_nowusers(11);
    room->set_roomip(ip);
    room->set_roomport(port);
  }

  std::shared_ptr<RecordingHostBridge> m_bridge;
};

}  // namespace testing_support
