// The lobby's account and offer answers over real loopback sockets: SMS codes, the upgrade to a
// phone account and its login, password, nickname and sex changes, pictures, the game record
// and the rankings paged, charge orders priced by the server and paid only in sandbox mode,
// activities and their rewards, and the inbox.
#include "ServerFixture.h"
#include "ScriptedPlayer.h"

#include "devserver/CommandLine.h"
#include "devserver/ServerLog.h"
#include "devserver/lobby/LobbyClock.h"
#include "devserver/store/Store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>
#include <variant>

namespace devserver_test {
namespace {

using devserver::LobbyClient;
using W = protocol::MMessageWrapper;
using protocol::MLoginResult;

// The fixture tests send protobuf envelopes to a running lobby, check the reply of the expected
// kind and then often search the server log, because some refusals are logged and get no reply at
// all. For those, a wait of kQuiet shows that nothing came back. State builds up on the server
// within a test, so the order of requests matters: a code is asked for before an upgrade, and an
// order is placed before it is confirmed. Where a test needs coins, history or played hands
// already in place, it writes them into the store file beside the running server. The closing
// tests call the command-line parser and the store directly.
constexpr devserver::Milliseconds kQuiet{150};
constexpr const char* kNumber = "13800138000";
// The log shows a number with its middle four digits starred: 138 0013 8000 becomes 138****8000.
// Tests search for this form and require that the full number never appears.
constexpr const char* kMasked = "138****8000";

// Gives the account tests guest logins, half-filled requests to complete, and two ways into the
// store file: through Store, and through plain SQL. Helpers that return a value use EXPECT,
// because an ASSERT failure returns void and would not compile there, so a test goes on after a
// helper has failed.
class LobbyAccountsTest : public ServerFixture {
 protected:
  // A logged-in guest. The credential serves as both name and password when the same guest logs in
  // again on another connection.
  struct SPlayer {
    std::unique_ptr<LobbyClient> client;
    int64_t userId = 0;
    std::string credential;
  };
  SPlayer newGuest() {
    MLoginResult login;
    SPlayer player;
    player.client = loginGuest(login);
    EXPECT_EQ(login.loginresulttype(), MLoginResult::LOGINOK);
    player.userId = login.userinfo().userid();
    // The login reply packs the credential into the nickname, so it has to be split out here.
    // Later logins of the same guest depend on it.
    player.credential = devserver::splitGuestNickname(login.userinfo().nickname()).credential;
    return player;
  }
  /// Sends `request` and returns the next envelope of `kind`.
  static std::optional<W> ask(LobbyClient& client, const W& request, W::MMessageType kind) {
    // Use this for requests that get a reply, including a reply with success false. Refusals that
    // are just logged are sent with sendLobby and checked with waitForLog.
    EXPECT_TRUE(client.sendLobby(request));
    return client.receiveKind(kind);
  }
  static W smsRequest(const std::string& mobile) {
    W envelope;
    envelope.set_messagetype(W::MSmsMessageReq);
    envelope.mutable_smsmessagereq()->set_mobile(mobile);
    return envelope;
  }
  // Sets the user id alone. The fields a test adds decide what is asked for: a password alone
  // changes the password, a mobile alone binds a phone, and nickname with sex edits the profile.
  static W change(int64_t userId) {
    W envelope;
    envelope.set_messagetype(W::MProfileChange);
    envelope.mutable_profilechange()->set_userid(userId);
    return envelope;
  }
  // An upgrade names the same number three times: as nickname, as mobile, and in the username
  // behind a prefix, giving 手机13800138000. The mismatch case below breaks exactly this agreement.
  static W upgrade(int64_t userId, const std::string& mobile, const std::string& password) {
    W envelope = change(userId);
    protocol::MProfileChange& c = *envelope.mutable_profilechange();
    c.set_nickname(mobile);
    c.set_username("手机" + mobile);
    c.set_password(password);
    c.set_mobile(mobile);
    return envelope;
  }
  /// The code the "SMS gateway" wrote to the log for `masked`, or "".
  std::string codeFromLog(const std::string& masked) {
    const std::string marker = "sms gateway: to " + masked;
    // The line has to be there before the lines are scanned, since the scan runs once and does not
    // wait.
    EXPECT_TRUE(waitForLog(marker));
    std::string code;
    for (const std::string& line : logLines()) {
      if (line.find(marker) == std::string::npos) continue;
      // The code is whatever follows the last space. Each match overwrites the one before, so the
      // newest code sent to this number wins.
      code = line.substr(line.rfind(' ') + 1);
    }
    return code;
  }
  /// Opens the store beside the running server (a second connection to its file).
  std::unique_ptr<devserver::Store> openStore() {
    // The store gets the silent storeLog_, so its own messages stay out of the server log that the
    // tests search.
    auto store = devserver::Store::open(folder_.path(), storeLog_);
    EXPECT_NE(store, nullptr);
    return store;
  }
  /// Sets the hands an account has played, as the table server does when it settles them.
  void setHandsPlayed(int64_t userId, int64_t hands) {
    // Writes total_count with plain SQL on a connection of its own, so the running server has to
    // pick up a change it did not make itself.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder_.path() + "/" + devserver::Store::kFileName).c_str(), &db),
              SQLITE_OK);
    // The server has the same file open. With this timeout SQLite retries a locked database for up
    // to five seconds instead of failing at once.
    sqlite3_busy_timeout(db, 5000);
    const std::string sql = "UPDATE accounts SET total_count = " + std::to_string(hands) +
                            " WHERE user_id = " + std::to_string(userId);
    // An id without a row changes nothing and still gives SQLITE_OK, so a wrong user id would show
    // up only in the test's later progress check.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  // Drops every message. As a fixture member it outlives the stores that a test body opens with
  // it.
  devserver::ServerLog storeLog_{[](const std::string&) {}};
};

// --- SMS codes ----------------------------------------------------------------------------------

TEST_F(LobbyAccountsTest, ACodeGoesToTheLogAndToTheClientOncePerMinute) {
  SPlayer player = newGuest();
  const std::optional<W> answer = ask(*player.client, smsRequest(kNumber), W::MSmsMessageRep);
  ASSERT_TRUE(answer.has_value());
  const std::string code = answer->smsmessagerep().verifycode();
  EXPECT_EQ(code.size(), 6u);
  EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);
  // The code in the reply and the one in the log must be the same, so a developer can read it from
  // either place.
  EXPECT_EQ(codeFromLog(kMasked), code);
  expectNeverLogged(kNumber);

