// The natives' effects: gate, then queue, receive, confirm a payment or run a command.
#include "core/NativeCalls.h"

#include <limits>
#include <utility>

#include "MasterMessage.pb.h"
#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/FunctionFactory.h"
#include "core/GameEvent.h"
#include "core/HostDeliveryGate.h"
#include "core/NetworkManager.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kPlatformWeixin = "weixin";

// Queues `type` with `body` when the gate admits the delivery.
void deliver(EGameMessageType type, std::string body = std::string()) {
  // The pass is a named local, so it lasts until the function returns and spans the queueing as
  // well. A refused delivery is dropped without a log line.
  HostDeliveryGate::Pass pass;
  if (pass) NativeCalls::queueMessage(type, std::move(body));
}

// NetworkManager has a private enum of the same name that can't be reached from here, so this one
// picks the stream for the two helpers below.
enum class EConnection { kMaster, kRoom };

// A lost or failed connection: its pending bytes go, so the next stream starts clean, then the
// report is queued.
void deliverLoss(EConnection connection, EGameMessageType type, std::string body = std::string()) {
  HostDeliveryGate::Pass pass;
  if (!pass) return;
  NetworkManager* net = NetworkManager::sharedNetworkManager();
  // Clearing comes before queueing: once the report is in the queue, the engine thread may react
  // with a new connect, and a later clear could wipe the first bytes of the new stream. The drop
  // also ends the discarding state that a framing error leaves behind.
  if (connection == EConnection::kRoom) {
    net->dropRoomPending();
  } else {
    net->dropMasterPending();
  }
  NativeCalls::queueMessage(type, std::move(body));
}

void deliverChunk(EConnection connection, const void* bytes, std::size_t length) {
  HostDeliveryGate::Pass pass;
  if (!pass) return;
  const bool room = connection == EConnection::kRoom;
  // The receive calls take an unsigned length, so a larger size would be cut by the cast: with a
  // 32-bit unsigned, 4294967297 bytes would arrive as a chunk of 1.
  if (length > std::numeric_limits<unsigned>::max()) {
    engine::log("call%sRecv refused a chunk of %zu bytes", room ? "Room" : "Master", length);
    return;
  }
  NetworkManager* net = NetworkManager::sharedNetworkManager();
  if (room) {
    // Parsing happens inside this call, on the calling thread and with the pass still held;
    // completed frames are queued by the manager, not here.
    net->recvRoom(bytes, static_cast<unsigned>(length));
  } else {
    net->recvMaster(bytes, static_cast<unsigned>(length));
  }
}

}  // namespace

// Takes no pass itself. The helpers above and callPayOk already hold one when they call it.
void NativeCalls::queueMessage(EGameMessageType type, std::string body) {
  EventManager::sharedEventManager()->in(new GameEvent(new GameMessage(type, std::move(body))));
}

void NativeCalls::callMasterConnected() {
  deliver(kMsgMasterConnected);
}

void NativeCalls::callMasterDisconnected() {
  deliverLoss(EConnection::kMaster, kMsgMasterDisconnected);
}

void NativeCalls::callMasterConnectFailed() {
  deliverLoss(EConnection::kMaster, kMsgMasterConnectFailed);
}

void NativeCalls::callRoomConnected() {
  deliver(kMsgRoomConnected);
}

void NativeCalls::callRoomDisconnected(bool flagged) {
  deliverLoss(EConnection::kRoom, kMsgRoomDisconnected, flagged ? "true" : "");
}

void NativeCalls::callRoomConnectFailed() {
  deliverLoss(EConnection::kRoom, kMsgRoomConnectFailed);
}

void NativeCalls::callMasterRecv(const void* bytes, std::size_t length) {
  deliverChunk(EConnection::kMaster, bytes, length);
}

void NativeCalls::callRoomRecv(const void* bytes, std::size_t length) {
  deliverChunk(EConnection::kRoom, bytes, length);
}

void NativeCalls::callLoginOk() {}

void NativeCalls::callLoginThirdOk(const std::string& platform, const std::string& credential,
                                   const std::string& action) {
  if (platform != kPlatformWeixin) return;
  deliver(action == "login" ? kMsgWeixinLogin : kMsgWeixinBind, credential);
}

void NativeCalls::callLoginThirdFail(const std::string&, const std::string& message) {
  deliver(kMsgLoginThirdFail, message);
}

void NativeCalls::callShareResult(const std::string& platform, const std::string& result) {
  if (platform == kPlatformWeixin && result == "success") deliver(kMsgWeixinShareSuccess);
}

void NativeCalls::callPayOk(const std::string& platform, const std::string& orderNo,
                            const std::string& receipt) {
  // One pass covers the whole sequence, so a closed gate stops the confirmation and both events
  // together.
  HostDeliveryGate::Pass pass;
  if (!pass) return;
  auto* envelope = new protocol::MMessageWrapper();
  envelope->set_messagetype(protocol::MMessageWrapper_MMessageType_MCharge);
  // The envelope owns this charge, so the pointer is good only until sendMaster takes the
  // envelope.
  protocol::MCharge* charge = envelope->mutable_charge();
  charge->set_orderno(orderNo);
  charge->set_quantity(1);
  // An empty receipt leaves the field unset, so the frame carries none.
  if (!receipt.empty()) charge->set_receipt(receipt);
  // Ownership passes here and the envelope is deleted on every path, even with no host installed;
  // neither envelope nor charge may be used afterwards.
  NetworkManager::sharedNetworkManager()->sendMaster(envelope);
  Callback::callRemoveChargeLoading();
  if (platform == kPlatformWeixin) queueMessage(kMsgWeixinPaySuccess, orderNo);
}

void NativeCalls::callPayCancel() {
  deliver(kMsgRemoveChargeLoading);
}

void NativeCalls::callRemoveChargeLoading() {
  Callback::callRemoveChargeLoading();
}

void NativeCalls::callStatusChange() {
  deliver(kMsgStatusChange);
}

void NativeCalls::callAvatarChange(const void* bytes, std::size_t length) {
  // The limit is inclusive: 2097152 bytes pass, 2097153 are refused. Testing size first means an
  // oversized picture is never read, whatever its pointer.
  if (length > kMaxAvatarBytes) {
    engine::log("callAvatarChange refused a picture of %zu bytes (at most %zu)", length,
                kMaxAvatarBytes);
    deliver(kMsgAvatarChange);  // told as a picture that does not decode: the screen falls back
    return;
  }
  // A null pointer with length 0 goes on as an empty picture. With a length it can't be copied,
  // and unlike the oversized case nothing is queued.
  if (bytes == nullptr && length > 0) {
    engine::log("callAvatarChange refused a null picture of %zu bytes", length);
    return;
  }
  // Building from pointer and length keeps embedded zero bytes, where a plain C string would stop
  // at the first.
  deliver(kMsgAvatarChange,
          length == 0 ? std::string() : std::string(static_cast<const char*>(bytes), length));
}

void NativeCalls::callAvatarSelected(const std::string& path) {
  deliver(kMsgAvatarSelected, path);
}

std::string NativeCalls::callNative(const std::string& name, const std::string& args) {
  // Held until the command has returned its answer, not just while it is looked up.
  HostDeliveryGate::Pass pass;
  if (!pass) return std::string();
  return fn::FunctionFactory::getInstance()->invoke(name, args);
}
