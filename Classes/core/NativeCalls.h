// What each exported native does, in plain C++: the JNI natives (app/jni) only convert the
// host's arguments and call these, and a host that links the core directly (the desktop host)
// may call them the same way. Every call passes the host delivery gate first and does nothing
// once teardown has closed it.
//
// Threads: each runs on the host thread that called it. The receive calls reassemble and parse
// on that thread (one thread per connection at a time, the host's contract); callPayOk sends its
// confirmation there and callNative runs the command there; all others only queue a local event.
#pragma once

#include <cstddef>
#include <string>

#include "core/GameMessage.h"

class NativeCalls {
 public:
  /// Largest avatar picture accepted from the host (bytes). A larger one is refused with a log
  /// line and reaches the profile screen as a picture that does not decode (an empty one), so
  /// the screen takes its usual fallback and a runaway host cannot fill the queue with one call.
  static constexpr std::size_t kMaxAvatarBytes = 2u * 1024u * 1024u;

  /// Queues a local event of `type` with `body` (any bytes). Any thread.
  static void queueMessage(EGameMessageType type, std::string body = std::string());

  /// Connection reports. A loss or a failed connect also drops that connection's pending bytes,
  /// so the next stream never starts with an old frame's tail.
  static void callMasterConnected();
  static void callMasterDisconnected();
  static void callMasterConnectFailed();
  static void callRoomConnected();
  /// Queues kMsgRoomDisconnected with body "true" when `flagged`, else empty.
  static void callRoomDisconnected(bool flagged);
  static void callRoomConnectFailed();

  /// One received chunk of the lobby / table stream (any split of the stream).
  static void callMasterRecv(const void* bytes, std::size_t length);
  static void callRoomRecv(const void* bytes, std::size_t length);

  /// Does nothing: the login chain reports its own result.
  static void callLoginOk();
  /// Platform "weixin": action "login" queues kMsgWeixinLogin, any other action kMsgWeixinBind,
  /// both with `credential` as body. Any other platform: nothing.
  static void callLoginThirdOk(const std::string& platform, const std::string& credential,
                               const std::string& action);
  /// Queues kMsgLoginThirdFail with `message` (the platform is not looked at).
  static void callLoginThirdFail(const std::string& platform, const std::string& message);
  /// Platform "weixin" with result "success" queues kMsgWeixinShareSuccess; anything else nothing.
  static void callShareResult(const std::string& platform, const std::string& result);
  /// Sends the charge confirmation (lobby envelope MCharge: `orderNo`, quantity 1, and the
  /// payment's `receipt` when the host gives one), then queues kMsgRemoveChargeLoading and, for
  /// platform "weixin" only, kMsgWeixinPaySuccess with `orderNo`.
  static void callPayOk(const std::string& platform, const std::string& orderNo,
                        const std::string& receipt = std::string());
  /// Queue kMsgRemoveChargeLoading.
  static void callPayCancel();
  static void callRemoveChargeLoading();
  /// Queues kMsgStatusChange.
  static void callStatusChange();
  /// Queues kMsgAvatarChange with exactly these bytes (zero bytes included); more than
  /// kMaxAvatarBytes is refused with a log line and queued with an empty body.
  static void callAvatarChange(const void* bytes, std::size_t length);
  /// Queues kMsgAvatarSelected with the file path.
  static void callAvatarSelected(const std::string& path);
  /// The host's inward command: fn::FunctionFactory::invoke(name, args). Empty text once the
  /// gate is closed.
  static std::string callNative(const std::string& name, const std::string& args);
};