  // A different number is refused as well, so the one-minute limit is not counted per number.
  ASSERT_TRUE(player.client->sendLobby(smsRequest("13900139000")));
  EXPECT_TRUE(waitForLog("refused MSmsMessageReq (kind 46): a code went out"));
  // Ten digits, a letter in the eleventh place, twelve digits, and nothing at all. The check after
  // the loop covers these and the refusal above together: no envelope of any kind may arrive.
  for (const char* bad : {"1380013800", "1380013800a", "138001380001", ""}) {
    ASSERT_TRUE(player.client->sendLobby(smsRequest(bad)));
  }
  EXPECT_FALSE(player.client->receiveLobby(kQuiet).has_value()) << "refusals send no code";
}

TEST_F(LobbyAccountsTest, NoCodeBeforeALogin) {
  // Connected but not logged in, so the refusal must come from the missing login and not from the
  // number, which is well formed.
  auto client = connectLobby();
  ASSERT_TRUE(client->sendLobby(smsRequest(kNumber)));
  EXPECT_TRUE(waitForLog("refused MSmsMessageReq (kind 46): not logged in"));
}

// --- the upgrade to a phone account --------------------------------------------------------------

TEST_F(LobbyAccountsTest, AGuestBecomesAPhoneAccountAndLogsInWithItsNumber) {
  SPlayer player = newGuest();
  // upgrade() has no field for the code. The server goes by having sent one to this number, so
  // this request has to come first, even though the test ignores the digits.
  ASSERT_TRUE(ask(*player.client, smsRequest(kNumber), W::MSmsMessageRep).has_value());
  const std::optional<W> answer =
      ask(*player.client, upgrade(player.userId, kNumber, "secret1"), W::MProfileChangeResult);
  ASSERT_TRUE(answer.has_value());
  const protocol::MProfileChangeResult& result = answer->profilechangeresult();
  ASSERT_TRUE(result.success());
  EXPECT_EQ(result.username(), std::string("手机") + kNumber);
  EXPECT_EQ(result.password(), "secret1");
  EXPECT_EQ(result.mobile(), kNumber);
  // The request carried the phone number as nickname. The reply must still show the guest
  // nickname, which is built from the user id.
  EXPECT_EQ(result.nickname(), "游客" + std::to_string(player.userId)) << "the nickname stays";
  expectNeverLogged("secret1");
  expectNeverLogged(kNumber);

  // A second connection proves that the new name and password were stored, and do not just hold
  // for the session that made the change.
  auto phone = connectLobby();
  ASSERT_TRUE(phone->checkVersion().has_value());
  const auto login = phone->login(std::string("手机") + kNumber, "secret1");
  ASSERT_TRUE(login.has_value());
  ASSERT_EQ(login->loginresulttype(), MLoginResult::LOGINOK);
  EXPECT_EQ(login->userinfo().userid(), player.userId);
  auto old = connectLobby();
  ASSERT_TRUE(old->checkVersion().has_value());
  // The account is the same, but its login name was replaced, so the old credential no longer
  // finds it.
  EXPECT_EQ(old->login(player.credential, player.credential)->loginresulttype(),
            MLoginResult::LOGININCORRECT)
      << "the guest name is gone";
}

TEST_F(LobbyAccountsTest, AnUpgradeNeedsAFreshCodeForItsOwnNumber) {
  SPlayer first = newGuest();
  // No code has been asked for yet, so an otherwise correct upgrade is answered with success
  // false.
  const std::optional<W> early =
      ask(*first.client, upgrade(first.userId, kNumber, "secret1"), W::MProfileChangeResult);
  ASSERT_TRUE(early.has_value());
  EXPECT_FALSE(early->profilechangeresult().success());
  EXPECT_TRUE(waitForLog("no fresh code was sent for 138****8000"));

  ASSERT_TRUE(ask(*first.client, smsRequest(kNumber), W::MSmsMessageRep).has_value());
  struct Bad {
    W request;
    const char* reason;
  };
  // Nickname and username still hold kNumber while mobile holds another number, so the three no
  // longer agree.
  W mismatched = upgrade(first.userId, kNumber, "secret1");
  mismatched.mutable_profilechange()->set_mobile("13900139000");
  // Each row breaks one rule after a code went out for kNumber: a number without a code, fields
  // that disagree, a password too short at 2 bytes and one too long at 21. The seven bytes of
  // "secret1" are accepted afterwards.
  const Bad bad[] = {
      {upgrade(first.userId, "13900139000", "secret1"), "no fresh code was sent for 139****9000"},
      {mismatched, "an upgrade needs"},
      {upgrade(first.userId, kNumber, "ab"), "a password of 2 bytes"},
      {upgrade(first.userId, kNumber, std::string(21, 'x')), "a password of 21 bytes"},
  };
  for (const Bad& b : bad) {
    // These refusals are answered as well as logged, so both the reply and the reason are checked.
    const std::optional<W> answer = ask(*first.client, b.request, W::MProfileChangeResult);
    ASSERT_TRUE(answer.has_value()) << b.reason;
    EXPECT_FALSE(answer->profilechangeresult().success()) << b.reason;
    EXPECT_TRUE(waitForLog(b.reason));
  }
  // The code still works after the refusals; once used it is gone.
  ASSERT_TRUE(ask(*first.client, upgrade(first.userId, kNumber, "secret1"), W::MProfileChangeResult)
                  ->profilechangeresult()
                  .success());

  // A second account cannot take the number, even with a code of its own.
  SPlayer second = newGuest();
  // This account gets a code for the same number straight away, so the one-minute limit belongs to
  // the player. The upgrade then fails because the number is bound, not for want of a code.
  ASSERT_TRUE(ask(*second.client, smsRequest(kNumber), W::MSmsMessageRep).has_value());
  const std::optional<W> taken =
      ask(*second.client, upgrade(second.userId, kNumber, "other1"), W::MProfileChangeResult);
  EXPECT_FALSE(taken->profilechangeresult().success());
  EXPECT_TRUE(waitForLog("138****8000 is bound to another account"));
}

TEST_F(LobbyAccountsTest, APhoneAccountChangesItsPassword) {
  SPlayer player = newGuest();
  ASSERT_TRUE(ask(*player.client, smsRequest(kNumber), W::MSmsMessageRep).has_value());
  ASSERT_TRUE(
      ask(*player.client, upgrade(player.userId, kNumber, "secret1"), W::MProfileChangeResult)
          ->profilechangeresult()
          .success());
  // Password is the one field set besides the id, which makes this a password change and not a
  // second upgrade. No new code is asked for.
  W password = change(player.userId);
  password.mutable_profilechange()->set_password("better2");
  const std::optional<W> answer = ask(*player.client, password, W::MProfileChangeResult);
  ASSERT_TRUE(answer->profilechangeresult().success());
  EXPECT_EQ(answer->profilechangeresult().password(), "better2");
  auto again = connectLobby();
  ASSERT_TRUE(again->checkVersion().has_value());
  EXPECT_EQ(again->login(std::string("手机") + kNumber, "better2")->loginresulttype(),
            MLoginResult::LOGINOK);

  // A guest has no password of its own to change.
  SPlayer guest = newGuest();
  // A guest logs in with its credential as name and password, so the same request that worked for
  // the phone account is refused here.
  W guestPassword = change(guest.userId);
  guestPassword.mutable_profilechange()->set_password("better2");
  EXPECT_FALSE(
      ask(*guest.client, guestPassword, W::MProfileChangeResult)->profilechangeresult().success());
  EXPECT_TRUE(waitForLog("only a phone account sets its password"));
}

TEST_F(LobbyAccountsTest, APhoneIsBoundWithItsCodeAndWeixinIsNotServed) {
  SPlayer player = newGuest();
  // The same envelope is sent three times: refused before a code exists, accepted after one was
  // sent, and refused again because the first success used the code up.
  W bind = change(player.userId);
  bind.mutable_profilechange()->set_mobile(kNumber);
  EXPECT_FALSE(ask(*player.client, bind, W::MProfileChangeResult)->profilechangeresult().success());
  ASSERT_TRUE(ask(*player.client, smsRequest(kNumber), W::MSmsMessageRep).has_value());
  const std::optional<W> bound = ask(*player.client, bind, W::MProfileChangeResult);
  ASSERT_TRUE(bound->profilechangeresult().success());
  EXPECT_EQ(bound->profilechangeresult().mobile(), kNumber);
  EXPECT_FALSE(bound->profilechangeresult().has_username()) << "a guest's name is its credential";
  EXPECT_FALSE(ask(*player.client, bind, W::MProfileChangeResult)->profilechangeresult().success())
      << "the code is used up";

  W weixin = change(player.userId);
  // The 微信认证 prefix marks the name as a WeChat binding. The part behind it must stay out of the
  // log even though the request is refused.
  weixin.mutable_profilechange()->set_username("微信认证wx-secret");
  EXPECT_FALSE(
      ask(*player.client, weixin, W::MProfileChangeResult)->profilechangeresult().success());
  EXPECT_TRUE(waitForLog("WeChat bindings are not served"));
  expectNeverLogged("wx-secret");
}

// --- nickname, sex, picture ----------------------------------------------------------------------

TEST_F(LobbyAccountsTest, NicknameAndSexChangesAreCheckedAndAnswered) {
  SPlayer player = newGuest();
  // The two "after" fields are compared in accepted rows alone, so refused rows leave them blank.
  struct Case {
    const char* nickname;
    int sex;
    bool accepted;
    const char* nicknameAfter;
    int sexAfter;
  };
  // Rows run in order on one account and build on each other. A sex of -1 makes the request a
  // nickname change, while 1 makes it a sex change that ignores the nickname sent, so the second
  // row still expects 小明 from the first. Length counts in UTF-8 bytes: 16 Chinese characters of 3
  // bytes make the 48 that are refused. In the last row the sex, 2, is out of range.
  const Case cases[] = {
      {"小明", -1, true, "小明", 0},
      {"别名", 1, true, "小明", 1},  // a sex change keeps the nickname
      {"", -1, false, "", 0},
      {"系统管理员", -1, false, "", 0},
      {"这个名字有点儿太长了太长了太长了", -1, false, "", 0},  // 48 bytes
      {"tab\there", -1, false, "", 0},
      {"x", 2, false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nickname);
    W request = change(player.userId);
    request.mutable_profilechange()->set_nickname(c.nickname);
    request.mutable_profilechange()->set_sex(c.sex);
    const std::optional<W> answer = ask(*player.client, request, W::MProfileChangeResult);
    ASSERT_TRUE(answer.has_value());
    const protocol::MProfileChangeResult& result = answer->profilechangeresult();
    EXPECT_EQ(result.success(), c.accepted);
    // Refusals carry the user id too, so this is checked before looking at the outcome.
    EXPECT_EQ(result.userid(), player.userId);
    if (c.accepted) {
      EXPECT_EQ(result.nickname(), c.nicknameAfter);
      EXPECT_EQ(result.sex(), c.sexAfter);
    }
  }
  SPlayer other = newGuest();
  // Sent over the other guest's connection, so the id in the message disagrees with the logged-in
  // user.
  W foreign = change(player.userId);  // another user's id
  foreign.mutable_profilechange()->set_nickname("hijack");
  foreign.mutable_profilechange()->set_sex(-1);
  EXPECT_FALSE(
      ask(*other.client, foreign, W::MProfileChangeResult)->profilechangeresult().success());
  auto login = connectLobby();
  ASSERT_TRUE(login->checkVersion().has_value());
  // A fresh login reads back what was kept: neither "hijack" nor the ignored 别名 replaced the
  // nickname.
  EXPECT_EQ(login->login(player.credential, player.credential)->userinfo().nickname(), "小明");
}

TEST_F(LobbyAccountsTest, APictureIsKeptWhenItIsOne) {
  SPlayer player = newGuest();
  W avatar;
  avatar.set_messagetype(W::MUpdateAvatar);
  avatar.mutable_updateavatar()->set_userid(player.userId);
  // The eight bytes of the PNG signature plus the four of "rest" give the 12 bytes in the log
  // line. The signature is enough to count as a picture here; the rest need not be valid image
  // data.
  avatar.mutable_updateavatar()->set_avatar(std::string("\x89PNG\r\n\x1a\n", 8) + "rest");
  ASSERT_TRUE(player.client->sendLobby(avatar));
  // Neither outcome is checked through a reply, so the log tells a kept picture from a refused
  // one.
  EXPECT_TRUE(waitForLog("keeps a picture of 12 bytes"));
  avatar.mutable_updateavatar()->set_avatar("not a picture");
  ASSERT_TRUE(player.client->sendLobby(avatar));
  EXPECT_TRUE(waitForLog("refused MUpdateAvatar (kind 29): a picture of 13 bytes"));
}

// --- game record and rankings --------------------------------------------------------------------

TEST_F(LobbyAccountsTest, TheGameRecordIsPagedNewestFirst) {
  SPlayer player = newGuest();
  {
    // The block closes this second store connection before the server is asked for pages.
    auto store = openStore();
    for (int i = 1; i <= 12; ++i) {
      devserver::HistoryEntry hand;
      hand.roomId = 1 + i % 8;
      hand.bet = 10;
      hand.score = i % 2 == 0 ? 100 * i : -100 * i;
      hand.winType =
          i % 2 == 0 ? devserver::HistoryEntry::kLandlordWon : devserver::HistoryEntry::kFarmerLost;
      hand.at = 1425517323 + i;  // 2015-03-05
      ASSERT_TRUE(store->addHistory(player.userId, hand));
    }
  }
  const auto page = [&player](int number, int size) {
    W request;
    request.set_messagetype(W::MHistory);
    request.mutable_history()->set_userid(player.userId);
    request.mutable_history()->set_page(number);
    request.mutable_history()->set_pagesize(size);
    return ask(*player.client, request, W::MHistoryResult);
  };
  // 12 lines of 5: 3 pages, 5 + 5 + 2, the newest (line 12) first.
  std::optional<W> first = page(1, 5);
  ASSERT_TRUE(first.has_value());
  // count holds pages, not lines: 12 lines at 5 a page round up to 3.
  EXPECT_EQ(first->historyresult().count(), 3);
  EXPECT_EQ(first->historyresult().page(), 1);
  ASSERT_EQ(first->historyresult().historyrecord().record_size(), 5);
  const auto& newest = first->historyresult().historyrecord().record(0);
  EXPECT_EQ(newest.score(), 1200);
  EXPECT_EQ(newest.roomid(), 5);
  EXPECT_EQ(newest.wintype(), 0);
  EXPECT_EQ(newest.date(), devserver::localDate(1425517335));
  EXPECT_EQ(newest.time(), devserver::localTime(1425517335));
  EXPECT_EQ(page(3, 5)->historyresult().historyrecord().record_size(), 2);
  EXPECT_EQ(page(3, 5)->historyresult().historyrecord().record(1).score(), -100);
  // A page past the end is still answered, just without a record. Page 0 and sizes 0 and 21 get no
  // reply.
  EXPECT_FALSE(page(4, 5)->historyresult().has_historyrecord()) << "past the end";
  for (const auto& [number, size] : {std::pair{0, 5}, std::pair{1, 0}, std::pair{1, 21}}) {
    W request;
    request.set_messagetype(W::MHistory);
    request.mutable_history()->set_userid(player.userId);
    request.mutable_history()->set_page(number);
    request.mutable_history()->set_pagesize(size);
    ASSERT_TRUE(player.client->sendLobby(request));
  }
  EXPECT_FALSE(player.client->receiveLobby(kQuiet).has_value());
  EXPECT_TRUE(waitForLog("refused MHistory (kind 13): page 0 of 5 lines"));
}

TEST_F(LobbyAccountsTest, AHandTheTableServerSettledIsInTheGameRecord) {
  devserver::DevServerConfig config = defaultConfig();
  // Zero waits let the hand start and run without real-time pauses. The restart replaces the
  // server, so the player connects and reads the ports after it.
  config.tables.seed = 7;
  config.tables.botWait = devserver::Milliseconds(0);
  config.tables.botDelay = devserver::Milliseconds(0);
  config.tables.dealWait = devserver::Milliseconds(0);
  restart(config);
  constexpr int kRoom = 1;
  ScriptedPlayer player;
  ASSERT_TRUE(player.login(server_->ports().lobby));
  ASSERT_TRUE(player.enter(server_->ports().tablePort(kRoom), kRoom));
  ASSERT_TRUE(player.playHand());
  const auto& end = player.last(ScriptedPlayer::W::RCardEndResult).cardendresult();
  int64_t score = 0;
  // The result carries a score per seat. The player's own is picked by position, because the
  // history line must repeat that figure.
  for (const auto& seat : end.scoreend()) {
    if (seat.positionid() == player.seat) score = seat.score();
  }

  W history;
  history.set_messagetype(W::MHistory);
  history.mutable_history()->set_userid(player.userId);
  history.mutable_history()->set_page(1);
  history.mutable_history()->set_pagesize(5);
  const std::optional<W> answer = ask(player.lobby, history, W::MHistoryResult);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->historyresult().count(), 1);
  ASSERT_EQ(answer->historyresult().historyrecord().record_size(), 1);
  const auto& line = answer->historyresult().historyrecord().record(0);
  EXPECT_EQ(line.roomid(), kRoom);
  EXPECT_EQ(line.bet(), 50);  // the room's base score
  EXPECT_EQ(line.score(), score);
  const bool landlord = player.seat == end.dzpos();
  const bool won = score > 0;
  // The win type joins role and outcome: 0 landlord won, 1 farmer won, 2 landlord lost, 3 farmer
  // lost. A landlord with a negative score therefore expects 2. A score of 0 would count as lost.
  EXPECT_EQ(line.wintype(), won ? (landlord ? 0 : 1) : (landlord ? 2 : 3));
}

