// Refusing a lobby request: one log line, and the failure answer of its kind where the schema
// has one, so a waiting client learns of the refusal instead of hanging.
#pragma once

#include "MasterMessage.pb.h"

#include <cstdint>
#include <string>

namespace devserver {

class LobbySession;
struct LobbyServices;

/// Logs "<client>: refused <Kind> (kind <n>): <reason>" and sends the failure answer of that
/// kind: `MLoginResult` LOGININCORRECT for `MLogin`, `MProfileChangeResult` and
/// `MChargeOrderResult` with success false for `MProfileChange` and `MChargeOrder`,
/// `MNoticeCreateResponse` with status 1 (not posted) for `MNoticeCreateRequest`; other kinds
/// have none and get the log line only. `reason` must hold no credential.
void refuseRequest(LobbySession& session, protocol::MMessageWrapper::MMessageType kind,
                   LobbyServices& services, const std::string& reason);
/// The same for a received envelope.
void refuseRequest(LobbySession& session, const protocol::MMessageWrapper& envelope,
                   LobbyServices& services, const std::string& reason);

/// For requests that act for the logged-in account: true when the session is logged in as
/// `claimedUserId`; otherwise refuses the request (not logged in, or another user's id) and
/// returns false.
[[nodiscard]] bool checkSender(LobbySession& session, const protocol::MMessageWrapper& envelope,
                               LobbyServices& services, int64_t claimedUserId);

}  // namespace devserver
