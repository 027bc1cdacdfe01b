// What each native does once its arguments are converted: the local events it queues, the
// charge confirmation it sends, the pending bytes a lost connection drops, its refusals, and the
// gate that teardown closes.
#include "core/NativeCalls.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/FunctionFactory.h"
#include "core/HostDeliveryGate.h"
#include "tests/core/support/NetworkFixture.h"

namespace {

using Strings = std::vector<std::string>;
using testing_support::frame;
using testing_support::masterFuli;

// Reopens the delivery gate before and after each test. Its state is shared, so a test that closed
// it and stopped early would otherwise make later deliveries vanish. Registered commands are
// cleared for the same reason.
class NativeCallsTest : public testing_support::NetworkFixture {
 protected:
  void SetUp() override {
    NetworkFixture::SetUp();
    HostDeliveryGate::open();
  }
  void TearDown() override {
    HostDeliveryGate::open();
    fn::FunctionFactory::getInstance()->clear();
    NetworkFixture::TearDown();
  }
};

// One call and exactly what it should leave in the queue; an empty list means the call queues
// nothing.
struct QueueCase {
  const char* what;
  std::function<void()> call;
  Strings events;  // "local <kind> <body>"
};

TEST_F(NativeCallsTest, EachCallQueuesItsLocalEvent) {
  // The arguments select the event. A third-party login is queued for "weixin" but not for "qq",
  // with kind 16 for "login" and 17 for the other actions tried, while a failure is queued for
  // "qq" as well. A share needs both "weixin" and "success". The flag of a lost room becomes the
  // body "true" or an empty one.
  const QueueCase cases[] = {
      {"master connected", [] { NativeCalls::callMasterConnected(); }, {"local 0 "}},
      {"master disconnected", [] { NativeCalls::callMasterDisconnected(); }, {"local 1 "}},
      {"master connect failed", [] { NativeCalls::callMasterConnectFailed(); }, {"local 2 "}},
      {"room connected", [] { NativeCalls::callRoomConnected(); }, {"local 3 "}},
      {"room disconnected, flagged", [] { NativeCalls::callRoomDisconnected(true); }, {"local 4 true"}},
      {"room disconnected", [] { NativeCalls::callRoomDisconnected(false); }, {"local 4 "}},
      {"room connect failed", [] { NativeCalls::callRoomConnectFailed(); }, {"local 5 "}},
      {"login ok", [] { NativeCalls::callLoginOk(); }, {}},
      {"weixin login", [] { NativeCalls::callLoginThirdOk("weixin", "cred-1", "login"); }, {"local 16 cred-1"}},
      {"weixin bind", [] { NativeCalls::callLoginThirdOk("weixin", "cred-2", "bind"); }, {"local 17 cred-2"}},
      {"weixin other action", [] { NativeCalls::callLoginThirdOk("weixin", "cred-3", ""); }, {"local 17 cred-3"}},
      {"qq login", [] { NativeCalls::callLoginThirdOk("qq", "cred-4", "login"); }, {}},
      {"third fail", [] { NativeCalls::callLoginThirdFail("qq", "用户取消"); }, {"local 8 用户取消"}},
      {"weixin share success", [] { NativeCalls::callShareResult("weixin", "success"); }, {"local 19 "}},
      {"weixin share fail", [] { NativeCalls::callShareResult("weixin", "fail"); }, {}},
      {"qq share success", [] { NativeCalls::callShareResult("qq", "success"); }, {}},
      {"pay cancel", [] { NativeCalls::callPayCancel(); }, {"local 12 "}},
      {"remove charge loading", [] { NativeCalls::callRemoveChargeLoading(); }, {"local 12 "}},
      {"status change", [] { NativeCalls::callStatusChange(); }, {"local 11 "}},
      {"avatar selected", [] { NativeCalls::callAvatarSelected("/sdcard/头像.png"); }, {"local 14 /sdcard/头像.png"}},
  };
  for (const QueueCase& c : cases) {
    c.call();
    // drain empties the queue, so the comparison covers this row's call and nothing from the rows
    // before it.
    EXPECT_EQ(drain(), c.events) << c.what;
  }
  EXPECT_TRUE(m_bridge->getLines().empty());
}

TEST_F(NativeCallsTest, PayOkCarriesTheHostsReceiptWhenItGivesOne) {
  NativeCalls::callPayOk("alipay", "NO1", "RCPT-9");
  // Without a receipt the field is left out of the message, not sent as an empty string.
  NativeCalls::callPayOk("alipay", "NO2");
  const std::vector<protocol::MMessageWrapper> sent = m_bridge->getMasterEnvelopes();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].charge().receipt(), "RCPT-9");
  EXPECT_EQ(sent[0].charge().orderno(), "NO1");
  EXPECT_FALSE(sent[1].charge().has_receipt());
}