TEST_F(LobbyAccountsTest, RankingsOrderTheAccountsByTheirKind) {
  SPlayer rich = newGuest();
  SPlayer winner = newGuest();
  SPlayer plain = newGuest();
  {
    auto store = openStore();
    // Guests start with 10000 coins, so this one reaches the 100000 expected below. The other two
    // stay level and fall back on user id, where the earlier account comes first.
    ASSERT_TRUE(store->addCoins(rich.userId, 90000));
    (void)store;
  }
  const auto ranking = [](LobbyClient& client, int64_t kind) {
    W request;
    request.set_messagetype(W::MScoreRank);
    // In this message the userid field carries the kind of ranking, not an account. The reply
    // repeats it in the same field.
    request.mutable_scorerank()->set_userid(kind);
    request.mutable_scorerank()->set_page(1);
    request.mutable_scorerank()->set_pagesize(30);
    return ask(client, request, W::MScoreRankResult);
  };
  const std::optional<W> coins = ranking(*plain.client, 0);
  ASSERT_TRUE(coins.has_value());
  EXPECT_EQ(coins->scorerankresult().userid(), 0);
  const auto& records = coins->scorerankresult().scorerankrecord();
  // The store starts empty for the test, so the three guests are the whole ranking.
  ASSERT_EQ(records.record_size(), 3);
  EXPECT_EQ(records.record(0).userid(), rich.userId);
  EXPECT_EQ(records.record(0).score(), 100000);
  EXPECT_EQ(records.record(0).rank(), 1);
  EXPECT_EQ(records.record(1).userid(), winner.userId) << "ties by user id";
  EXPECT_EQ(records.record(2).rank(), 3);
  EXPECT_EQ(ranking(*plain.client, 3)->scorerankresult().userid(), 3);

  W bad;
  bad.set_messagetype(W::MScoreRank);
  // Kind 3 was answered above and 4 is refused. The refusal is looked for in the log.
  bad.mutable_scorerank()->set_userid(4);
  bad.mutable_scorerank()->set_page(1);
  bad.mutable_scorerank()->set_pagesize(30);
  ASSERT_TRUE(plain.client->sendLobby(bad));
  EXPECT_TRUE(waitForLog("refused MScoreRank (kind 21): ranking 4"));
}

