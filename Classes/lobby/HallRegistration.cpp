/*
 * Fills the given registry with factories, so registering builds no screen: each lambda creates
 * its layer only when the registry calls it. The broadcast's answer is routed differently, to a
 * function that looks for a toolbar on the layer it is given. The last step concerns the layout
 * runtime's class registry instead of the one passed in.
 */
#include "lobby/HallRegistration.h"

#include "MasterMessage.pb.h"
#include "core/MainScene.h"
#include "core/ScreenRegistry.h"
#include "engine/scene/Layer.h"
#include "lobby/BaseRoomLayer.h"
#include "lobby/ConfigLayer.h"
#include "lobby/HallLayer.h"
#include "lobby/HelpLayer.h"
#include "lobby/LoginMobileLayer.h"
#include "lobby/LoginQQLayer.h"
#include "lobby/LoginUserPasswdLayer.h"
#include "lobby/ToolbarBottomLayer.h"
#include "lobby/ZoneController.h"
#include "zvk/ZVKComponent.h"

namespace {

// The broadcast's verdict belongs to the bottom toolbar of the hall or a room list.
bool takeNoticeCreated(engine::Layer* current, const protocol::MMessageWrapper& envelope) {
  // The result tells whether the answer was taken. It is false when the current layer is null, is
  // not a BaseHallLayer or has no bottom toolbar; the cast turns the first two cases into a null
  // screen.
  auto* screen = dynamic_cast<BaseHallLayer*>(current);
  ToolbarBottomLayer* toolbar = screen != nullptr ? screen->getBottomToolbar() : nullptr;
  if (toolbar == nullptr) return false;
  toolbar->onNoticeCreated(envelope.noticecreateresponse());
  return true;
}

}  // namespace

void registerHallScreens(ScreenRegistry& registry) {
  registry.registerScreen(MainScene::kScreenHall, [](int) { return HallLayer::create(); });
  registry.registerScreen(MainScene::kScreenClassicRooms,
                          [](int) { return GameJingdianLayer::create(); });
  registry.registerScreen(MainScene::kScreenLaiziRooms,
                          [](int) { return GameLaiziLayer::create(); });
  registry.registerScreen(MainScene::kScreenClassicMatches,
                          [](int) { return MatchJingdianLayer::create(); });
  registry.registerScreen(MainScene::kScreenLaiziMatches,
                          [](int) { return MatchLaiziLayer::create(); });
  registry.registerScreen(MainScene::kScreenLoginQQ, [](int) { return LoginQQLayer::create(); });
  registry.registerScreen(MainScene::kScreenAccountForm,
                          [](int) { return LoginUserPasswdLayer::create(); });
  registry.registerScreen(MainScene::kScreenPhoneForm,
                          [](int) { return LoginMobileLayer::create(); });
  // Help is the one screen here that uses the caller's id: it keeps the id so that its back button
  // can return there.
  registry.registerScreen(MainScene::kScreenHelp, [](int callerId) {
    return HelpLayer::create(callerId, HelpLayer::kPageRules);
  });
  // The request is not read, and the popup comes back without a parent; z order and tag are left
  // to whoever adds it.
  registry.registerPopup(ScreenRegistry::kPopupSettings,
                         [](const SPopupRequest&) { return ConfigLayer::create(); });
  registry.registerMasterAnswer(protocol::MMessageWrapper_MMessageType_MNoticeCreateResponse,
                                takeNoticeCreated);
  // The lookup goes by class name, so a later call finds the entry made by the first and does not
  // register the class twice.
  if (ZVKComponent::findClassInfoOrNull(ZoneController::ms_classinfo.getClassName()) == nullptr)
    Register(&ZoneController::ms_classinfo);
}