TEST_F(NativeCallsTest, PayOkSendsTheChargeThenQueues) {
  NativeCalls::callPayOk("alipay", "NO123");
  // Envelope worked out by hand: messagetype 17 (08 11), then field 18 "charge" (tag 18 << 3 | 2
  // = 146 = 92 01) of 9 bytes: orderno (0A 05 "NO123"), quantity 1 (10 01). 14 bytes in all,
  // so the size prefix is the single byte 0E.
  const std::vector<unsigned char> expected{0x0E, 0x08, 0x11, 0x92, 0x01, 0x09, 0x0A, 0x05, 'N',
                                            'O',  '1',  '2',  '3',  0x10, 0x01};
  ASSERT_EQ(m_bridge->getMasterFrames().size(), 1u);
  EXPECT_EQ(m_bridge->getMasterFrames()[0], expected);
  EXPECT_EQ(drain(), Strings{"local 12 "});  // no WeChat pay success for another platform

  // For "weixin" the shared event 12 is followed by a second one, kind 20, with the order number
  // as body.
  NativeCalls::callPayOk("weixin", "W9");
  EXPECT_EQ(m_bridge->getMasterFrames().size(), 2u);
  EXPECT_EQ(drain(), (Strings{"local 12 ", "local 20 W9"}));
}

TEST_F(NativeCallsTest, AvatarBytesAreKeptExactly) {
  // The length is given because the data holds zero bytes: built from the literal alone, the
  // string would end after 4 of its 8 bytes.
  const std::string picture("\x89PNG\0\0\xff\x01", 8);
  NativeCalls::callAvatarChange(picture.data(), picture.size());
  // Taken out directly instead of through drain, to compare the raw bytes; the caller owns the
  // event from out() and deletes it.
  GameEvent* event = EventManager::sharedEventManager()->out();
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->getGameMessage()->getMessageType(), kMsgAvatarChange);
  EXPECT_EQ(event->getGameMessage()->getMessageBody(), picture);
  delete event;
}

// The profile screen learns of a refused picture as of one that does not decode (an empty
// one), so it falls back to the default picture instead of waiting for one that never comes.
TEST_F(NativeCallsTest, OversizedAvatarIsRefusedAsAnEmptyPictureAndTheNextOneIsTaken) {
  // The limit is 2097152 bytes and is inclusive: one byte more is refused, exactly the limit is
  // taken.
  const std::string tooLarge(NativeCalls::kMaxAvatarBytes + 1, 'x');
  NativeCalls::callAvatarChange(tooLarge.data(), tooLarge.size());
  EXPECT_EQ(m_log->countPrefix("callAvatarChange refused a picture of 2097153 bytes"), 1);
  EXPECT_EQ(drain(), Strings{"local 13 "});
  const std::string largest(NativeCalls::kMaxAvatarBytes, 'y');
  NativeCalls::callAvatarChange(largest.data(), largest.size());
  GameEvent* event = EventManager::sharedEventManager()->out();
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->getGameMessage()->getMessageBody().size(), NativeCalls::kMaxAvatarBytes);
  delete event;
}

