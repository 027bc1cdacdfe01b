// The inbox answer and the notices.
#include "devserver/lobby/HallMessages.h"

#include "devserver/lobby/InboxRequests.h"
#include "devserver/lobby/LobbyServices.h"
#include "devserver/lobby/LobbySession.h"
#include "devserver/lobby/LobbySettings.h"
#include "devserver/lobby/Refusal.h"
#include "devserver/store/InboxStore.h"

#include "MasterMessage.pb.h"

#include <algorithm>

namespace devserver {

namespace {

using W = protocol::MMessageWrapper;

// "New messages": the client appends them to what it holds.
constexpr int kNewMessages = 1;
// Sent as the type of each notice, in a field separate from the message type used for the inbox.
constexpr int kAnnouncement = 0;
constexpr const char* kAnnouncementSource = "系统";

}  // namespace

void handleMessageRequest(LobbySession& session, const W& envelope, LobbyServices& services) {
  if (session.userId() == 0) {
    refuseRequest(session, envelope, services, "not logged in");
    return;
  }
  // A negative id counts as 0, so -5 asks for the same messages as a client that holds none.
  const int64_t lastId = std::max<int64_t>(0, envelope.messagerequest().lastid());
  // Must run before the unread count and the listing below, so that a new account's first answer
  // already includes the welcome message in both.
  ensureWelcome(services.inbox, session.userId());
  W inbox;
  inbox.set_messagetype(W::MMessageResponse);
  protocol::MMessageResponse& response = *inbox.mutable_messageresponse();
  response.set_type(kNewMessages);
  // Counted for the whole account without regard to `lastId`, so it can differ from the number of
  // messages in this answer.
  response.set_newcount(services.inbox.unreadCount(session.userId()));
  // One answer holds at most maxInboxMessages entries. Each carries its own id, which the client
  // can send back as `lastId` to ask for what comes after it.
  for (const InboxMessage& m :
       services.inbox.messagesAfter(session.userId(), lastId, services.settings.maxInboxMessages)) {
    protocol::MMessageResponse_MMessage& out = *response.add_message();
    out.set_title(m.title);
    out.set_content(m.content);
    out.set_type(m.type);
    out.set_userid(session.userId());
    out.set_senderid(m.senderId);
    out.set_sendername(m.senderName);
    out.set_senderscore(m.senderScore);
    out.set_args(m.args);
    out.set_id(m.id);
    out.set_status(m.status);
    out.set_sendtime(m.sendTime);
  }
  session.sendLobby(inbox);

  // The notices go out as a second envelope after the inbox, on every request. With no
  // announcements configured the list is empty, but the answer is still sent.
  W notices;
  notices.set_messagetype(W::MNoticeResponse);
  protocol::MNoticeResponse& list = *notices.mutable_noticeresponse();
  for (const std::string& text : services.settings.announcements) {
    protocol::MNoticeResponse_MNotice& notice = *list.add_notice();
    notice.set_content(text);
    notice.set_type(kAnnouncement);
    notice.set_source(kAnnouncementSource);
  }
  session.sendLobby(notices);
}

}  // namespace devserver
