// The lobby scene: the layer under which every lobby screen lives. It shows one screen at a
// time (the current screen), moves between screens by numeric screen id with a horizontal
// slide, takes one event per frame from the event queue and hands lobby answers and host
// results to their handler or to the current screen, runs the login (connect, version check,
// login, product settings, rooms, properties) and the few actions screens leave to it (charge
// order, selling coins, logout). Engine thread only.
//
// Screens and popups come from the screen registry by id; answers meant for a given screen go
// through the registry's answer handlers, and the current screen's bottom toolbar through
// LobbyToolbar, so the core names no lobby class. Split over three sources: MainScene.cpp
// (stage, navigation, actions), MainSceneLogin.cpp (the login), MainSceneDispatch.cpp (the
// per-frame dispatch).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "engine/scene/Layer.h"
#include "zvk/RefHandle.h"

class GameEvent;
class GameMessage;
class LobbyToolbar;
struct SGoodinfo;

namespace engine {
class Scene;
}
namespace protocol {
class MChargeOrderResult;
class MLoginResult;
class MMessageWrapper;
class MProductResult;
class MRoomListResult;
}  // namespace protocol

class MainScene : public engine::Layer {
 public:
  // Screen ids.
  static constexpr int kScreenStart = 100;    ///< entry screen; opened backward only
  static constexpr int kScreenLoading = 101;  ///< loading; its slide's end starts the login
  static constexpr int kScreenLoginQQ = 103;
  static constexpr int kScreenHall = 104;
  static constexpr int kScreenClassicRooms = 107;
  static constexpr int kScreenLaiziRooms = 108;
  static constexpr int kScreenClassicMatches = 109;
  static constexpr int kScreenLaiziMatches = 110;
  static constexpr int kScreenActivities =
      111;  ///< forward with the caller id; backward from the hall
  static constexpr int kScreenHelp = 112;
  static constexpr int kScreenUserInfo = 115;
  static constexpr int kScreenWeixinLogin = 119;  ///< no screen: asks the host for a WeChat login
  static constexpr int kScreenMessages = 120;
  static constexpr int kScreenAccountForm = 122;
  static constexpr int kScreenLoginSettings = 123;
  static constexpr int kScreenRankings = 126;
  static constexpr int kScreenPhoneForm = 128;

  /// Z order of the screen a start shows without a slide (slid screens keep their own, 2).
  static constexpr int kFirstScreenZOrder = 1;
  /// The lost-connection message box: a child of this layer at z 100.
  static constexpr int kDisconnectBoxTag = 10001;
  static constexpr int kDisconnectBoxZOrder = 100;
  /// Loading-bar percentages along the login (the bar starts at 10).
  static constexpr int kProgressConnected = 30;
  static constexpr int kProgressLoggedIn = 50;
  static constexpr int kProgressProduct = 75;
  /// The player's ad provider that shows no interstitial ads (set after a charge).
  static constexpr int kAdProviderNone = 4;

  /// Which button or form started the login (the value of loginForm).
  static constexpr int kLoginFormGuest = 0;
  static constexpr int kLoginFormAccount = 1;
  static constexpr int kLoginFormPhone = 2;
  static constexpr int kLoginFormWeixin = 3;

  // --- life -------------------------------------------------------------------------------------
  /// A new scene holding a new lobby layer that starts with screen `startId`: 0 a cold start
  /// (the entry screen, or the loading screen and a login at once when an account is stored),
  /// 104, 107 or 108 that screen without a slide, any other id no screen. Never null.
  static engine::Scene* scene(int startId);
  /// The lobby layer alone, starting as scene(startId) describes once it enters the stage.
  /// Never null.
  static MainScene* create(int startId = 0);
  /// The lobby layer among the running scene's children, or null (no scene, or the table's).
  [[nodiscard]] static MainScene* getRunning();
  /// Schedules the per-frame dispatch.
  bool init() override;
  /// Starts the analytics page "MainScene"; the first time, also loads the lobby atlases, shows
  /// the background and builds the first screen of the start mode.
  void onEnter() override;
  /// Ends the analytics page "MainScene".
  void onExit() override;
  /// Takes one event from the queue (none: nothing), dispatches it and deletes it.
  void update(float delta) override;
  /// Handles one event as the frame does: lobby answers and local messages by their tables,
  /// table-server events dropped unread. The event stays the caller's.
  void dispatch(const GameEvent& event);

