// Host events for a directly linked host: analytics, then the same effects as the natives.
#include "core/Callback.h"

#include <string>

#include "core/AccountMask.h"
#include "core/DataManager.h"
#include "core/GameConfig.h"
#include "core/HostDeliveryGate.h"
#include "core/NativeCalls.h"
#include "core/NetworkManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "platform/analytics/MtaServiceCC.h"

namespace {

using Tencent::MtaServiceCC;

// Gives a single property: host "lobby" and port 80 become "lobby:80".
MtaServiceCC::Properties address(const std::string& host, int port) {
  return {{"address", host + ":" + std::to_string(port)}};
}

// Reads the configured lobby address at the moment of the call, so the end of "connectMaster"
// carries it on success and on failure alike, even when the host reports another address.
MtaServiceCC::Properties masterAddress() {
  return address(GameConfig::g_sMasterServerIp, GameConfig::g_iMasterServerPort);
}

}  // namespace

void Callback::callMasterConnected() {
  // The pass lives until the function returns. When it is refused, the whole event is dropped,
  // analytics and log line included.
  HostDeliveryGate::Pass pass;
  if (!pass) return;
  MtaServiceCC::trackCustomEndKVEvent("connectMaster", masterAddress());
  engine::log("Master Connect success ");
  NativeCalls::queueMessage(kMsgMasterConnected);
}

void Callback::callMasterConnectFailed(const std::string& host, int port) {
  HostDeliveryGate::Pass pass;
  if (!pass) return;
  engine::log("callMasterConnectFailed");
  MtaServiceCC::trackCustomKVEvent("masterConnectFailed", address(host, port));
  MtaServiceCC::trackCustomEndKVEvent("connectMaster", masterAddress());
  // The stored account lives in the settings stores, which only the engine thread reads. An
  // account name that is a credential is reported masked.
  engine::Director::getInstance()->performFunctionInEngineThread([] {
    const std::string username =
        AccountMask::mask(DataManager::getStoredUsername(), DataManager::getStoredPassword());
    MtaServiceCC::trackCustomEndKVEvent("login", {{"username", username}});
  });
  NativeCalls::callMasterConnectFailed();
}

void Callback::callMasterDisconnected() {
  HostDeliveryGate::Pass pass;
  if (!pass) return;
  engine::log("callMasterDisconnected");
  NativeCalls::callMasterDisconnected();
  // Comes after the native call, so the lobby's disconnect message is already queued when the
  // table connection is asked to close.
  NetworkManager::sharedNetworkManager()->quitRoom();
}

// No pass is taken at this level and nothing goes to analytics; the chunk is handed straight to
// the native's receive function.
void Callback::callMasterDataRecv(const void* bytes, unsigned length) {
  NativeCalls::callMasterRecv(bytes, length);
}

void Callback::callRoomConnected(const std::string& host, int port) {
  HostDeliveryGate::Pass pass;
  if (!pass) return;
  MtaServiceCC::trackCustomEndKVEvent("connectRoom", address(host, port));
  NativeCalls::queueMessage(kMsgRoomConnected);
}

void Callback::callRoomConnectFailed(const std::string& host, int port) {
  HostDeliveryGate::Pass pass;
  if (!pass) return;
  MtaServiceCC::trackCustomKVEvent("roomConnectFailed", address(host, port));
  // Success and failure both end "connectRoom" with the same address form, so the two outcomes can
  // be compared in analytics.
  MtaServiceCC::trackCustomEndKVEvent("connectRoom", address(host, port));
  NativeCalls::callRoomConnectFailed();
}

void Callback::callRoomDisconnected(bool flagged) {
  NativeCalls::callRoomDisconnected(flagged);
}

void Callback::callRoomDataRecv(const void* bytes, unsigned length) {
  NativeCalls::callRoomRecv(bytes, length);
}

void Callback::callAvatarChange(const void* bytes, int length) {
  // The check has to come before the cast: -1 converted to size_t would become the largest
  // possible size.
  if (length < 0) {
    engine::log("callAvatarChange refused a negative length %d", length);
    return;
  }
  NativeCalls::callAvatarChange(bytes, static_cast<std::size_t>(length));
}

void Callback::callRemoveChargeLoading() {
  HostDeliveryGate::Pass pass;
  // The pass is still held while the message is queued, as it is destroyed at the end of the
  // function.
  if (pass) NativeCalls::queueMessage(kMsgRemoveChargeLoading);
}

void Callback::callWeixinLoginSuccess(const std::string& credential, const std::string& action) {
  NativeCalls::callLoginThirdOk("weixin", credential, action);
}

void Callback::callWeixinLoginRetrun() {
  HostDeliveryGate::Pass pass;
  if (pass) NativeCalls::queueMessage(kMsgWeixinLoginReturn);
}

void Callback::callWeixinShareSuccess(const std::string&) {
  NativeCalls::callShareResult("weixin", "success");
}

// A failed share queues no message, so the screens hear nothing of it.
void Callback::callWeixinShareFault(const std::string&) {}

void Callback::callWeixinPaySuccess(const std::string& orderNo) {
  HostDeliveryGate::Pass pass;
  if (pass) NativeCalls::queueMessage(kMsgWeixinPaySuccess, orderNo);
}
