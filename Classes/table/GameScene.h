// The scene that hosts one table: it shows the loading screen, connects to the room's table
// server, slides the table layer of the room's game in once connected, and every frame hands
// one queued event to the table layer (table-server messages), to the client state (the few
// lobby messages that matter at the table) or to its own handlers (connection reports). It owns
// every way back to the lobby and the charge order placed at the table.
//
// Sources: GameScene.cpp (stage, slide, ways back, charge) and GameSceneDispatch.cpp (the
// per-frame dispatch tables). Engine thread only.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <memory>
#include <string>

#include "engine/scene/Layer.h"

class BaseGameLayer;
class GameEvent;

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace protocol {
class MChargeOrderResult;
class MFuliResult;
class MMessageWrapper;
class REnterResult;
class RMessageWrapper;
}  // namespace protocol

class GameScene : public engine::Layer {
 public:
  /// Screen ids of the table layers; a room of kind 2 maps to kScreenNone, which opens nothing.
  static constexpr int kScreenNormal = 113;
  static constexpr int kScreenLaizi = 114;
  static constexpr int kScreenNone = 125;
  /// Lobby start ids of the ways back: the classic and the wildcard room lists, the hall.
  static constexpr int kStartNormalRooms = 107;
  static constexpr int kStartLaiziRooms = 108;
  static constexpr int kStartHall = 104;
  /// The small loading dots of a charge order, child of the scene layer.
  static constexpr int kTagChargeLoading = 118;
  static constexpr int kChargeLoadingZ = 10;
  static constexpr int kPayChannelApple = 1;

  /// The table layer of a room of kind `roomKind` (ERoomKind): kScreenNormal for the classic
  /// game, kScreenNone for a kind this client does not play, kScreenLaizi for the others.
  [[nodiscard]] static int getScreenId(int roomKind);
  /// True when room `roomId` is played at the wildcard table (by its kind, as the scene picks
  /// the layer); false for an unknown room.
  [[nodiscard]] static bool isLaiziRoom(int roomId);

  /// A new scene holding a new table scene layer for room `roomId` and the table-server
  /// `address` from the room-address lookup (empty when the lookup failed: the room record's
  /// address is used). Null only when the scene cannot be made.
  static engine::Scene* scene(int roomId, std::string address);
  /// The scene layer alone, with its per-frame dispatch scheduled; autoreleased.
  static GameScene* create();
  bool init() override;
  ~GameScene() override;

  /// Analytics page, the sprite atlases, the background, the loading screen, then the connect.
  void onEnter() override;
  void onExit() override;
  /// The scene's dialogs go first: a message box holds its OK target (this layer), so one left
  /// open would keep the whole table alive after the scene is replaced.
  void cleanup() override;
  /// Takes one event from the queue (none: nothing), dispatches it and deletes it. A table
  /// message taken while a table layer slides in waits for the end of the slide (start may be
  /// tapped on the arriving layer before it has arrived); the held ones then go first, one a
  /// frame, in the order they came.
  void update(float delta) override;
  /// Table messages held for the end of the slide at most; more are dropped with a log line.
  static constexpr std::size_t kMaxHeldTableEvents = 256;

  /// Opens table layer `screenId` (113 classic, 114 wildcard): it slides in from
  /// the right while the current layer slides out and goes. Ignored while a slide runs; an id
  /// without a layer leaves the loading screen at 100 %.
  void enterLayer(int screenId);

  // --- ways back to the lobby (OK callbacks of the scene's message boxes) ---------------------
  /// To the room list of the room's game (the hall for a room kind this client does not play).
  void hallCallback(engine::Node* node, void* data);
  /// To a fresh login (lobby start id 0).
  void reloginCallback(engine::Node* node, void* data);

  // --- charging ---------------------------------------------------------------------------------
  /// Yes-callback of the table form of the goods popup: `key` carries the coin pack's key in the
  /// client state (1..9). Shows the small loading dots, disables the table's coin display and
  /// sends MChargeOrder. A key without a pack is logged and changes nothing.
  void doCharge(engine::Node* node, void* key);
  void onChargeOrderResult(const protocol::MChargeOrderResult& result);
  /// The pay flow ended: the loading dots go, the table's coins are shown again.
  void onRemoveLoading();
  /// The charge order number: "%02d%02d%02d%07llu%05d" of the year from 2000, month, day, user
  /// id and the second of the day (18 characters for ids of up to 7 digits, longer above).
  [[nodiscard]] static std::string makeOrderNumber(const std::tm& local, int64_t userId);

  // --- connection reports -----------------------------------------------------------------------
  void onConnected();
  void onConnectFailed();
  void onConnectNone();
  void onMasterDisconnected();

  // --- state for the ways in and out ------------------------------------------------------------
  [[nodiscard]] int getRoomId() const { return m_iRoomId; }
  [[nodiscard]] const std::string& getAddress() const { return m_sAddress; }
  /// The loading screen until the table layer has slid in, then the table layer. Retained, so
  /// it stays valid while it slides out.
  [[nodiscard]] engine::Layer* getCurrentLayer() const { return m_pCurrentLayer; }
  /// The current layer when it is a table layer, else null.
  [[nodiscard]] BaseGameLayer* getTableLayer() const;
  [[nodiscard]] bool isSliding() const { return m_bSlide; }

 protected:
  GameScene() = default;

 private:
  void dispatch(const GameEvent& event);
  void dispatchRoom(const protocol::RMessageWrapper& envelope);
  void dispatchMaster(const protocol::MMessageWrapper& envelope);
  void dispatchLocal(int kind);
  void onEnterResult(const protocol::REnterResult& result);
  // A refused entry: the table connection closed when `quit`, the matching runner gone, and
  // `text` shown, its OK back to the room list when `toHall`.
  void refuseEntry(const char* text, bool quit, bool toHall);
  void slideEndCallback(engine::Layer* layer);
  void setCurrentLayer(engine::Layer* layer);
  // A message box on the scene layer; OK runs `ok` when given.
  void showMessage(const std::string& text, void (GameScene::*ok)(engine::Node*, void*));
  // The scene itself closes the table connection (a refusal, a room it cannot serve).
  void quitRoom();
  // Back to the lobby at `startId`: the leaving flag, the table connection closed, the scene
  // replaced.
  void backToLobby(int startId);

  engine::Layer* m_pCurrentLayer = nullptr;  // retained; a child of this layer while shown
  bool m_bSlide = false;
  std::deque<std::unique_ptr<GameEvent>> m_heldTableEvents;  // taken during the slide
  bool m_bQuitRequested = false;  // the scene asked for the close: its loss shows nothing more
  int m_iRoomId = 0;
  std::string m_sAddress;
};
