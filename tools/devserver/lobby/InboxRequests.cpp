// The welcome message and the status change.
#include "devserver/lobby/InboxRequests.h"

#include "devserver/lobby/LobbyClock.h"
#include "devserver/lobby/LobbyServices.h"
#include "devserver/lobby/LobbySession.h"
#include "devserver/lobby/Refusal.h"
#include "devserver/store/InboxStore.h"

#include "MasterMessage.pb.h"

#include <cstdint>
#include <string>

namespace devserver {

namespace {

using W = protocol::MMessageWrapper;

// The highest status a client may set; the refusal text in handleMessageUpdate spells out the same
// range and has to change with it.
constexpr int kHighestStatus = 3;

}  // namespace

void ensureWelcome(InboxStore& inbox, int64_t userId) {
  // Any existing message stops this, so repeated calls add the welcome once. handleMessageRequest
  // and handleCharge both call it, whichever comes first for an account.
  if (inbox.count(userId) != 0) return;
  InboxMessage message;
  message.title = "欢迎来到斗地主";
  message.content = "欢迎！完成新手任务可领取土豪金，绑定手机号码后可以用手机号码和密码登录。";
  message.senderName = "系统";
  message.sendTime = localDateTime(nowSeconds());
  (void)inbox.add(userId, message);
}

void handleMessageUpdate(LobbySession& session, const W& envelope, LobbyServices& services) {
  const protocol::MMessageUpdateRequest& update = envelope.messageupdaterequest();
  if (session.userId() == 0) {
    refuseRequest(session, envelope, services, "not logged in");
    return;
  }
  // The range is tested first, so a status such as 4 does not reach the store. The session's user
  // id goes along with the message id to limit the change to the account's own messages; a false
  // result is refused like a bad status.
  if (update.status() < 0 || update.status() > kHighestStatus ||
      !services.inbox.setStatus(session.userId(), update.id(), update.status())) {
    refuseRequest(session, envelope, services,
                  "status " + std::to_string(update.status()) + " for message " +
                      std::to_string(update.id()) +
                      " (statuses 0 to 3 of the account's own messages)");
  }
}

}  // namespace devserver