// --- charging ------------------------------------------------------------------------------------

W chargeOrder(int64_t userId, int goodId, const std::string& orderNo, int money, int64_t score) {
  // Money, score and name are just what the client claims. Tests pass true or false figures here
  // and check what the server makes of them.
  W envelope;
  envelope.set_messagetype(W::MChargeOrder);
  protocol::MChargeOrder& order = *envelope.mutable_chargeorder();
  order.set_userid(userId);
  order.set_goodid(goodId);
  order.set_orderno(orderNo);
  order.set_money(money);
  order.set_score(score);
  order.set_goodname("x");
  order.set_paychannel(1);
  return envelope;
}

// Confirms payment of an order placed earlier under the same number. A quantity other than 1 is
// used to provoke a refusal.
W charge(const std::string& orderNo, int quantity = 1) {
  W envelope;
  envelope.set_messagetype(W::MCharge);
  envelope.mutable_charge()->set_orderno(orderNo);
  envelope.mutable_charge()->set_quantity(quantity);
  return envelope;
}

TEST_F(LobbyAccountsTest, AnOrderIsPricedByItsPackNotByTheClient) {
  SPlayer player = newGuest();
  // The client claims a 1-fen price for a million coins.
  const std::optional<W> answer =
      ask(*player.client, chargeOrder(player.userId, 101, "150305100000103723", 1, 1000000),
          W::MChargeOrderResult);
  ASSERT_TRUE(answer.has_value());
  const protocol::MChargeOrderResult& result = answer->chargeorderresult();
  ASSERT_TRUE(result.success());
  EXPECT_EQ(result.goodid(), 101);
  // The pack's own price and name come back in place of the 1 and the "x" that were sent.
  EXPECT_EQ(result.money(), 150);
  EXPECT_EQ(result.goodname(), "1万金");
  EXPECT_EQ(result.orderno(), "150305100000103723");
  EXPECT_EQ(result.paychannel(), 1);
  EXPECT_TRUE(waitForLog("pack 101 is priced by the catalogue"));

  struct Case {
    W request;
    const char* reason;
  };
  // Each row breaks one rule: a number already used by the order above, an unknown pack, a letter
  // in the number, 41 digits where 40 is the limit, and another user's id. The first row has the
  // right price, so the reused number alone is at fault.
  const Case refused[] = {
      {chargeOrder(player.userId, 101, "150305100000103723", 150, 10000), "is taken"},
      {chargeOrder(player.userId, 110, "1", 150, 10000), "no pack 110"},
      {chargeOrder(player.userId, 101, "12ab", 150, 10000), "not 1 to 40 digits"},
      {chargeOrder(player.userId, 101, std::string(41, '1'), 150, 10000), "not 1 to 40 digits"},
      {chargeOrder(player.userId + 1, 101, "2", 150, 10000), "not the logged-in user"},
  };
  for (const Case& c : refused) {
    const std::optional<W> failure = ask(*player.client, c.request, W::MChargeOrderResult);
    ASSERT_TRUE(failure.has_value()) << c.reason;
    EXPECT_FALSE(failure->chargeorderresult().success()) << c.reason;
    EXPECT_TRUE(waitForLog(c.reason));
  }
}

