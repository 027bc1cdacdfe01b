// The properties answer.
#include "devserver/lobby/UserPropsRequest.h"

#include "devserver/lobby/LobbyServices.h"
#include "devserver/lobby/LobbySession.h"
#include "devserver/lobby/Refusal.h"
#include "devserver/store/Store.h"

#include "MasterMessage.pb.h"

namespace devserver {

void handleUserPropsReq(LobbySession& session, const protocol::MMessageWrapper& envelope,
                        LobbyServices& services) {
  // When checkSender() returns false the handler sends no properties and never reaches the store.
  if (!checkSender(session, envelope, services, envelope.userpropsreq().userid())) return;
  // The lookup uses the id the session holds, not the one in the request, so the answer is built
  // from the session's own account.
  const std::optional<Account> account = services.store.findAccount(session.userId());
  if (!account) {
    refuseRequest(session, envelope, services, "the account cannot be read");
    return;
  }
  protocol::MMessageWrapper answer;
  answer.set_messagetype(protocol::MMessageWrapper::MUserPropsRep);
  // This is a reference into the answer, so filling it fills the message sent at the end.
  protocol::MUserPropsRep& rep = *answer.mutable_userpropsrep();
  rep.set_userid(account->userId);
  rep.set_usertype(account->userType);
  rep.set_servicetype(account->serviceType);
  rep.set_serviceexpiredate(account->serviceExpireDate);
  rep.set_adprovider(account->adProvider);
  // An account without properties still gets an answer, with its account fields set and an empty
  // userprops list.
  for (const UserProperty& property : services.store.findProperties(account->userId)) {
    protocol::MUserPropsRep_MUserProps& entry = *rep.add_userprops();
    entry.set_title(property.title);
    entry.set_type(property.type);
    entry.set_expiredate(property.expireDate);
  }
  session.sendLobby(answer);
}

}  // namespace devserver
