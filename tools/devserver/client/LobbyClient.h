// A blocking lobby client with the conversation the real client has: the version check, the
// login, and the three requests that follow a successful login. For tests and benchmarks.
#pragma once

#include "devserver/client/FramedClient.h"

#include "MasterMessage.pb.h"

#include <cstdint>
#include <optional>
#include <string>

namespace devserver {

/// What a client has after logging in and asking for the hall's data.
struct HallEntry {
  protocol::MLoginResult login;
  protocol::MProductResult product;
  protocol::MRoomListResult rooms;
  protocol::MUserPropsRep props;
};

/// A guest's first-login nickname split at its first "##".
struct GuestNickname {
  std::string credential;  ///< also the account name; empty when the nickname has no "##"
  std::string name;        ///< the name to show
};
[[nodiscard]] GuestNickname splitGuestNickname(const std::string& nickname);

class LobbyClient : public FramedClient {
 public:
  /// The version the real client sends.
  static constexpr int kClientVersion = 8;

  /// Sends one lobby envelope.
  bool sendLobby(const protocol::MMessageWrapper& envelope) { return send(envelope); }
  /// The next lobby envelope; nullopt on timeout, close, or a frame that does not parse.
  [[nodiscard]] std::optional<protocol::MMessageWrapper> receiveLobby(
      Milliseconds timeout = kDefaultTimeout) {
    return receive<protocol::MMessageWrapper>(timeout);
  }
  /// The next lobby envelope if it is of `kind`; nullopt otherwise (a different kind is consumed).
  [[nodiscard]] std::optional<protocol::MMessageWrapper> receiveKind(
      protocol::MMessageWrapper::MMessageType kind, Milliseconds timeout = kDefaultTimeout);

  /// Sends `MVersionValid` and returns the verdict.
  [[nodiscard]] std::optional<protocol::MVersionValidResult> checkVersion(
      int version = kClientVersion, Milliseconds timeout = kDefaultTimeout);
  /// Sends `MLogin` and returns the answer (empty name and credential: a new guest).
  [[nodiscard]] std::optional<protocol::MLoginResult> login(const std::string& username,
                                                            const std::string& password,
                                                            Milliseconds timeout = kDefaultTimeout);
  /// The road to the hall on a connected client: the version check with the client's version,
  /// the login, then `MProduct`, `MRoomList` and `MUserPropsReq` back to back and their three
  /// answers. Nullopt when any step fails or is refused.
  [[nodiscard]] std::optional<HallEntry> enterHall(const std::string& username,
                                                   const std::string& password,
                                                   Milliseconds timeout = kDefaultTimeout);

  /// Envelopes of the requests the real client sends.
  [[nodiscard]] static protocol::MMessageWrapper versionValid(int version);
  [[nodiscard]] static protocol::MMessageWrapper loginRequest(const std::string& username,
                                                              const std::string& password);
  [[nodiscard]] static protocol::MMessageWrapper productRequest();
  [[nodiscard]] static protocol::MMessageWrapper roomListRequest(int64_t userId);
  [[nodiscard]] static protocol::MMessageWrapper userPropsRequest(int64_t userId);
};

}  // namespace devserver
