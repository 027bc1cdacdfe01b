// The hall's requests over real loopback sockets: the daily gift announced by the login, taken
// once a day and its coins in the next login's count; the inbox and the notices the hall asks
// for; the paid broadcast refused with its answer; all refused before a login.
#include "ServerFixture.h"

#include "devserver/ServerLog.h"
#include "devserver/store/InboxStore.h"
#include "devserver/store/Store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace devserver_test {
namespace {

using devserver::LobbyClient;
using W = protocol::MMessageWrapper;
using protocol::MLoginResult;

constexpr devserver::Milliseconds kQuiet{150};  // how long "no answer" is waited for

// Type 1 is the daily gift; the server refuses a claim of type 2.
W gainGift(int type) {
  W envelope;
  envelope.set_messagetype(W::MGainGiftReq);
  envelope.mutable_gaingiftreq()->set_type(type);
  return envelope;
}

// The answer holds the messages numbered after lastId, so 0 asks for the whole inbox and the last
// id held asks only for what is new.
W messageRequest(int64_t lastId) {
  W envelope;
  envelope.set_messagetype(W::MMessageRequest);
  envelope.mutable_messagerequest()->set_lastid(lastId);
  envelope.mutable_messagerequest()->set_type(1);
  return envelope;
}

// Runs the server on a day number the test sets itself, so a change of day needs no waiting and no
// real clock.
class HallRequestTest : public ServerFixture {
 protected:
  // The base set-up prepares the fixture first; the restart then brings the server up with the
  // gift coins and calendar of config().
  void SetUp() override {
    ServerFixture::SetUp();
    restart(config());
  }
  /// The default settings on the test's own calendar.
  devserver::DevServerConfig config() {
    devserver::DevServerConfig c = defaultConfig();
    c.lobby.dailyGiftCoins = {100, 200, 300, 400, 500, 600, 700};
    // Read anew on each call, so a test moves a running server to the next day just by storing a
    // new number in today_.
    c.lobby.today = [this] { return today_.load(); };
    return c;
  }
  /// A fresh client logged in with the guest's stored name, answer in `result`.
  std::unique_ptr<LobbyClient> loginAgain(const std::string& credential, MLoginResult& result) {
    // The credential serves as both account name and password. On a failed login the expectation
    // is recorded and `result` keeps its old contents, so a caller that passes a used object may
    // see earlier values.
    auto client = connectLobby();
    EXPECT_TRUE(client->checkVersion().has_value());
    const auto login = client->login(credential, credential);
    EXPECT_TRUE(login.has_value());
    if (login) result = *login;
    return client;
  }

