// The host seam: the few host calls the core makes (open and close connections, send bytes, and
// the string-command fallback). The shipped library implements it over JNI; the desktop host
// over real sockets; tests install a recording fake. With no bridge installed every call is a
// silent no-op, as when the host lacks the method.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class HostBridge {
 public:
  virtual ~HostBridge() = default;

  /// Asks the host to open the lobby connection. The outcome comes back as a connection report.
  virtual void connectMaster(const std::string& host, int port) = 0;
  /// Asks the host to open the table connection.
  virtual void connectRoom(const std::string& host, int port) = 0;
  /// Asks the host to close the table connection.
  virtual void disconnectRoom() = 0;
  /// Asks the host to close the lobby connection after its stream broke. The core has already
  /// reported the loss, so the host closes without a report of its own. The Java host has no
  /// such call, so by default nothing happens (the stream stays muted until a new connection).
  virtual void disconnectMaster() {}
  /// Hands one framed message to the host for the lobby connection. The bytes are valid only
  /// during the call; the host copies what it keeps. May be called on a host thread.
  virtual void sendMaster(const unsigned char* bytes, std::size_t length) = 0;
  /// Hands one framed message to the host for the table connection (as sendMaster).
  virtual void sendRoom(const unsigned char* bytes, std::size_t length) = 0;
  /// Runs a string command on the host and returns its answer; empty text when the host has
  /// no answer. Called on the thread that issued the command.
  virtual std::string callLocalString(const std::string& name, const std::string& args) = 0;
};

/// Installs the bridge the core calls (null uninstalls). Safe against concurrent calls on host
/// threads: a call already running keeps the bridge it started with alive until it returns.
void setHostBridge(std::shared_ptr<HostBridge> bridge);
/// The installed bridge, or null. Any thread.
[[nodiscard]] std::shared_ptr<HostBridge> getHostBridge();
