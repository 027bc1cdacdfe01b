// One queued event and the payload it owns.
#include "core/GameEvent.h"

#include "MasterMessage.pb.h"
#include "RoomMessage.pb.h"

// Each constructor stores the adopted pointer with its matching kind, so hasPayload() tests just
// that one pointer and reports false after a null argument.
GameEvent::GameEvent(protocol::MMessageWrapper* masterMessage)
    : m_pMasterMessage(masterMessage), m_eGameEventType(kEventMaster) {}

GameEvent::GameEvent(protocol::RMessageWrapper* roomMessage)
    : m_pRoomMessage(roomMessage), m_eGameEventType(kEventRoom) {}

GameEvent::GameEvent(GameMessage* gameMessage)
    : m_pGameMessage(gameMessage), m_eGameEventType(kEventLocal) {}

// Defaulted here because unique_ptr needs complete types to delete, and the header only
// forward-declares the two envelopes.
GameEvent::~GameEvent() = default;

bool GameEvent::hasPayload() const {
  switch (m_eGameEventType) {
    case kEventRoom:
      return m_pRoomMessage != nullptr;
    case kEventMaster:
      return m_pMasterMessage != nullptr;
    case kEventLocal:
      return m_pGameMessage != nullptr;
  }
  return false;
}
