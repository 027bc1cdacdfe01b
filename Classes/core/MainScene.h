// The lobby scene: the layer under which every lobby screen lives. It shows one screen at a
// time and moves between screens by numeric id with a horizontal slide, and keeps the account
// name and credential for the next login. Engine thread only.
//
// Screens come from the screen registry by id (the core registers the entry screen, 100, opened
// backward, and the loading screen, 101; the lobby registers its own); id 119 asks the host for
// a WeChat login.
#pragma once

#include <string>

#include "engine/scene/Layer.h"

class LobbyToolbar;

namespace engine {
class Scene;
}

class MainScene : public engine::Layer {
 public:
  static constexpr int kScreenStart = 100;
  static constexpr int kScreenLoading = 101;
  static constexpr int kScreenWeixinLogin = 119;
  static constexpr int kScreenAccountForm = 122;
  static constexpr int kScreenPhoneForm = 128;

  /// Which button or form started the login (the value of loginForm).
  static constexpr int kLoginFormGuest = 0;
  static constexpr int kLoginFormAccount = 1;
  static constexpr int kLoginFormPhone = 2;
  static constexpr int kLoginFormWeixin = 3;

  /// A new scene holding a new lobby layer that starts with screen `startId` (never null).
  static engine::Scene* scene(int startId);
  /// The lobby layer alone (never null).
  static MainScene* create();
  bool init() override;

  /// Opens screen `id` forward: the current screen slides out to the left while the new one
  /// slides in from the right, in GameConfig::g_fLayerSlideTime seconds. Returns the new screen,
  /// or null for id 119 (which runs the WeChat login command), an id without a screen, or while
  /// a slide runs. The loading screen starts the login when its slide ends.
  engine::Layer* enterLayer(int id);
  /// Opens screen `id` backward (mirrored slide). Only the entry screen (100) so far; other
  /// ids and calls during a slide return null. Going back to the entry screen clears loginError
  /// and leaves the lobby connection as it is.
  engine::Layer* backLayer(int id);
  /// Records `layer` as the current screen without adding or removing anything.
  void setCurrentLayer(engine::Layer* layer);
  [[nodiscard]] engine::Layer* getCurrentLayer() const { return m_pCurrentLayer; }
  /// The bottom toolbar of the current screen (its child tagged 105), or null.
  [[nodiscard]] LobbyToolbar* findBottomToolbar() const;

  /// Starts a login with the scene's username and password: clears the message, begins the
  /// analytics event "login" with the account name (never the credential) and connects to the
  /// lobby server.
  void doLogin();

  void setUsername(const std::string& username) { m_sUsername = username; }
  void setPassword(const std::string& password) { m_sPassword = password; }
  [[nodiscard]] const std::string& getUsername() const { return m_sUsername; }
  [[nodiscard]] const std::string& getPassword() const { return m_sPassword; }
  /// The text the entry screen shows in a message box when it is shown (empty: none).
  void setMessage(const std::string& message) { m_sMessage = message; }
  [[nodiscard]] const std::string& getMessage() const { return m_sMessage; }
  void setLoginForm(int form) { m_iLoginForm = form; }
  [[nodiscard]] int getLoginForm() const { return m_iLoginForm; }
  [[nodiscard]] bool getLoginError() const { return m_bLoginError; }
  [[nodiscard]] int getStartLayer() const { return m_iStartLayer; }
  [[nodiscard]] int getCurrentLayerId() const { return m_iCurrentLayerId; }
  [[nodiscard]] bool isSliding() const { return m_bSliding; }

 protected:
  MainScene() = default;

 private:
  /// The screen of `id` from the screen registry, opened from the current screen, not yet
  /// added; null (with a log line) for ids without a factory.
  engine::Layer* createLayer(int id);
  /// Slides `next` in from `direction` x visible width (+1 right, -1 left) and the current
  /// screen out the other way; logs `logFormat` with the id and reports the analytics.
  engine::Layer* slideTo(engine::Layer* next, int id, float direction, const char* logFormat);
  void onSlideEnd(engine::Layer* layer);

  bool m_bLoginError = false;
  int m_iStartLayer = 0;                      // screen id the scene starts with
  int m_iCurrentLayerId = 0;                  // id of the last screen opened by a slide
  engine::Layer* m_pCurrentLayer = nullptr;   // a child of this scene, or null
  bool m_bSliding = false;
  std::string m_sUsername;
  std::string m_sPassword;                    // credential: never logged nor reported
  std::string m_sMessage;
  int m_iLoginForm = kLoginFormGuest;
};