TEST_F(NativeCallsTest, ReceivedFramesAreQueuedWhenTheyComplete) {
  const std::string stream = frame(masterFuli(5)) + frame(masterFuli(6));
  // Three bytes are not a whole first frame, so nothing is queued. The rest completes that frame
  // and brings the second whole, and one call queues both in order.
  NativeCalls::callMasterRecv(stream.data(), 3);
  EXPECT_TRUE(drain().empty());
  NativeCalls::callMasterRecv(stream.data() + 3, stream.size() - 3);
  EXPECT_EQ(drain(), (Strings{"master 32 count=5", "master 32 count=6"}));

  const std::string chat = frame(testing_support::roomChat("你好"));
  NativeCalls::callRoomRecv(chat.data(), 1);
  NativeCalls::callRoomRecv(chat.data() + 1, chat.size() - 1);
  EXPECT_EQ(drain(), Strings{"room 27 chat=你好"});
}

// Names a way to lose a connection; room selects which of the two streams gets the unfinished
// bytes beforehand.
struct LossCase {
  const char* what;
  bool room;
  std::function<void()> report;
};

TEST_F(NativeCallsTest, LostOrFailedConnectionDropsItsPendingBytes) {
  const std::string head = frame(masterFuli(1)).substr(0, 2);  // an unfinished frame
  const LossCase cases[] = {
      {"master disconnected", false, [] { NativeCalls::callMasterDisconnected(); }},
      {"master connect failed", false, [] { NativeCalls::callMasterConnectFailed(); }},
      {"room disconnected", true, [] { NativeCalls::callRoomDisconnected(false); }},
      {"room connect failed", true, [] { NativeCalls::callRoomConnectFailed(); }},
  };
  for (const LossCase& c : cases) {
    if (c.room) {
      NativeCalls::callRoomRecv(head.data(), head.size());
      ASSERT_EQ(net()->getRoomPendingSize(), 2u) << c.what;
    } else {
      NativeCalls::callMasterRecv(head.data(), head.size());
      ASSERT_EQ(net()->getMasterPendingSize(), 2u) << c.what;
    }
    c.report();
    // The sum covers both streams, as each row fills just one and the previous rows have to leave
    // the other empty.
    EXPECT_EQ(net()->getMasterPendingSize() + net()->getRoomPendingSize(), 0u) << c.what;
    (void)drain();
  }
  // A fresh stream after the loss is read from its first byte.
  const std::string whole = frame(masterFuli(9));
  // Had the two old bytes stayed, they would be taken as the start of this stream and the frame
  // boundary would be wrong.
  NativeCalls::callMasterRecv(whole.data(), whole.size());
  EXPECT_EQ(drain(), Strings{"master 32 count=9"});
}

TEST_F(NativeCallsTest, CallNativeRunsTheCommandOnTheCallingThread) {
  // The result comes back as the return value, so the command runs within the call and not by way
  // of the event queue.
  fn::FunctionFactory::getInstance()->addCallback("echo", [](std::string args) { return "echo " + args; });
  EXPECT_EQ(NativeCalls::callNative("echo", "a b"), "echo a b");
  m_bridge->setAnswer("weixin", "true");
  EXPECT_EQ(NativeCalls::callNative("weixin", "checkInstalled"), "true");
}

TEST_F(NativeCallsTest, ClosedGateDropsEveryDelivery) {
  HostDeliveryGate::close();
  const std::string whole = frame(masterFuli(9));
  NativeCalls::callMasterConnected();
  NativeCalls::callMasterRecv(whole.data(), whole.size());
  // With the gate open this call would send a frame and queue two events; neither may happen here.
  NativeCalls::callPayOk("weixin", "W1");
  NativeCalls::callAvatarSelected("/a.png");
  fn::FunctionFactory::getInstance()->addCallback("echo", [](std::string args) { return args; });
  // Even a command that is registered gives an empty string instead of its answer.
  EXPECT_EQ(NativeCalls::callNative("echo", "x"), "");
  EXPECT_TRUE(drain().empty());
  EXPECT_TRUE(m_bridge->getLines().empty());
  // Five calls were dropped, but the message is logged once, not once for each.
  EXPECT_EQ(m_log->count("host delivery dropped: the core is shutting down"), 1);

  HostDeliveryGate::open();
  // Reopening lets new calls through and does not replay the dropped ones.
  NativeCalls::callMasterConnected();
  EXPECT_EQ(drain(), Strings{"local 0 "});
}

}  // namespace
