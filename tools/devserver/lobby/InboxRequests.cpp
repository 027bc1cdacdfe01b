// The inbox answers.
#include "devserver/lobby/InboxRequests.h"

#include "devserver/lobby/LobbyClock.h"
#include "devserver/lobby/LobbyServices.h"
#include "devserver/lobby/LobbySession.h"
#include "devserver/lobby/Refusal.h"
#include "devserver/store/Store.h"

#include "MasterMessage.pb.h"

#include <cstdint>

namespace devserver {

namespace {

using W = protocol::MMessageWrapper;

constexpr int kNewMessages = 1;  // the answer's type: new messages, appended by the client
constexpr int kMaxMessages = 50;
constexpr int kHighestStatus = 3;

InboxMessage welcome(int64_t now) {
  InboxMessage message;
  message.title = "欢迎来到斗地主";
  message.content = "欢迎！完成新手任务可领取土豪金，绑定手机号码后可以用手机号码和密码登录。";
  message.senderName = "系统";
  message.sentAt = now;
  return message;
}

}  // namespace

void ensureWelcome(Store& store, int64_t userId) {
  if (store.countInbox(userId) == 0) (void)store.addInboxMessage(userId, welcome(nowSeconds()));
}

void handleMessageRequest(LobbySession& session, const W& envelope, LobbyServices& services) {
  const int64_t userId = session.userId();
  if (userId == 0) {
    refuseRequest(session, envelope, services, "not logged in");
    return;
  }
  if (services.store.countInbox(userId) == 0)
    (void)services.store.addInboxMessage(userId, welcome(nowSeconds()));
  W answer;
  answer.set_messagetype(W::MMessageResponse);
  protocol::MMessageResponse& response = *answer.mutable_messageresponse();
  response.set_type(kNewMessages);
  const int64_t unread = services.store.countUnread(userId);
  response.set_newcount(unread > INT32_MAX ? INT32_MAX : static_cast<int>(unread));
  for (const InboxMessage& m :
       services.store.findInboxMessages(userId, envelope.messagerequest().lastid(), kMaxMessages)) {
    protocol::MMessageResponse_MMessage& entry = *response.add_message();
    entry.set_title(m.title);
    entry.set_content(m.content);
    entry.set_type(m.type);
    entry.set_userid(userId);
    entry.set_senderid(m.senderId);
    entry.set_sendername(m.senderName);
    entry.set_senderscore(0);
    entry.set_id(m.id);
    entry.set_status(m.status);
    entry.set_sendtime(localDate(m.sentAt) + " " + localTime(m.sentAt));
  }
  session.sendLobby(answer);
}

void handleMessageUpdate(LobbySession& session, const W& envelope, LobbyServices& services) {
  const protocol::MMessageUpdateRequest& update = envelope.messageupdaterequest();
  if (session.userId() == 0) {
    refuseRequest(session, envelope, services, "not logged in");
    return;
  }
  if (update.status() < 0 || update.status() > kHighestStatus ||
      !services.store.setInboxStatus(session.userId(), update.id(), update.status())) {
    refuseRequest(session, envelope, services,
                  "status " + std::to_string(update.status()) + " for message " +
                      std::to_string(update.id()) +
                      " (statuses 0 to 3 of the account's own messages)");
  }
}

}  // namespace devserver
