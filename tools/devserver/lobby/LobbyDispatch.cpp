// The dispatch table, and the payload check every kind shares.
#include "devserver/lobby/LobbyDispatch.h"

#include "devserver/lobby/AccountChange.h"
#include "devserver/lobby/Activities.h"
#include "devserver/lobby/Charging.h"
#include "devserver/lobby/DailyGift.h"
#include "devserver/lobby/HallMessages.h"
#include "devserver/lobby/InboxRequests.h"
#include "devserver/lobby/Login.h"
#include "devserver/lobby/ProductSettingsRequest.h"
#include "devserver/lobby/RecordRequests.h"
#include "devserver/lobby/Refusal.h"
#include "devserver/lobby/RoomListRequest.h"
#include "devserver/lobby/UserPropsRequest.h"
#include "devserver/lobby/VersionCheck.h"

#include "MasterMessage.pb.h"

namespace devserver {

namespace {

// Every kind's payload field is numbered kind + 1.
bool hasPayload(const protocol::MMessageWrapper& envelope) {
  // The payload is found by number through reflection, so a new kind needs no code here as long as
  // its field keeps the numbering: kind 7 looks for field 8. A kind with no such field yields
  // null, which counts as no payload.
  const auto* field = envelope.GetDescriptor()->FindFieldByNumber(envelope.messagetype() + 1);
  return field != nullptr && envelope.GetReflection()->HasField(envelope, field);
}

// Paid broadcasts (coins-for-sale notices) are not offered by this server.
void refuseBroadcast(LobbySession& session, const protocol::MMessageWrapper& envelope,
                     LobbyServices& services) {
  // Having a handler of its own gives this kind a precise reason in the refusal instead of the
  // general "not served yet".
  refuseRequest(session, envelope, services, "paid broadcasts are not served");
}

// The one place where a kind is tied to its handler: a new request needs a case here, or it is
// refused as not served. Kinds the server itself sends, such as MChargeResult, fall to the default
// too if a client sends them.
LobbyHandler handlerOrNull(protocol::MMessageWrapper::MMessageType kind) {
  using W = protocol::MMessageWrapper;
  switch (kind) {
    case W::MVersionValid:
      return &handleVersionValid;
    case W::MLogin:
      return &handleLogin;
    case W::MProduct:
      return &handleProduct;
    case W::MRoomList:
      return &handleRoomList;
    case W::MUserPropsReq:
      return &handleUserPropsReq;
    case W::MMessageRequest:
      return &handleMessageRequest;
    case W::MGainGiftReq:
      return &handleGainGift;
    case W::MNoticeCreateRequest:
      return &refuseBroadcast;
    // The account, record, ranking, charge, activity and inbox requests.
    case W::MProfileChange:
      return &handleProfileChange;
    case W::MUpdateAvatar:
      return &handleUpdateAvatar;
    case W::MSmsMessageReq:
      return &handleSmsRequest;
    case W::MHistory:
      return &handleHistory;
    case W::MScoreRank:
      return &handleScoreRank;
    case W::MChargeOrder:
      return &handleChargeOrder;
    case W::MCharge:
      return &handleCharge;
    case W::MActiveListReq:
      return &handleActiveList;
    case W::MActiveGetReq:
      return &handleActiveGet;
    case W::MMessageUpdateRequest:
      return &handleMessageUpdate;
    default:
      return nullptr;
  }
}

}  // namespace

// Does not check for a login, because some kinds, such as MLogin, come before one. Handlers that
// need an account have to test the session themselves, as handleGainGift and handleCharge do.
void dispatchLobbyEnvelope(LobbySession& session, const protocol::MMessageWrapper& envelope,
                           LobbyServices& services) {
  // The handler is looked up before the payload is checked, so an unserved kind is reported as
  // such even when its payload is also absent.
  const LobbyHandler handler = handlerOrNull(envelope.messagetype());
  if (handler == nullptr) {
    refuseRequest(session, envelope, services, "not served yet");
    return;
  }
  // Handlers read their payload without testing for it; protobuf would hand them default values,
  // such as user id 0 or an empty order number, instead of an error. This check is what lets them
  // rely on the field.
  if (!hasPayload(envelope)) {
    refuseRequest(session, envelope, services, "the envelope carries no payload of its kind");
    return;
  }
  handler(session, envelope, services);
}

}  // namespace devserver