  // Atomic because the test writes it while the server may be reading it.
  std::atomic<int64_t> today_{20000};
};

// Walks one account through a claim, a second claim on the same day and the day after, reading the
// state back through fresh logins because the claim itself is never answered.
TEST_F(HallRequestTest, TheLoginAnnouncesTheGiftAndItIsTakenOnceADay) {
  MLoginResult first;
  auto client = loginGuest(first);
  ASSERT_TRUE(first.has_userinfo());
  const auto& info = first.userinfo();
  // For a new account days is 1 and gain is 1: the first day's gift is waiting. day1 to day7 carry
  // the configured amounts.
  EXPECT_EQ(info.days(), 1);
  EXPECT_EQ(info.gain(), 1);
  EXPECT_EQ(info.day1(), 100);
  EXPECT_EQ(info.day7(), 700);
  const int64_t coins = info.score();
  const std::string credential = devserver::splitGuestNickname(info.nickname()).credential;

  ASSERT_TRUE(client->sendLobby(gainGift(1)));
  // The log line is the only sign that the claim was handled. Waiting for it also makes sure that
  // the coins are added before anything below looks at them.
  EXPECT_TRUE(waitForLog("took the day-1 gift of 100 coins, now " + std::to_string(coins + 100)));
  EXPECT_FALSE(client->receiveLobby(kQuiet).has_value());  // the claim has no answer
  ASSERT_TRUE(client->sendLobby(gainGift(1)));
  EXPECT_TRUE(waitForLog("refused MGainGiftReq (kind 48): no daily gift waits for user"));

  // The same day: nothing waits, and the count holds the gift.
  MLoginResult second;
  // The returned client is dropped at once; only the login answer matters here.
  loginAgain(credential, second);
  EXPECT_EQ(second.userinfo().gain(), 0);
  EXPECT_EQ(second.userinfo().days(), 1);
  EXPECT_EQ(second.userinfo().score(), coins + 100);

  // The next day: day 2 waits.
  today_ = 20001;
  MLoginResult third;
  auto next = loginAgain(credential, third);
  EXPECT_EQ(third.userinfo().gain(), 1);
  EXPECT_EQ(third.userinfo().days(), 2);
  ASSERT_TRUE(next->sendLobby(gainGift(1)));
  // Day 2 pays the second configured amount, 200, because the gift was taken the day before.
  EXPECT_TRUE(waitForLog("took the day-2 gift of 200 coins"));
}

// Two separate refusals: without a login there is no account to pay, and a wrong type is turned
// down even for a logged-in user. The last claim shows that a refusal does not use up the day's
// gift.
TEST_F(HallRequestTest, AGiftOfAnotherTypeOrBeforeALoginIsRefused) {
  auto stranger = connectLobby();
  ASSERT_TRUE(stranger->sendLobby(gainGift(1)));
  EXPECT_TRUE(waitForLog("refused MGainGiftReq (kind 48): not logged in"));
  MLoginResult login;
  auto client = loginGuest(login);
  ASSERT_TRUE(client->sendLobby(gainGift(2)));
  EXPECT_TRUE(waitForLog("refused MGainGiftReq (kind 48): type 2 is not a daily gift"));
  ASSERT_TRUE(client->sendLobby(gainGift(1)));
  EXPECT_TRUE(waitForLog("took the day-1 gift"));
}

TEST_F(HallRequestTest, TheInboxAnswerBringsNewMessagesAndTheNoticesFollow) {
  MLoginResult login;
  auto client = loginGuest(login);
  const int64_t userId = login.userinfo().userid();
  // Two letters for the guest, written while the server is down.
  server_.reset();
  {
    // Declared before the log, whose callback holds a reference to it. The block ends before the
    // restart, so the stores are closed by the time the server opens the same folder.
    std::vector<std::string> ignored;
    devserver::ServerLog log{[&ignored](const std::string& line) { ignored.push_back(line); }};
    auto store = devserver::Store::open(folder_.path(), log);
    ASSERT_TRUE(store);
    auto inbox = devserver::InboxStore::open(*store, log);
    ASSERT_TRUE(inbox);
    // The same object is stored twice with only the title changed, so both letters share sender
    // and time and differ in title and in the number the store gives them.
    devserver::InboxMessage m;
    m.title = "欢迎";
    m.content = "hello";
    m.senderId = 1;
    m.senderName = "系统";
    m.sendTime = "2024-01-01 08:00:00";
    ASSERT_TRUE(inbox->add(userId, m));
    m.title = "second";
    ASSERT_TRUE(inbox->add(userId, m));
  }
  restart(config());
  const std::string credential =
      devserver::splitGuestNickname(login.userinfo().nickname()).credential;
  // The first connection ended with the old server. The guest returns as the same account, and
  // `login` now holds the new answer.
  client = loginAgain(credential, login);

  ASSERT_TRUE(client->sendLobby(messageRequest(0)));
  const auto inbox = client->receiveKind(W::MMessageResponse);
  ASSERT_TRUE(inbox.has_value());
  const protocol::MMessageResponse& answer = inbox->messageresponse();
  EXPECT_EQ(answer.type(), 1);
  EXPECT_EQ(answer.newcount(), 2);
  ASSERT_EQ(answer.message_size(), 2);
  EXPECT_EQ(answer.message(0).title(), "欢迎");
  EXPECT_EQ(answer.message(0).sendername(), "系统");
  EXPECT_EQ(answer.message(0).userid(), userId);
  // Messages come oldest first with rising ids, so the id of the last one is the right value for
  // the next request.
  EXPECT_LT(answer.message(0).id(), answer.message(1).id());
  // A single request brings two envelopes, the inbox answer and then the notices, so both have to
  // be received.
  const auto notices = client->receiveKind(W::MNoticeResponse);
  ASSERT_TRUE(notices.has_value());
  ASSERT_EQ(notices->noticeresponse().notice_size(), 2);
  EXPECT_EQ(notices->noticeresponse().notice(0).type(), 0);
  EXPECT_EQ(notices->noticeresponse().notice(0).source(), "系统");

  // Asked from the last one held: nothing new, the notices again.
  ASSERT_TRUE(client->sendLobby(messageRequest(answer.message(1).id())));
  // An empty inbox still gets its answer, with no messages in it, and the notices follow as
  // before.
  const auto none = client->receiveKind(W::MMessageResponse);
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(none->messageresponse().message_size(), 0);
  EXPECT_TRUE(client->receiveKind(W::MNoticeResponse).has_value());
}

TEST_F(HallRequestTest, TheInboxIsRefusedBeforeALogin) {
  auto client = connectLobby();
  ASSERT_TRUE(client->sendLobby(messageRequest(0)));
  EXPECT_TRUE(waitForLog("refused MMessageRequest (kind 33): not logged in"));
  // This refusal shows in the log only. The paid broadcast below is different: its refusal is also
  // sent to the client.
  EXPECT_FALSE(client->receiveLobby(kQuiet).has_value());
}

TEST_F(HallRequestTest, APaidBroadcastIsRefusedWithItsAnswer) {
  MLoginResult login;
  auto client = loginGuest(login);
  W broadcast;
  broadcast.set_messagetype(W::MNoticeCreateRequest);
  broadcast.mutable_noticecreaterequest()->set_content(
      "我有游戏币要出售，有需要的就到5173平台上来交易。");
  broadcast.mutable_noticecreaterequest()->set_type(1);
  broadcast.mutable_noticecreaterequest()->set_source("游客");
  ASSERT_TRUE(client->sendLobby(broadcast));
  const auto answer = client->receiveKind(W::MNoticeCreateResponse);
  ASSERT_TRUE(answer.has_value());
  // Status 1 reports the refusal, and the id stays 0 because no notice was created.
  EXPECT_EQ(answer->noticecreateresponse().status(), 1);
  EXPECT_EQ(answer->noticecreateresponse().id(), 0);
  EXPECT_TRUE(waitForLog("refused MNoticeCreateRequest (kind 37): paid broadcasts are not served"));
}

}  // namespace
}  // namespace devserver_test
