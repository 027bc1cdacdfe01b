// Stands in for the table scene until the table registers its own: the only child of a plain
// scene, it records the room and the table-server address it was opened with, shows them, and
// leads back to the room list of the room's game. Engine thread only.
#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class TablePlaceholderLayer : public engine::Layer {
 public:
  /// Node name of its back button.
  static constexpr const char* kBackName = "back";

  /// A new scene holding a placeholder for `roomId` and `address`. Never null.
  static engine::Scene* scene(int roomId, const std::string& address);
  static TablePlaceholderLayer* create(int roomId, const std::string& address);
  bool init(int roomId, const std::string& address);
  /// Logs what it stands for and builds its text and back button the first time.
  void onEnter() override;

  [[nodiscard]] int getRoomId() const { return m_iRoomId; }
  /// The address the room-address lookup gave, "" when it failed.
  [[nodiscard]] const std::string& getAddress() const { return m_sAddress; }

  /// Back to the lobby scene at the room list of the room's game (107 or 108).
  void onBack(engine::Ref* sender);

 protected:
  TablePlaceholderLayer() = default;

 private:
  int m_iRoomId = 0;
  std::string m_sAddress;
  bool m_bBuilt = false;
};
