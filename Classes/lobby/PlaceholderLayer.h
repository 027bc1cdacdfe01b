// Stand-ins for the lobby screens that are not built yet. Each carries the class name, tag and
// z order of the screen it stands for, a title label, and named buttons (a host's script or a
// test taps them by name) that take the roads out of that screen the real one offers: back to
// its caller, on to the room lists, logout from the hall, and for the login forms two named edit
// boxes and an OK that starts the login as the real form does. A real screen replaces its
// placeholder in the registration, it is not kept beside it. Engine thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"

class MainScene;

class PlaceholderLayer : public engine::Layer {
 public:
  /// What a tap on a button does.
  enum class EAction {
    kBackTo,        ///< backLayer(screen)
    kBackToCaller,  ///< backLayer(the caller id the screen was opened with)
    kOpen,          ///< enterLayer(screen), made the current screen
    kLogout,        ///< the logout confirmation, with MainScene::doLogout as its yes
    kLogin,  ///< a login form's OK: remember the input, set the account, open the loading screen
  };

  struct SButton {
    const char* name;  ///< node name, the text shown too
    EAction action;
    int screen = 0;  ///< for kBackTo and kOpen
  };

  /// What a placeholder stands for.
  struct SSpec {
    const char* className;  ///< the screen class, e.g. "HallLayer"; also the node name
    int screenId = 0;       ///< the id it opens under
    int tag = 0;            ///< the real screen's tag (its id, or 111 / 115 for some)
    std::vector<SButton> buttons;
    int loginForm = 0;  ///< 1 account form, 2 phone form (with the edit boxes); 0 none
  };

  /// Node names of a login form's edit boxes and of its error tip (visible only when the lobby
  /// scene's loginError is set as the form enters).
  static constexpr const char* kAccountBoxName = "account";
  static constexpr const char* kPasswordBoxName = "password";
  static constexpr const char* kErrorTipName = "errorTip";
  /// Z order of every full lobby screen.
  static constexpr int kZOrder = 2;
  /// Texts of the logout confirmation (a guest account loses everything).
  static constexpr const char* kLogoutGuestText = "数据会全部清空,确定注销临时账号？";
  static constexpr const char* kLogoutText = "是否注销当前账号？";
  /// Prefix of a phone login's account name.
  static constexpr const char* kPhonePrefix = "手机";

  /// A placeholder of `spec` opened from the screen tagged `callerId`; never null.
  static PlaceholderLayer* create(const SSpec& spec, int callerId);
  bool initWithSpec(const SSpec& spec, int callerId);
  /// Builds the title, the buttons and, for a form, the edit boxes and the error tip.
  void onEnter() override;

  /// The class the placeholder stands for.
  [[nodiscard]] const std::string& getClassName() const { return m_sClassName; }
  [[nodiscard]] int getScreenId() const { return m_iScreenId; }
  [[nodiscard]] int getCallerId() const { return m_iCallerId; }
  /// Runs the action of the button named `name` as its tap does; false when there is none.
  bool press(const std::string& name);

 protected:
  PlaceholderLayer() = default;

 private:
  /// The lobby scene holding this screen, or null.
  [[nodiscard]] MainScene* scene() const;
  void run(const SButton& button);
  void confirmLogout(MainScene& scene);
  void startLogin(MainScene& scene);

  std::string m_sClassName;
  int m_iScreenId = 0;
  int m_iCallerId = 0;
  int m_iLoginForm = 0;
  std::vector<SButton> m_vButtons;
  bool m_bBuilt = false;  // onEnter has built the content
};