  // --- navigation -------------------------------------------------------------------------------
  /// Opens screen `id` forward: the current screen slides out to the left and is removed, the new
  /// one slides in from the right, in GameConfig::g_fLayerSlideTime seconds. Returns the new
  /// screen (a child of this layer), or null for id 119 (which runs the WeChat login command),
  /// an id not opened forward, a screen the registry cannot build, or while a slide runs.
  engine::Layer* enterLayer(int id);
  /// Opens screen `id` backward (mirrored slide): ids 100, 103, 104, 107, 108, 109, 110, 111
  /// (with caller id 104) and 122, 128. Other ids and calls during a slide return null. Going
  /// back to the entry screen clears loginError.
  engine::Layer* backLayer(int id);
  /// Whether backLayer opens screen `id` at all (slides aside): screens that return to their
  /// caller go elsewhere when it is not one of these.
  [[nodiscard]] static bool opensBackward(int id);
  /// Records `layer` as the current screen without adding or removing anything (screens that
  /// swap themselves call it). Null does nothing.
  void setCurrentLayer(engine::Layer* layer);
  /// The current screen, or null (none yet, or it has been removed with cleanup).
  [[nodiscard]] engine::Layer* getCurrentLayer() const;
  /// The bottom toolbar of the current screen (its child tagged 105), or null.
  [[nodiscard]] LobbyToolbar* findBottomToolbar() const;

  // --- the login ----------------------------------------------------------------------------------
  /// Starts a login with the scene's username and password: clears the message, begins the
  /// analytics event "login" (the account name masked when it is a credential) and connects.
  void doLogin();
  /// The lobby connection is up: loading bar 30, then the version check (version 8).
  void onConnected();
  /// Version accepted: loading bar 30, log "Login user %s" (masked), send MLogin.
  void onVersionCorrect();
  /// Version refused: message "对不起，游戏版本过低，请升级！" and back to the entry screen.
  void onVersionError();
  /// Login accepted: the player, the account from the nickname, the stored account, loading bar
  /// 50 and the three requests (product, rooms, properties).
  void onLoginOk(const protocol::MLoginResult& result);
  /// Login refused: loginError set, any slide finished, back to the form that started the login
  /// (122, 128) or to the entry screen.
  void onLoginError();
  /// Product settings: stored, loading bar 75, the "ad" command registered once.
  void onProduct(const protocol::MProductResult& result);
  /// Rooms stored; while a login runs, the hall slides in and the login is over.
  void onRoomOk(const protocol::MRoomListResult& result);
  /// The lobby connection dropped: dialogs (tags 116, 117) removed anywhere in the scene, the
  /// message box tagged 10001 shown, any slide finished, back to the entry screen. A second drop
  /// while that box is shown does nothing.
  void onDisconnected();
  /// The connect failed: back to the entry screen without a message (any slide finished).
  void onConnectFailed();
  /// A charge order's verdict: success on pay channel 1 asks the host to pay; a failure takes
  /// the toolbar back and shows "对不起，充值订单创建失败，请重新进行充值操作！".
  void onChargeOrderResult(const protocol::MChargeOrderResult& result);

  // --- actions screens leave to the scene -------------------------------------------------------
  /// Yes of the goods popup's confirmation; `key` carries the coin pack's map key (1..9) itself
  /// (dialog::valueData). Disables the toolbar and sends MChargeOrder with a fresh order number;
  /// a key without a pack is refused with a log line and the toolbar taken back.
  void doCharge(engine::Node* node, void* key);
  /// Yes of the sell-coins popup; `amount` carries the amount itself. Logs it and sends nothing.
  void doWithdraw(engine::Node* node, void* amount);
  /// Yes of the logout confirmation: the stored account, credential, phone number and the login
  /// forms' remembered input become empty, then back to the entry screen.
  void doLogout(engine::Node* node, void* data);
  /// Calls the current screen's doRatateBack when it is a room-list screen.
  void doRatateBack();
  /// Removes the lost-connection box and starts the login again.
  void doReConnect();
  /// The order number of a charge made at local time `local` by `userid`:
  /// "%02d%02d%02d%07llu%05d" of year - 2000, month, day, the user id as unsigned and the
  /// seconds since midnight (18 characters up to a seven-digit id, complete for any id).
  [[nodiscard]] static std::string formatOrderNumber(const std::tm& local, int64_t userid);
  /// A new MChargeOrder envelope (owned by the caller) for `pack` bought now by the own player
  /// with the pay channel 1: its good id, money and name, `score` coins, the number of
  /// formatOrderNumber at the local time.
  [[nodiscard]] static protocol::MMessageWrapper* makeChargeOrder(const SGoodinfo& pack,
                                                                  int64_t score);

