// A local event: what a host callback (connection reports, platform results) or a screen hands
// to the frame loop, as a kind and a body.
#pragma once

#include <string>

/// Kinds of local events. 6, 7 and 10 are not assigned.
enum EGameMessageType {
  kMsgMasterConnected = 0,
  kMsgMasterDisconnected = 1,
  kMsgMasterConnectFailed = 2,
  kMsgRoomConnected = 3,
  kMsgRoomDisconnected = 4,  ///< body "true" when the host flags the close, else empty
  kMsgRoomConnectFailed = 5,
  kMsgLoginThirdFail = 8,  ///< body: the host's failure text
  kMsgLoginAccount = 9,    ///< body: an account name
  kMsgStatusChange = 11,
  kMsgRemoveChargeLoading = 12,
  kMsgAvatarChange = 13,    ///< body: raw image bytes (may hold zero bytes)
  kMsgAvatarSelected = 14,  ///< body: file path
  kMsgBackToHall = 15,      ///< body "true"
  kMsgWeixinLogin = 16,     ///< body: WeChat credential
  kMsgWeixinBind = 17,      ///< body: WeChat credential
  kMsgWeixinLoginReturn = 18,
  kMsgWeixinShareSuccess = 19,
  kMsgWeixinPaySuccess = 20,  ///< body: order number
};

/// One local event. A plain value; built on any thread, read on the engine thread once queued.
class GameMessage {
 public:
  /// A message with an empty body.
  explicit GameMessage(EGameMessageType type);
  /// `body` is a byte string: it may hold zero bytes (image data) and is kept exactly.
  GameMessage(EGameMessageType type, std::string body);

  [[nodiscard]] EGameMessageType getMessageType() const { return m_eMessageType; }
  /// The body; valid as long as the message lives.
  [[nodiscard]] const std::string& getMessageBody() const { return m_sMessageBody; }

 private:
  EGameMessageType m_eMessageType = kMsgMasterConnected;
  std::string m_sMessageBody;
};
