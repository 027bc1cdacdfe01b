// Registration of the lobby screens. Until a screen is built, its id opens a placeholder of the
// same class name, tag and z order; a built screen takes its row's place here.
#include "lobby/LobbyRegistration.h"

#include <vector>

#include "core/MainScene.h"
#include "core/ScreenRegistry.h"
#include "lobby/AccountScreensRegistration.h"
#include "lobby/PlaceholderLayer.h"

namespace {

using EAction = PlaceholderLayer::EAction;
using SSpec = PlaceholderLayer::SSpec;

std::vector<SSpec> placeholders() {
  const PlaceholderLayer::SButton backToHall{"back", EAction::kBackTo, MainScene::kScreenHall};
  const PlaceholderLayer::SButton backToEntry{"back", EAction::kBackTo, MainScene::kScreenStart};
  const PlaceholderLayer::SButton backToCaller{"back", EAction::kBackToCaller};
  const PlaceholderLayer::SButton login{"ok", EAction::kLogin};
  return {
      {"LoginQQLayer", MainScene::kScreenLoginQQ, MainScene::kScreenLoginQQ, {backToEntry}},
      {"HallLayer",
       MainScene::kScreenHall,
       MainScene::kScreenHall,
       {{"classic", EAction::kOpen, MainScene::kScreenClassicRooms},
        {"laizi", EAction::kOpen, MainScene::kScreenLaiziRooms},
        {"activities", EAction::kOpen, MainScene::kScreenActivities},
        {"logout", EAction::kLogout}}},
      {"GameJingdianLayer",
       MainScene::kScreenClassicRooms,
       MainScene::kScreenClassicRooms,
       {backToHall}},
      {"GameLaiziLayer", MainScene::kScreenLaiziRooms, MainScene::kScreenLaiziRooms, {backToHall}},
      {"MatchJingdianLayer",
       MainScene::kScreenClassicMatches,
       MainScene::kScreenClassicMatches,
       {backToHall}},
      {"MatchLaiziLayer",
       MainScene::kScreenLaiziMatches,
       MainScene::kScreenLaiziMatches,
       {backToHall}},
      {"HelpLayer", MainScene::kScreenHelp, MainScene::kScreenHelp, {backToCaller}},
      {"LoginUserPasswdLayer",
       MainScene::kScreenAccountForm,
       MainScene::kScreenAccountForm,
       {login, backToEntry},
       MainScene::kLoginFormAccount},
      {"LoginMobileLayer",
       MainScene::kScreenPhoneForm,
       MainScene::kScreenPhoneForm,
       {login, backToEntry},
       MainScene::kLoginFormPhone},
  };
}

}  // namespace

void registerLobby(ScreenRegistry& registry) {
  for (const SSpec& spec : placeholders()) {
    registry.registerScreen(spec.screenId, [spec](int callerId) -> engine::Layer* {
      return PlaceholderLayer::create(spec, callerId);
    });
  }
  registerAccountScreens(registry);
}