TEST_F(LobbyAccountsTest, WithoutSandboxAPaymentConfirmationGrantsNothing) {
  SPlayer player = newGuest();
  ASSERT_TRUE(
      ask(*player.client, chargeOrder(player.userId, 102, "77", 600, 50000), W::MChargeOrderResult)
          ->chargeorderresult()
          .success());
  // The order itself was accepted; it is the confirmation that fails outside sandbox mode. The
  // reply still carries the balance, unchanged at 10000.
  const std::optional<W> answer = ask(*player.client, charge("77"), W::MChargeResult);
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(answer->chargeresult().success());
  EXPECT_EQ(answer->chargeresult().score(), 10000) << "the coins as they are";
  EXPECT_TRUE(waitForLog("payments are confirmed only in sandbox mode"));
}

TEST_F(LobbyAccountsTest, InSandboxAConfirmedOrderGrantsItsCoinsOnce) {
  devserver::DevServerConfig config = defaultConfig();
  config.lobby.sandbox = true;
  // Restart before the guest logs in, since a connection to the previous server would be of no
  // use.
  restart(config);
  SPlayer player = newGuest();
  ASSERT_TRUE(
      ask(*player.client, chargeOrder(player.userId, 101, "88", 150, 10000), W::MChargeOrderResult)
          ->chargeorderresult()
          .success());
  const std::optional<W> paid = ask(*player.client, charge("88"), W::MChargeResult);
  ASSERT_TRUE(paid.has_value());
  const protocol::MChargeResult& result = paid->chargeresult();
  ASSERT_TRUE(result.success());
  // The starting 10000 plus the pack's 10000.
  EXPECT_EQ(result.score(), 20000);
  EXPECT_EQ(result.orderno(), "88");
  ASSERT_EQ(result.chargerecord().record_size(), 1);
  EXPECT_EQ(result.chargerecord().record(0).money(), 150);
  EXPECT_EQ(result.chargerecord().record(0).score(), 10000);
  EXPECT_EQ(result.chargerecord().record(0).paychannel(), 1);

  // The order is already paid, so the second confirmation fails and the balance stays at 20000.
  const std::optional<W> again = ask(*player.client, charge("88"), W::MChargeResult);
  EXPECT_FALSE(again->chargeresult().success());
  EXPECT_EQ(again->chargeresult().score(), 20000);
  EXPECT_FALSE(ask(*player.client, charge("nope"), W::MChargeResult)->chargeresult().success());
  // Order 89 is never paid. It stays open through both refusals below, first for a quantity of 2
  // and then for coming from another account.
  ASSERT_TRUE(
      ask(*player.client, chargeOrder(player.userId, 101, "89", 150, 10000), W::MChargeOrderResult)
          ->chargeorderresult()
          .success());
  EXPECT_FALSE(ask(*player.client, charge("89", 2), W::MChargeResult)->chargeresult().success());

  // Another account cannot confirm it.
  SPlayer other = newGuest();
  EXPECT_FALSE(ask(*other.client, charge("89"), W::MChargeResult)->chargeresult().success());

  // The purchase is in the game record.
  W history;
  history.set_messagetype(W::MHistory);
  history.mutable_history()->set_userid(player.userId);
  history.mutable_history()->set_page(1);
  history.mutable_history()->set_pagesize(5);
  const std::optional<W> record = ask(*player.client, history, W::MHistoryResult);
  // Two orders were placed, but there is one line: a purchase enters the record when it is paid,
  // not when it is ordered.
  ASSERT_EQ(record->historyresult().historyrecord().record_size(), 1);
  const auto& line = record->historyresult().historyrecord().record(0);
  // Purchases share the history list with hands and take the win type after the four hand
  // outcomes, 0 to 3.
  EXPECT_EQ(line.wintype(), 4);
  EXPECT_EQ(line.bet(), -7);
  EXPECT_EQ(line.score(), 10000);
}

