// The desktop host's side of the host seam: real TCP connections for the lobby and the table,
// run by Boost.Asio on one network thread of its own, reporting to the core through the same
// entry points the JNI natives call (NativeCalls): connect, failure, loss and received chunks.
// String commands are answered as a desktop without phone services would (HostCommands).
//
// Threads: the HostBridge calls come from the engine thread (and, for a send, possibly from the
// network thread itself); each only posts work to the network thread, which alone touches the
// sockets and calls NativeCalls. Every report for a connection that has since been closed or
// replaced is dropped, so a closed connection never reports anything.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "core/HostBridge.h"

class HostRecord;

/// Where the connections go. The core asks for the lobby at its built-in port; the host owns the
/// sockets and may send that connection elsewhere.
struct SAsioHostSettings {
  std::string lobbyHost;  ///< empty: the host the core asks for
  int lobbyPort = 0;      ///< 0: the port the core asks for
  /// 0 or more: a "pay" command is confirmed (NativeCalls::callPayOk, platform "sandbox") this
  /// many seconds after it returned, for a dev server that grants sandbox payments; below 0 it
  /// is cancelled, as a desktop without a payment service does.
  double sandboxPayDelaySeconds = -1.;
};

class AsioHostBridge : public HostBridge {
 public:
  /// Read buffer per connection: one receive hands the core at most this many bytes.
  static constexpr std::size_t kReadChunkBytes = 16 * 1024;

  AsioHostBridge(SAsioHostSettings settings, std::shared_ptr<HostRecord> record);
  /// stop().
  ~AsioHostBridge() override;
  AsioHostBridge(const AsioHostBridge&) = delete;
  AsioHostBridge& operator=(const AsioHostBridge&) = delete;

  /// Starts the network thread. Calls before start() are queued and run once it starts.
  void start();
  /// Closes both connections without reporting anything and joins the network thread; later
  /// calls are ignored. Idempotent. Not from the network thread.
  void stop();

  /// Opens the lobby connection (to the settings' address when they give one). An open or
  /// opening lobby connection is closed first, without a loss report, and the core's unfinished
  /// frame of it is dropped. Reports callMasterConnected or callMasterConnectFailed.
  void connectMaster(const std::string& host, int port) override;
  /// Opens the table connection, closing an earlier one first without a report. Reports
  /// callRoomConnected or callRoomConnectFailed.
  void connectRoom(const std::string& host, int port) override;
  /// Closes the table connection; reports callRoomDisconnected(true) when one was open or
  /// opening, nothing otherwise.
  void disconnectRoom() override;
  /// Closes the lobby connection without a report (the core has reported the loss already).
  void disconnectMaster() override;
  /// Queue one frame for that connection. Frames are written in the order they were given.
  /// While the connection is opening they wait; with no connection they are dropped (recorded).
  void sendMaster(const unsigned char* bytes, std::size_t length) override;
  void sendRoom(const unsigned char* bytes, std::size_t length) override;
  /// Answers with answerHostCommand and records the command; a payment is reported cancelled
  /// (NativeCalls::callPayCancel) from the network thread after this call has returned, or
  /// confirmed there in sandbox mode (see SAsioHostSettings).
  std::string callLocalString(const std::string& name, const std::string& args) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::thread thread_;
};
