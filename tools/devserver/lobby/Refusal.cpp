// The failure answers by kind.
#include "devserver/lobby/Refusal.h"

#include "devserver/ServerLog.h"
#include "devserver/lobby/LobbyServices.h"
#include "devserver/lobby/LobbySession.h"

namespace devserver {

namespace {

using W = protocol::MMessageWrapper;

// The notice-create status that says nothing was posted (0 says it was).
constexpr int kNoticeRefused = 1;

std::string kindName(W::MMessageType kind) {
  const std::string& name = protocol::MMessageWrapper_MMessageType_Name(kind);
  // Protobuf returns an empty name for a number its enum does not define; the log line still shows
  // that number beside this text.
  return name.empty() ? "an unknown kind" : name;
}

// Fills `answer` with the failure answer to `kind`; false when the kind has none.
bool buildFailureAnswer(W::MMessageType kind, const LobbySession& session, W& answer) {
  switch (kind) {
    case W::MLogin:
      answer.set_messagetype(W::MLoginResult);
      answer.mutable_loginresult()->set_loginresulttype(protocol::MLoginResult::LOGININCORRECT);
      return true;
    case W::MProfileChange:
      answer.set_messagetype(W::MProfileChangeResult);
      // This is the session's own id, not one taken from the request, so it is 0 when the client
      // is not logged in.
      answer.mutable_profilechangeresult()->set_userid(session.userId());
      answer.mutable_profilechangeresult()->set_success(false);
      return true;
    case W::MChargeOrder:
      answer.set_messagetype(W::MChargeOrderResult);
      answer.mutable_chargeorderresult()->set_success(false);
      return true;
    case W::MNoticeCreateRequest:
      answer.set_messagetype(W::MNoticeCreateResponse);
      answer.mutable_noticecreateresponse()->set_id(0);
      answer.mutable_noticecreateresponse()->set_status(kNoticeRefused);
      return true;
    // `answer` is still untouched here, and the false result keeps refuseRequest from sending an
    // empty envelope.
    default:
      return false;
  }
}

}  // namespace

void refuseRequest(LobbySession& session, W::MMessageType kind, LobbyServices& services,
                   const std::string& reason) {
  // Logged before the answer is looked up, so kinds without a failure answer leave a trace too.
  services.log.write(session.label() + ": refused " + kindName(kind) + " (kind " +
                     std::to_string(static_cast<int>(kind)) + "): " + reason);
  W answer;
  if (buildFailureAnswer(kind, session, answer)) session.sendLobby(answer);
}

void refuseRequest(LobbySession& session, const W& envelope, LobbyServices& services,
                   const std::string& reason) {
  refuseRequest(session, envelope.messagetype(), services, reason);
}

bool checkSender(LobbySession& session, const W& envelope, LobbyServices& services,
                 int64_t claimedUserId) {
  // Must come before the comparison: a request naming user 0 would otherwise match a session that
  // is not logged in. For handleProduct, which passes the session's own id, this is the only test
  // that can fail.
  if (session.userId() == 0) {
    refuseRequest(session, envelope, services, "not logged in");
    return false;
  }
  if (claimedUserId != session.userId()) {
    refuseRequest(session, envelope, services,
                  "it names user " + std::to_string(claimedUserId) + ", not the logged-in user " +
                      std::to_string(session.userId()));
    // The refusal has already been logged and, where the kind has one, answered, so a caller only
    // has to return.
    return false;
  }
  return true;
}

}  // namespace devserver
