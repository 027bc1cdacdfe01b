// The product answer.
#include "devserver/lobby/ProductSettingsRequest.h"

#include "devserver/lobby/LobbyServices.h"
#include "devserver/lobby/LobbySession.h"
#include "devserver/lobby/LobbySettings.h"
#include "devserver/lobby/Refusal.h"

#include "MasterMessage.pb.h"

namespace devserver {

void handleProduct(LobbySession& session, const protocol::MMessageWrapper& envelope,
                   LobbyServices& services) {
  // The request names no user; the one logged in on this connection is the sender.
  if (!checkSender(session, envelope, services, session.userId())) return;
  const ProductSettings& product = services.settings.product;
  protocol::MMessageWrapper answer;
  answer.set_messagetype(protocol::MMessageWrapper::MProductResult);
  protocol::MProductResult& result = *answer.mutable_productresult();
  result.set_showwithdraw(product.showWithdraw);
  result.set_withdrawtitle(product.withdrawTitle);
  result.set_showcharge(product.showCharge);
  session.sendLobby(answer);
}

}  // namespace devserver
