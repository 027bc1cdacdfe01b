// What the account form (screen 122) and the phone form (screen 128) share: the logo, the panel
// with its two captions and two edit boxes (the second one masked), the back and OK buttons, the
// checks of what was typed (byte lengths of the UTF-8 text), the remembered input, and the
// hand-over to the loading screen that starts the login. The typed password goes only to the
// protected store and is never logged. Engine thread only.
#pragma once

#include <string>

#include "engine/extension/EditBox.h"
#include "engine/scene/Layer.h"

class MainScene;

namespace engine {
class Menu;
}

class LoginFormLayer : public engine::Layer, public engine::extension::EditBoxDelegate {
 public:
  /// Children by tag.
  static constexpr int kFirstBoxTag = 201;
  static constexpr int kPasswordBoxTag = 202;
  static constexpr int kMenuTag = 203;
  static constexpr int kOkTag = 204;
  /// Node names of the boxes and the OK button, for hosts' scripts.
  static constexpr const char* kFirstBoxName = "account";
  static constexpr const char* kPasswordBoxName = "password";
  static constexpr const char* kOkName = "ok";
  /// Longest input a box takes, in characters.
  static constexpr int kMaxInputLength = 255;
  /// The password checks both forms make (bytes).
  static constexpr std::size_t kMinPasswordBytes = 3;
  static constexpr std::size_t kMaxPasswordBytes = 20;
  /// The tip a form shows when it opens after a refused login.
  static constexpr const char* kLoginRefusedTip = "对不起，用户名或密码错误";

  /// Builds the form the first time it enters the stage.
  void onEnter() override;

  /// Adds a message box with `text` and no callback to the form.
  void showTip(const std::string& text);

  /// The taps, callable by tests and scripts as a tap calls them. OK counts only when it comes
  /// from an image item.
  void onOk(engine::Ref* sender);
  void onBack(engine::Ref* sender);

  // The return key does nothing.
  void editBoxReturn(engine::extension::EditBox* box) override { (void)box; }

  /// The first tip the texts earn, or null when they pass (checked in the form's order).
  [[nodiscard]] virtual const char* checkInput(const std::string& first,
                                               const std::string& password) const = 0;
  /// The password's checks, shared by both forms.
  [[nodiscard]] static const char* checkPassword(const std::string& password);

 protected:
  /// How the two forms differ.
  struct SFormLook {
    const char* firstCaption;      ///< frame of the first box's caption
    float passwordCaptionOffsetX;  ///< from the centre
    float okOffsetX;               ///< from the centre
    int loginForm;                 ///< MainScene::kLoginForm...
  };

  LoginFormLayer() = default;
  bool initForm(int tag, const SFormLook& look);
  /// The account name the login uses for the typed first text.
  [[nodiscard]] virtual std::string loginName(const std::string& first) const { return first; }
  /// Adds the form's further buttons to `menu` (the account form's phone login).
  virtual void addButtons(engine::Menu& menu) { (void)menu; }
  /// The lobby scene holding the form, or null.
  [[nodiscard]] MainScene* lobbyScene() const;

 private:
  engine::extension::EditBox* addBox(int tag, const char* name, float offsetY, bool masked,
                                     const std::string& text);

  SFormLook m_oLook{};
  bool m_bBuilt = false;
};
