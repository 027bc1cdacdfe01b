// A fixture for tests of the connections: a fresh NetworkManager and event queue, a recording
// host bridge installed, analytics and the log recorded, and helpers that build table and lobby
// envelopes, feed bytes and describe what was queued.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MasterMessage.pb.h"
#include "RoomMessage.pb.h"
#include "core/EventManager.h"
#include "core/GameEvent.h"
#include "core/HostBridge.h"
#include "core/NetworkManager.h"
#include "platform/analytics/MtaServiceCC.h"
#include "tests/core/support/Frames.h"
#include "tests/core/support/LogCapture.h"
#include "tests/core/support/RecordingHostBridge.h"

namespace testing_support {

/// Table envelope of kind 25 (landlord leads) for seat `seat`.
inline protocol::RMessageWrapper roomChupai(int seat) {
  protocol::RMessageWrapper envelope;
  envelope.mutable_dizhuchupai()->set_positionid(seat);
  envelope.set_messagetype(protocol::RMessageWrapper_RMessageType_RDizhuChupai);
  return envelope;
}

/// Table envelope of kind 27 (quick chat) carrying `content`.
inline protocol::RMessageWrapper roomChat(const std::string& content) {
  protocol::RMessageWrapper envelope;
  protocol::RGameMessage* chat = envelope.mutable_gamemessage();
  chat->set_userid(1001);
  chat->set_content(content);
  chat->set_contentidx(-3);
  chat->set_gender(1);
  chat->set_sender("玩家");
  envelope.set_messagetype(protocol::RMessageWrapper_RMessageType_RGameMessage);
  return envelope;
}

/// Lobby envelope of kind 32 (relief coins) with `count`.
inline protocol::MMessageWrapper masterFuli(int count) {
  protocol::MMessageWrapper envelope;
  envelope.mutable_fuliresult()->set_userid(7);
  envelope.mutable_fuliresult()->set_count(count);
  envelope.set_messagetype(protocol::MMessageWrapper_MMessageType_MFuliResult);
  return envelope;
}

/// "master <kind> count=<n>", "room <kind> seat=<n>" / "room <kind> chat=<content>", or
/// "local <kind> <body>".
inline std::string describe(const GameEvent& event) {
  switch (event.getGameEventType()) {
    case kEventMaster: {
      const protocol::MMessageWrapper& m = *event.getMasterMessage();
      return "master " + std::to_string(m.messagetype()) +
             " count=" + std::to_string(m.fuliresult().count());
    }
    case kEventRoom: {
      const protocol::RMessageWrapper& r = *event.getRoomMessage();
      if (r.messagetype() == protocol::RMessageWrapper_RMessageType_RGameMessage) {
        return "room 27 chat=" + r.gamemessage().content();
      }
      return "room " + std::to_string(r.messagetype()) +
             " seat=" + std::to_string(r.dizhuchupai().positionid());
    }
    case kEventLocal:
      return "local " + std::to_string(event.getGameMessage()->getMessageType()) + " " +
             event.getGameMessage()->getMessageBody();
  }
  return "?";
}

class NetworkFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    NetworkManager::purgeNetworkManager();
    NetworkManager::sharedNetworkManager();
    EventManager::sharedEventManager()->clear();
    Tencent::MtaServiceCC::clearRecordedCalls();
    m_bridge = std::make_shared<RecordingHostBridge>();
    setHostBridge(m_bridge);
    m_log.reset();  // one capture at a time: the old one restores the default sink when it goes
    m_log = std::make_unique<LogCapture>();
  }

  void TearDown() override {
    m_log.reset();
    setHostBridge(nullptr);
    EventManager::sharedEventManager()->clear();
    NetworkManager::purgeNetworkManager();
  }

  static NetworkManager* net() { return NetworkManager::sharedNetworkManager(); }
  void recvRoom(const std::string& bytes) {
    net()->recvRoom(bytes.data(), static_cast<unsigned>(bytes.size()));
  }
  void recvMaster(const std::string& bytes) {
    net()->recvMaster(bytes.data(), static_cast<unsigned>(bytes.size()));
  }

  /// Takes every queued event out and describes it, oldest first.
  static std::vector<std::string> drain() {
    std::vector<std::string> seen;
    while (GameEvent* event = EventManager::sharedEventManager()->out()) {
      seen.push_back(describe(*event));
      delete event;
    }
    return seen;
  }

  std::shared_ptr<RecordingHostBridge> m_bridge;
  std::unique_ptr<LogCapture> m_log;
};

}  // namespace testing_support