// --- activities ----------------------------------------------------------------------------------

TEST_F(LobbyAccountsTest, ActivitiesListTheirProgressAndGiveTheirRewardOnce) {
  SPlayer player = newGuest();
  // The same request is sent again later to watch the first activity's status go from 0, not
  // reached, through 1, ready to claim, to 2, taken.
  W list;
  list.set_messagetype(W::MActiveListReq);
  list.mutable_activelistreq()->set_userid(player.userId);
  const std::optional<W> answer = ask(*player.client, list, W::MActiveListRep);
  ASSERT_TRUE(answer.has_value());
  ASSERT_GE(answer->activelistrep().mactive_size(), 4);
  const auto& task = answer->activelistrep().mactive(0);
  EXPECT_EQ(task.itype(), 1);
  EXPECT_EQ(task.ivalue(), 3);
  EXPECT_EQ(task.progress(), 0);
  EXPECT_EQ(task.status(), 0);

  const auto claim = [&player](int id) {
    W request;
    request.set_messagetype(W::MActiveGetReq);
    request.mutable_activegetreq()->set_activeid(id);
    request.mutable_activegetreq()->set_userid(player.userId);
    return request;
  };
  // Refused claims are logged without a reply, so they are sent with sendLobby. The silence check
  // further down covers all of them at once.
  ASSERT_TRUE(player.client->sendLobby(claim(1)));
  EXPECT_TRUE(waitForLog("activity 1 is at 0 of 3"));
  const std::optional<W> video = ask(*player.client, claim(3), W::MActiveGetRep);
  ASSERT_TRUE(video.has_value());
  // The starting 10000 plus a reward of 500.
  EXPECT_EQ(video->activegetrep().igold(), 10500);
  ASSERT_TRUE(player.client->sendLobby(claim(3)));
  EXPECT_TRUE(waitForLog("activity 3's reward is taken already today"));
  ASSERT_TRUE(player.client->sendLobby(claim(5)));
  EXPECT_TRUE(waitForLog("activity 5 gives no reward"));
  ASSERT_TRUE(player.client->sendLobby(claim(99)));
  EXPECT_TRUE(waitForLog("no activity 99"));

  // The reply to the one successful claim has been read by now, so anything still arriving would
  // answer a refused one.
  EXPECT_FALSE(player.client->receiveLobby(kQuiet).has_value());

  // Three hands played (the table server counts them): the first task is ready, and taken once.
  setHandsPlayed(player.userId, 3);
  // The server must read the count afresh, because it was changed in the file behind its back.
  const std::optional<W> ready = ask(*player.client, list, W::MActiveListRep);
  EXPECT_EQ(ready->activelistrep().mactive(0).progress(), 3);
  EXPECT_EQ(ready->activelistrep().mactive(0).status(), 1);
  // 10500 from before plus a reward of 2000.
  EXPECT_EQ(ask(*player.client, claim(1), W::MActiveGetRep)->activegetrep().igold(), 12500);
  EXPECT_EQ(ask(*player.client, list, W::MActiveListRep)->activelistrep().mactive(0).status(), 2);
  ASSERT_TRUE(player.client->sendLobby(claim(1)));
  EXPECT_TRUE(waitForLog("activity 1's reward is taken already"));
}

