// The login as the lobby scene runs it: connect, version check, login, the stored account, the
// product settings, the rooms and the player's properties, and every way it fails or drops.
// Account names that are credentials reach the log and analytics masked (AccountMask).
#include <string>

#include "MasterMessage.pb.h"
#include "core/AccountMask.h"
#include "core/DataManager.h"
#include "core/FunctionFactory.h"
#include "core/GameConfig.h"
#include "core/LoadingLayer.h"
#include "core/MainScene.h"
#include "core/MessageLayer.h"
#include "core/NetworkManager.h"
#include "core/RandomAdFunction.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"
#include "platform/analytics/MtaServiceCC.h"

namespace {

using Tencent::MtaServiceCC;

constexpr const char* kVersionRefused = "对不起，游戏版本过低，请升级！";
constexpr const char* kConnectionLost =
    "对不起，与游戏服务器的连接已经断开，请检查您的网络后重新登录！";
constexpr const char* kAdCommand = "ad";
// Every kind of login is stored as this login type.
constexpr int kStoredLoginType = 1;

void send(protocol::MMessageWrapper* envelope) {
  NetworkManager::sharedNetworkManager()->sendMaster(envelope);
}

protocol::MMessageWrapper* envelopeOf(protocol::MMessageWrapper_MMessageType type) {
  auto* envelope = new protocol::MMessageWrapper();
  envelope->set_messagetype(type);
  return envelope;
}

}  // namespace

void MainScene::doLogin() {
  m_sMessage.clear();
  m_bLoggingIn = true;
  MtaServiceCC::trackCustomBeginKVEvent("login", {{"username", maskedUsername()}});
  NetworkManager::sharedNetworkManager()->connectMaster();
}

void MainScene::showProgress(int percent) {
  if (auto* loading = dynamic_cast<LoadingLayer*>(getCurrentLayer()))
    loading->switchProgress(percent);
}

void MainScene::onConnected() {
  showProgress(kProgressConnected);
  protocol::MMessageWrapper* envelope =
      envelopeOf(protocol::MMessageWrapper_MMessageType_MVersionValid);
  envelope->mutable_versionvalid()->set_version(GameConfig::g_iGameVersion);
  send(envelope);
}

void MainScene::onVersionCorrect() {
  showProgress(kProgressConnected);
  engine::log("Login user %s", maskedUsername().c_str());
  protocol::MMessageWrapper* envelope = envelopeOf(protocol::MMessageWrapper_MMessageType_MLogin);
  envelope->mutable_login()->set_username(m_sUsername);
  envelope->mutable_login()->set_password(m_sPassword);
  send(envelope);
}

void MainScene::onVersionError() {
  m_sMessage = kVersionRefused;
  m_bLoggingIn = false;
  returnTo(kScreenStart);
}

void MainScene::onLoginOk(const protocol::MLoginResult& result) {
  const protocol::MLoginResult_MUserInfo& info = result.userinfo();
  const std::string& nickname = info.nickname();
  // A nickname A##B brings the account: A is both its name and its credential, B is shown.
  std::string username = m_sUsername;
  std::string password = m_sPassword;
  std::string shown = nickname;
  const std::size_t marker = nickname.find(AccountMask::kNicknameMarker);
  if (marker != std::string::npos) {
    username = nickname.substr(0, marker);
    password = username;
    shown = nickname.substr(marker + std::char_traits<char>::length(AccountMask::kNicknameMarker));
  }
  // Without an account of its own the login takes the whole nickname as name and credential,
  // as the server expects of such accounts.
  if (username.empty()) {
    username = nickname;
    password = username;
  }

  m_bLoginError = false;
  engine::log("onLoginOk %s", AccountMask::maskNickname(nickname, password).c_str());
  DataManager* data = DataManager::sharedDataManager();
  data->onPlayerinfo(info);
  m_sUsername = username;
  m_sPassword = password;
  SPlayerinfo* player = data->getPlayerinfo();
  player->serviceType = 0;
  player->serviceExpireDate = 0;
  player->nickname = shown;
  player->username = m_sUsername;

  DataManager::setStoredAccount(m_sUsername, m_sPassword);
  DataManager::setStoredLoginType(kStoredLoginType);
  engine::UserDefault::getInstance()->flush();

  showProgress(kProgressLoggedIn);
  protocol::MMessageWrapper* product = envelopeOf(protocol::MMessageWrapper_MMessageType_MProduct);
  product->mutable_product()->set_product(true);
  send(product);
  protocol::MMessageWrapper* rooms = envelopeOf(protocol::MMessageWrapper_MMessageType_MRoomList);
  rooms->mutable_roomlist()->set_userid(player->userid);
  send(rooms);
  protocol::MMessageWrapper* props =
      envelopeOf(protocol::MMessageWrapper_MMessageType_MUserPropsReq);
  props->mutable_userpropsreq()->set_userid(player->userid);
  send(props);

  MtaServiceCC::trackCustomEndKVEvent("login", {{"username", maskedUsername()}});
}

void MainScene::onLoginError() {
  m_bLoginError = true;
  m_bLoggingIn = false;
  const int form = m_iLoginForm == kLoginFormAccount ? kScreenAccountForm
                   : m_iLoginForm == kLoginFormPhone ? kScreenPhoneForm
                                                     : kScreenStart;
  returnTo(form);
  const std::string& stored = DataManager::sharedDataManager()->getPlayerinfo()->username;
  MtaServiceCC::trackCustomKVEvent(
      "onLoginError", {{"username", AccountMask::mask(stored, DataManager::getStoredPassword())}});
}

void MainScene::onProduct(const protocol::MProductResult& result) {
  DataManager::sharedDataManager()->onProductinfo(result);
  showProgress(kProgressProduct);
  // The first list of ad services wins: later product answers change the settings only.
  const std::string& services = result.withdrawtitle();
  fn::FunctionFactory* commands = fn::FunctionFactory::getInstance();
  if (!services.empty() && !commands->containsFunction(kAdCommand)) {
    commands->addFunction(kAdCommand, new RandomAdFunction(services));
  }
}

void MainScene::onRoomOk(const protocol::MRoomListResult& result) {
  DataManager::sharedDataManager()->onRoominfo(result);
  // A room list outside the login (a lookup that found no room asked for one) only updates
  // the rooms; it must not pull the player away from the screen in use.
  if (m_bLoggingIn && enterLayer(kScreenHall) != nullptr) m_bLoggingIn = false;
}

void MainScene::onDisconnected() {
  // A broken stream reports its loss itself and the host may report it again: one box, one
  // return.
  if (getChildByTag(kDisconnectBoxTag) != nullptr) return;
  m_bLoggingIn = false;
  removeDialogs();
  MessageLayer* box = MessageLayer::create();
  box->setMessage(kConnectionLost, nullptr, nullptr, nullptr);
  addChild(box, kDisconnectBoxZOrder, kDisconnectBoxTag);
  returnTo(kScreenStart);
}

void MainScene::onConnectFailed() {
  m_bLoggingIn = false;
  returnTo(kScreenStart);
}
