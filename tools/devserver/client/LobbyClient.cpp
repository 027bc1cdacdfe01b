// The lobby conversation over FramedClient.
#include "devserver/client/LobbyClient.h"

namespace devserver {

using W = protocol::MMessageWrapper;

// Builds the lobby's request envelopes and plays the conversation over the framed connection
// inherited from FramedClient. checkVersion and login each send one request and take the very next
// envelope as its answer; enterHall chains them and then fetches the hall's data. A nickname is
// split at its first "##", so "a##b##c" gives credential "a" and name "b##c".
GuestNickname splitGuestNickname(const std::string& nickname) {
  const std::size_t marker = nickname.find("##");
  if (marker == std::string::npos) return GuestNickname{"", nickname};
  return GuestNickname{nickname.substr(0, marker), nickname.substr(marker + 2)};
}

W LobbyClient::versionValid(int version) {
  W envelope;
  envelope.set_messagetype(W::MVersionValid);
  envelope.mutable_versionvalid()->set_version(version);
  return envelope;
}

W LobbyClient::loginRequest(const std::string& username, const std::string& password) {
  W envelope;
  envelope.set_messagetype(W::MLogin);
  envelope.mutable_login()->set_username(username);
  envelope.mutable_login()->set_password(password);
  return envelope;
}

W LobbyClient::productRequest() {
  W envelope;
  envelope.set_messagetype(W::MProduct);
  envelope.mutable_product()->set_product(true);
  return envelope;
}

W LobbyClient::roomListRequest(int64_t userId) {
  W envelope;
  envelope.set_messagetype(W::MRoomList);
  envelope.mutable_roomlist()->set_userid(userId);
  return envelope;
}

W LobbyClient::userPropsRequest(int64_t userId) {
  W envelope;
  envelope.set_messagetype(W::MUserPropsReq);
  envelope.mutable_userpropsreq()->set_userid(userId);
  return envelope;
}

std::optional<W> LobbyClient::receiveKind(W::MMessageType kind, Milliseconds timeout) {
  std::optional<W> envelope = receiveLobby(timeout);
  // An envelope of another kind is not put back, so after a mismatch the caller has lost it and a
  // retry reads the one that follows.
  if (!envelope || envelope->messagetype() != kind) return std::nullopt;
  return envelope;
}

std::optional<protocol::MVersionValidResult> LobbyClient::checkVersion(int version,
                                                                       Milliseconds timeout) {
  // Needs an open connection; without one the send fails and nothing is waited for.
  if (!sendLobby(versionValid(version))) return std::nullopt;
  const std::optional<W> answer = receiveKind(W::MVersionValidResult, timeout);
  if (!answer) return std::nullopt;
  return answer->versionvalidresult();
}

std::optional<protocol::MLoginResult> LobbyClient::login(const std::string& username,
                                                         const std::string& password,
                                                         Milliseconds timeout) {
  if (!sendLobby(loginRequest(username, password))) return std::nullopt;
  const std::optional<W> answer = receiveKind(W::MLoginResult, timeout);
  if (!answer) return std::nullopt;
  return answer->loginresult();
}

std::optional<HallEntry> LobbyClient::enterHall(const std::string& username,
                                                const std::string& password, Milliseconds timeout) {
  // The timeout applies to each answer, not to the whole: with five answers to wait for, the
  // default 5000 ms allows up to 25 seconds.
  const auto version = checkVersion(kClientVersion, timeout);
  if (!version || version->versionresulttype() != protocol::MVersionValidResult::VERSIONCORRECT) {
    return std::nullopt;
  }
  HallEntry hall;
  // The local variable hides the method of the same name, hence this->.
  const auto login = this->login(username, password, timeout);
  if (!login || login->loginresulttype() != protocol::MLoginResult::LOGINOK) return std::nullopt;
  hall.login = *login;
  // The room list and property requests need the id that the login answer carries, so they cannot
  // be sent earlier.
  const int64_t userId = login->userinfo().userid();
  // All three requests go out before any answer is read. The answers are then expected in the same
  // order, and one out of place ends the entry with nullopt.
  if (!sendLobby(productRequest()) || !sendLobby(roomListRequest(userId)) ||
      !sendLobby(userPropsRequest(userId))) {
    return std::nullopt;
  }
  const auto product = receiveKind(W::MProductResult, timeout);
  // Each wait depends on the one before it, so a missing answer does not cost further timeouts.
  const auto rooms = product ? receiveKind(W::MRoomListResult, timeout) : std::nullopt;
  const auto props = rooms ? receiveKind(W::MUserPropsRep, timeout) : std::nullopt;
  // props can only be set when product and rooms are, so this one test covers all three
  // dereferences below.
  if (!props) return std::nullopt;
  hall.product = product->productresult();
  hall.rooms = rooms->roomlistresult();
  hall.props = props->userpropsrep();
  return hall;
}

}  // namespace devserver