// --- inbox ---------------------------------------------------------------------------------------

TEST_F(LobbyAccountsTest, TheInboxWelcomesANewAccountAndListsWhatCameAfterTheLastId) {
  SPlayer player = newGuest();
  // The inbox answer, then the hall's notices that always follow it.
  const auto inbox = [&player](int64_t lastId) {
    W envelope;
    envelope.set_messagetype(W::MMessageRequest);
    envelope.mutable_messagerequest()->set_lastid(lastId);
    envelope.mutable_messagerequest()->set_type(1);
    std::optional<W> answer = ask(*player.client, envelope, W::MMessageResponse);
    // Reading the notices here keeps them from being left over when a test later looks at the next
    // answer.
    EXPECT_TRUE(player.client->receiveKind(W::MNoticeResponse).has_value());
    return answer;
  };
  const std::optional<W> first = inbox(0);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->messageresponse().type(), 1);
  ASSERT_EQ(first->messageresponse().message_size(), 1);
  const auto& welcome = first->messageresponse().message(0);
  EXPECT_EQ(welcome.title(), "欢迎来到斗地主");
  EXPECT_EQ(welcome.status(), 0);
  EXPECT_EQ(welcome.userid(), player.userId);
  // newcount counts unread messages. It drops to 0 once the message is marked read, while the
  // message stays in the list.
  EXPECT_EQ(first->messageresponse().newcount(), 1);

  // The last id itself is left out: asking with the welcome's own id returns nothing.
  const std::optional<W> none = inbox(welcome.id());
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(none->messageresponse().message_size(), 0);

  W read;
  read.set_messagetype(W::MMessageUpdateRequest);
  read.mutable_messageupdaterequest()->set_id(welcome.id());
  read.mutable_messageupdaterequest()->set_status(1);
  ASSERT_TRUE(player.client->sendLobby(read));
  // Asking from 0 again lists the message once more, so this reply shows whether the update took
  // effect.
  const std::optional<W> again = inbox(0);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->messageresponse().newcount(), 0);
  EXPECT_EQ(again->messageresponse().message_size(), 1) << "read, still listed";

  SPlayer other = newGuest();
  // The same update with the first account's message id, sent by another user, must be refused.
  ASSERT_TRUE(other.client->sendLobby(read));  // not its message
  EXPECT_TRUE(waitForLog("refused MMessageUpdateRequest (kind 39)"));
}

}  // namespace
}  // namespace devserver_test

