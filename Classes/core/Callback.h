// Host events as static functions, for a host that links the core directly instead of going
// through the exported natives. Beside queuing the local event they report the connection
// outcomes to analytics. Each passes the host delivery gate first, like the natives.
//
// Threads: any host thread. The one engine-thread-only read (the stored account name for the
// failed-login analytics event) is handed to the engine thread.
#pragma once

#include <cstddef>
#include <string>

class Callback {
 public:
  /// Ends the analytics event "connectMaster" (address = lobby host:port), logs
  /// "Master Connect success " and queues kMsgMasterConnected.
  static void callMasterConnected();
  /// Logs "callMasterConnectFailed"; analytics: "masterConnectFailed" (address = host:port),
  /// end of "connectMaster" (lobby host:port) and, on the engine thread, end of "login"
  /// (username = the stored account name); drops the lobby stream's pending bytes and queues
  /// kMsgMasterConnectFailed.
  static void callMasterConnectFailed(const std::string& host, int port);
  /// Logs "callMasterDisconnected", drops the lobby stream's pending bytes, queues
  /// kMsgMasterDisconnected, then asks the host to close the table connection.
  static void callMasterDisconnected();
  /// One received chunk of the lobby stream.
  static void callMasterDataRecv(const void* bytes, unsigned length);
  /// Ends the analytics event "connectRoom" (address = host:port) and queues kMsgRoomConnected.
  static void callRoomConnected(const std::string& host, int port);
  /// Analytics "roomConnectFailed", then end of "connectRoom" (both address = host:port); drops
  /// the table stream's pending bytes and queues kMsgRoomConnectFailed.
  static void callRoomConnectFailed(const std::string& host, int port);
  /// As the native: drops the table stream's pending bytes, queues kMsgRoomDisconnected with
  /// body "true" when `flagged`, else empty.
  static void callRoomDisconnected(bool flagged);
  /// One received chunk of the table stream.
  static void callRoomDataRecv(const void* bytes, unsigned length);
  /// Queues kMsgAvatarChange with the bytes (refused above NativeCalls::kMaxAvatarBytes or
  /// for a negative length).
  static void callAvatarChange(const void* bytes, int length);
  /// Queues kMsgRemoveChargeLoading.
  static void callRemoveChargeLoading();
  /// Action "login" queues kMsgWeixinLogin, any other kMsgWeixinBind; body the credential.
  static void callWeixinLoginSuccess(const std::string& credential, const std::string& action);
  /// Queues kMsgWeixinLoginReturn (the name is spelled as the hosts call it).
  static void callWeixinLoginRetrun();
  /// Queues kMsgWeixinShareSuccess; the text is not used.
  static void callWeixinShareSuccess(const std::string& text);
  /// Does nothing.
  static void callWeixinShareFault(const std::string& text);
  /// Queues kMsgWeixinPaySuccess with the order number.
  static void callWeixinPaySuccess(const std::string& orderNo);
};