  // --- fields -------------------------------------------------------------------------------------
  void setUsername(const std::string& username) { m_sUsername = username; }
  void setPassword(const std::string& password) { m_sPassword = password; }
  [[nodiscard]] const std::string& getUsername() const { return m_sUsername; }
  /// The credential for the next login: never logged nor reported.
  [[nodiscard]] const std::string& getPassword() const { return m_sPassword; }
  /// The text the entry screen shows in a message box when it is shown (empty: none).
  void setMessage(const std::string& message) { m_sMessage = message; }
  [[nodiscard]] const std::string& getMessage() const { return m_sMessage; }
  void setLoginForm(int form) { m_iLoginForm = form; }
  [[nodiscard]] int getLoginForm() const { return m_iLoginForm; }
  /// True after a refused login, until a login succeeds or the entry screen is opened.
  [[nodiscard]] bool isLoginError() const { return m_bLoginError; }
  [[nodiscard]] int getStartLayer() const { return m_iStartLayer; }
  [[nodiscard]] int getCurrentLayerId() const { return m_iCurrentLayerId; }
  [[nodiscard]] bool isSliding() const { return m_bSliding; }
  /// True from doLogin until the hall slides in or the login fails or drops.
  [[nodiscard]] bool isLoggingIn() const { return m_bLoggingIn; }

 protected:
  MainScene() = default;

 private:
  /// The screen of `id` from the registry, opened from the screen tagged `callerId`.
  engine::Layer* createLayer(int id, int callerId);
  /// The current screen's tag, 0 without one.
  [[nodiscard]] int currentTag() const;
  /// Adds the first screen of a start (z 1, no slide) and makes it current.
  void showFirstLayer(int id);
  void buildFirstLayer();
  void addBackground();
  /// enterLayer (`forward`) and backLayer: the screen table's checks, then the slide.
  engine::Layer* openLayer(int id, bool forward);
  /// Slides `next` in from `direction` x visible width (+1 right, -1 left) and the current
  /// screen out the other way; logs "<way> <id>" and reports the analytics.
  engine::Layer* slideTo(engine::Layer* next, int id, float direction, const char* way);
  void onSlideEnd(engine::Layer* layer);
  /// Ends a running slide at once: both slide actions stop, the outgoing screen is removed, the
  /// incoming one stands in place as the current screen. Its slide-end step does not run.
  void finishSlide();
  /// A failed or dropped login: finishes any slide, then backLayer(id).
  void returnTo(int id);
  /// Removes every message box (116) and confirm dialog (117) under the running scene.
  void removeDialogs();
  /// Sets the loading bar when the loading screen is current.
  void showProgress(int percent);
  /// The account name as logs and analytics may show it.
  [[nodiscard]] std::string maskedUsername() const;

  void dispatchMaster(const protocol::MMessageWrapper& envelope);
  void dispatchLocal(const GameMessage& message);

  bool m_bLoginError = false;
  int m_iStartLayer = 0;           // screen id the scene starts with
  int m_iCurrentLayerId = 0;       // id of the last screen opened by a slide
  zvk::RefHandle m_oCurrentLayer;  // a Layer; reads null once it is cleaned up
  bool m_bSliding = false;
  std::string m_sUsername;
  std::string m_sPassword;  // credential: never logged nor reported
  std::string m_sMessage;
  int m_iLoginForm = kLoginFormGuest;
  bool m_bLoggingIn = false;   // a login runs (doLogin until the hall or a failure)
  bool m_bStarted = false;     // the first screen has been built
  zvk::RefHandle m_oSlideOut;  // the screens of the running slide
  zvk::RefHandle m_oSlideIn;
};

/// Asks for the activities: lobby envelope MActiveListReq with the player's user id.
void listActivities();