namespace devserver_test {
namespace {

TEST(LobbyAccountsSettings, SandboxModeIsOffUnlessAsked) {
  const auto plain = devserver::parseCommandLine({});
  // The parser returns a variant. The type is asserted first because std::get on the wrong
  // alternative throws, which would hide the real failure.
  ASSERT_TRUE(std::holds_alternative<devserver::CommandLine>(plain));
  EXPECT_FALSE(std::get<devserver::CommandLine>(plain).config.lobby.sandbox);
  // Another option follows the flag, which shows that --sandbox takes no value and parsing goes on
  // after it.
  const auto sandbox = devserver::parseCommandLine({"--sandbox", "--lobby-port", "0"});
  ASSERT_TRUE(std::holds_alternative<devserver::CommandLine>(sandbox));
  EXPECT_TRUE(std::get<devserver::CommandLine>(sandbox).config.lobby.sandbox);
  EXPECT_NE(devserver::usageText().find("--sandbox"), std::string::npos);
}

TEST(LobbyAccountsStore, AStoreFileFromBeforeTheRecordsGainsThem) {
  test_support::TemporaryFolder folder{"ddz-records"};
  devserver::ServerLog log{[](const std::string&) {}};
  int64_t userId = 0;
  {
    // The block closes the store before the file is opened again with plain SQLite to drop its
    // tables.
    auto store = devserver::Store::open(folder.path(), log);
    ASSERT_NE(store, nullptr);
    userId = *store->createAccount({"u", "hash", 5, 0}, [](int64_t) { return std::string("n"); });
  }
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder.path() + "/" + devserver::Store::kFileName).c_str(), &db),
              SQLITE_OK);
    // Dropping both tables leaves a file that has accounts but no records, which is the state the
    // next open has to cope with.
    EXPECT_EQ(sqlite3_exec(db, "DROP TABLE history; DROP TABLE charge_orders;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  // Opening must create the missing tables and keep the rest. The writes and reads below would
  // fail without them, and they use the account made before the drop.
  auto store = devserver::Store::open(folder.path(), log);
  ASSERT_NE(store, nullptr);
  devserver::HistoryEntry line;
  line.score = 7;
  EXPECT_TRUE(store->addHistory(userId, line));
  EXPECT_EQ(store->countHistory(userId), 1);
  devserver::ChargeOrder order;
  order.orderNo = "2612270000001000001";
  order.userId = userId;
  order.coins = 100;
  EXPECT_TRUE(store->addChargeOrder(order));
  EXPECT_TRUE(store->findChargeOrder(order.orderNo).has_value());
}

}  // namespace
}  // namespace devserver_test
