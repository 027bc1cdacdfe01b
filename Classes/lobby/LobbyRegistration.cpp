// Registration of the lobby screens. Until a screen is built, its id opens a placeholder of the
// same class name, tag and z order; a built screen takes its row's place here.
#include "lobby/LobbyRegistration.h"

#include <vector>

#include "core/MainScene.h"
#include "core/ScreenRegistry.h"
#include "lobby/HallRegistration.h"
#include "lobby/PlaceholderLayer.h"

namespace {

using EAction = PlaceholderLayer::EAction;
using SSpec = PlaceholderLayer::SSpec;

// Tags of the screens that do not carry their own id.
constexpr int kTagActivitiesFamily = 111;  // activities, inbox, rankings
constexpr int kTagUserInfo = 115;          // the user-info frame's tabs

std::vector<SSpec> placeholders() {
  const PlaceholderLayer::SButton backToCaller{"back", EAction::kBackToCaller};
  return {
      {"ActivityListLayer", MainScene::kScreenActivities, kTagActivitiesFamily, {backToCaller}},
      {"UserInfoSettingLayer", MainScene::kScreenUserInfo, kTagUserInfo, {backToCaller}},
      {"MessageListLayer", MainScene::kScreenMessages, kTagActivitiesFamily, {backToCaller}},
      {"UserLoginSettingLayer", MainScene::kScreenLoginSettings, kTagUserInfo, {backToCaller}},
      {"RankListLayer", MainScene::kScreenRankings, kTagActivitiesFamily, {backToCaller}},
  };
}

}  // namespace

void registerLobby(ScreenRegistry& registry) {
  registerHallScreens(registry);
  for (const SSpec& spec : placeholders()) {
    registry.registerScreen(spec.screenId, [spec](int callerId) -> engine::Layer* {
      return PlaceholderLayer::create(spec, callerId);
    });
  }
}
