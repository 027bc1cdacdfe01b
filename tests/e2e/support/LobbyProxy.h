// A proxy between the client and the dev server's lobby port, on 127.0.0.1 at a port the OS
// picks, that lets an end-to-end test see the lobby conversation and break it where the server
// itself would not: refuse the version, or cut the connection when the client sends an
// envelope of some type, or at once. Its own io thread; every call below is thread-safe.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

/// One lobby envelope the proxy saw.
struct SSeenEnvelope {
  bool fromClient = false;
  int type = 0;            ///< the envelope's MMessageType
  bool emptyName = false;  ///< MLogin: the account name was empty (a new guest)
  long long userId = 0;    ///< MLoginResult: the logged-in user id
  long long coins = 0;     ///< MLoginResult: the coins the server has stored for that user
  bool accepted = false;   ///< MLoginResult: LOGINOK
  bool giftWaits = false;  ///< MLoginResult: today's daily gift waits
};

class LobbyProxy {
 public:
  /// Listens at once; forwards each client connection to 127.0.0.1:`upstreamPort`.
  explicit LobbyProxy(std::uint16_t upstreamPort);
  ~LobbyProxy();
  LobbyProxy(const LobbyProxy&) = delete;
  LobbyProxy& operator=(const LobbyProxy&) = delete;

  [[nodiscard]] std::uint16_t port() const;
  /// From now on the version check is answered here with VERSIONERROR and not forwarded.
  void refuseVersion();
  /// From now on a client envelope of `type` is not forwarded: both sides of its connection
  /// are closed instead.
  void dropOnClientEnvelope(int type);
  /// Closes every connection now (both sides).
  void dropAll();
  /// Everything seen so far, in order.
  [[nodiscard]] std::vector<SSeenEnvelope> seen() const;
  /// Waits until `count` envelopes of `type` have been seen (either way); false after `timeout`.
  bool waitForEnvelopes(int type, std::size_t count, std::chrono::duration<double> timeout) const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace e2e
