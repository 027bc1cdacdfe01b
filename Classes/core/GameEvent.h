// One queued event: a lobby envelope, a table envelope or a local message, owned by the event.
// Built on host threads, consumed (and deleted) on the engine thread.
#pragma once

#include <memory>

#include "core/GameMessage.h"

namespace protocol {
class MMessageWrapper;
class RMessageWrapper;
}  // namespace protocol

/// What an event carries.
enum EGameEventType {
  kEventRoom = 0,    ///< a table server's envelope
  kEventMaster = 1,  ///< the lobby server's envelope
  kEventLocal = 2,   ///< a local message
};

/// Exactly one payload is set, the one matching getGameEventType(); the others are null.
/// Destroying the event deletes that payload. Not copyable.
class GameEvent {
 public:
  /// Takes ownership of the lobby envelope; the kind is kEventMaster.
  explicit GameEvent(protocol::MMessageWrapper* masterMessage);
  /// Takes ownership of the table envelope; the kind is kEventRoom.
  explicit GameEvent(protocol::RMessageWrapper* roomMessage);
  /// Takes ownership of the local message; the kind is kEventLocal.
  explicit GameEvent(GameMessage* gameMessage);
  ~GameEvent();

  GameEvent(const GameEvent&) = delete;
  GameEvent& operator=(const GameEvent&) = delete;

  [[nodiscard]] EGameEventType getGameEventType() const { return m_eGameEventType; }
  /// The payloads stay owned by the event: valid until it is deleted. Null when not of that kind.
  [[nodiscard]] protocol::MMessageWrapper* getMasterMessage() const {
    return m_pMasterMessage.get();
  }
  [[nodiscard]] protocol::RMessageWrapper* getRoomMessage() const { return m_pRoomMessage.get(); }
  [[nodiscard]] GameMessage* getGameMessage() const { return m_pGameMessage.get(); }

  /// True when the payload of the event's own kind is present (an event built from a null
  /// pointer carries nothing and is refused by the queue).
  [[nodiscard]] bool hasPayload() const;

 private:
  std::unique_ptr<protocol::MMessageWrapper> m_pMasterMessage;
  std::unique_ptr<protocol::RMessageWrapper> m_pRoomMessage;
  std::unique_ptr<GameMessage> m_pGameMessage;
  EGameEventType m_eGameEventType = kEventLocal;
};
