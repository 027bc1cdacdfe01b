// Where the lobby scene and the table find the screens and popups of the layers above the core:
// screen id -> factory, popup id -> factory, and the handlers that take a lobby answer or a host
// result "for the current screen when it is X". The lobby and the table fill it once at start-up
// (one explicit registration call each, made by the composition root), so the core never
// includes their headers. Engine thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

class GameMessage;

namespace engine {
class Layer;
class Scene;
}  // namespace engine
namespace protocol {
class MMessageWrapper;
}

/// What a popup is opened with.
struct SPopupRequest {
  int callerId = 0;        ///< tag of the screen (or table layer) that opens it
  engine::Vec2 origin;     ///< the tapped button's position, for popups that grow from it
  bool fromTable = false;  ///< true when the table opens it (the table form of the popup)
};

class ScreenRegistry {
 public:
  /// Builds screen `id` opened from the screen tagged `callerId`; the result is autoreleased and
  /// not yet added. Null when the screen cannot be built.
  using ScreenFactory = std::function<engine::Layer*(int callerId)>;
  /// Builds a popup; autoreleased, not yet added (the caller adds it with its z order and tag).
  using PopupFactory = std::function<engine::Layer*(const SPopupRequest& request)>;
  /// Takes an answer for the current screen: returns true when `current` is the screen the
  /// handler serves (and it was handed the answer), false to let the next handler try.
  using MasterAnswer =
      std::function<bool(engine::Layer* current, const protocol::MMessageWrapper& envelope)>;
  using LocalAnswer = std::function<bool(engine::Layer* current, const GameMessage& message)>;
  /// Builds the table scene of room `roomId` whose table server the room-address lookup named
  /// `address` ("" when the lookup failed: the scene then uses the room's record); autoreleased,
  /// not yet running. The table registers it, so the lobby starts a table without naming it.
  using TableSceneFactory = std::function<engine::Scene*(int roomId, const std::string& address)>;

  /// Screen ids of the shared popups.
  static constexpr int kPopupGoods = 231;
  static constexpr int kPopupSellCoins = 232;
  static constexpr int kPopupSettings = 233;

  static ScreenRegistry* getInstance();

  /// Registers (or replaces) the factory of screen `id`.
  void registerScreen(int id, ScreenFactory factory);
  /// Registers (or replaces) the factory of popup `id`.
  void registerPopup(int id, PopupFactory factory);
  /// Registers (or replaces) the factory of the table scene.
  void registerTableScene(TableSceneFactory factory);
  /// Adds a handler for lobby envelopes of `messageType`; handlers of one type are tried in
  /// registration order until one takes the answer.
  void registerMasterAnswer(int messageType, MasterAnswer handler);
  /// Adds a handler for local messages of `kind` (an EGameMessageType), tried likewise.
  void registerLocalAnswer(int kind, LocalAnswer handler);

  [[nodiscard]] bool hasScreen(int id) const;
  /// The screen of `id`, or null with the log line "no screen registered for id %d".
  engine::Layer* createScreen(int id, int callerId) const;
  /// The popup of `id`, or null with the log line "no popup registered for id %d".
  engine::Layer* createPopup(int id, const SPopupRequest& request) const;
  /// The table scene for the room and address, or null with the log line "no table scene
  /// registered".
  engine::Scene* createTableScene(int roomId, const std::string& address) const;
  /// Hands the envelope to the first handler of its type that takes it; false when none did
  /// (the answer is dropped without a message).
  bool deliverMasterAnswer(engine::Layer* current, const protocol::MMessageWrapper& envelope) const;
  bool deliverLocalAnswer(engine::Layer* current, const GameMessage& message) const;

  /// Forgets every registration (tests).
  void reset();

 private:
  ScreenRegistry() = default;

  struct State {
    std::map<int, ScreenFactory> screens;
    std::map<int, PopupFactory> popups;
    std::map<int, std::vector<MasterAnswer>> masterAnswers;
    std::map<int, std::vector<LocalAnswer>> localAnswers;
    TableSceneFactory tableScene;
  };
  State m_oState;
};
