// The version verdict.
#include "devserver/lobby/VersionCheck.h"

#include "devserver/ServerLog.h"
#include "devserver/lobby/LobbyServices.h"
#include "devserver/lobby/LobbySession.h"
#include "devserver/lobby/LobbySettings.h"

#include "MasterMessage.pb.h"

namespace devserver {

void handleVersionValid(LobbySession& session, const protocol::MMessageWrapper& envelope,
                        LobbyServices& services) {
  const int version = envelope.versionvalid().version();
  // Only an exact match passes: if the accepted version is 5, both 4 and 6 are refused.
  const bool accepted = version == services.settings.acceptedVersion;
  // The verdict is stored before the answer goes out, and a refusal is stored too, so a later
  // check replaces an earlier acceptance.
  session.setVersionAccepted(accepted);
  // A refusal is logged and answered with VERSIONERROR; the handler does not close the session.
  if (!accepted) {
    services.log.write(session.label() + ": version " + std::to_string(version) +
                       " refused (this server accepts " +
                       std::to_string(services.settings.acceptedVersion) + ")");
  }
  protocol::MMessageWrapper answer;
  answer.set_messagetype(protocol::MMessageWrapper::MVersionValidResult);
  answer.mutable_versionvalidresult()->set_versionresulttype(
      accepted ? protocol::MVersionValidResult::VERSIONCORRECT
               : protocol::MVersionValidResult::VERSIONERROR);
  session.sendLobby(answer);
}

}  // namespace devserver
