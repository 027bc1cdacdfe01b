// The lobby over real loopback sockets: the version check, guest and account logins, the three
// requests after a login, refusals of what is not served, and bad input closing one client only.
#include "ServerFixture.h"

#include "devserver/store/PasswordHasher.h"
#include "devserver/store/Registration.h"
#include "devserver/store/Store.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace devserver_test {
namespace {

using devserver::LobbyClient;
using W = protocol::MMessageWrapper;
using protocol::MLoginResult;
using protocol::MVersionValidResult;

// Each check for silence waits out the full 150 ms, so the seven refused logins further down spend
// about a second on it. An answer that came later than this would go unnoticed.
constexpr devserver::Milliseconds kQuiet{150};  // how long "no answer" is waited for

class LobbyServerTest : public ServerFixture {};

// ---- version check ---------------------------------------------------------------------------

TEST_F(LobbyServerTest, VersionEightIsAcceptedAndOthersRefused) {
  struct Case {
    int version;
    MVersionValidResult::MVersionResultType expected;
  };
  const Case cases[] = {
      {8, MVersionValidResult::VERSIONCORRECT}, {7, MVersionValidResult::VERSIONERROR},
      {9, MVersionValidResult::VERSIONERROR},   {0, MVersionValidResult::VERSIONERROR},
      {-1, MVersionValidResult::VERSIONERROR},
  };
  // One connection carries all five checks, so a refused version has to leave it open and ready
  // for the next attempt. It is also the first client of this server, which is why the log line at
  // the end names lobby#1.
  auto client = connectLobby();
  for (const Case& c : cases) {
    const auto verdict = client->checkVersion(c.version);
    // The verdict is dereferenced on the next line, so a missing answer has to stop the test here;
    // a wrong verdict only records a failure and lets the other versions run.
    ASSERT_TRUE(verdict.has_value()) << "version " << c.version;
    EXPECT_EQ(verdict->versionresulttype(), c.expected) << "version " << c.version;
  }
  EXPECT_TRUE(waitForLog("lobby#1: version 7 refused (this server accepts 8)"));
}

TEST_F(LobbyServerTest, LoginNeedsAnAcceptedVersionCheckFirst) {
  auto client = connectLobby();
  // Two empty strings ask for a new guest account, which is granted at the end of this test. The
  // refusal here can therefore only come from the missing version check.
  const auto before = client->login("", "");
  ASSERT_TRUE(before.has_value());
  EXPECT_EQ(before->loginresulttype(), MLoginResult::LOGININCORRECT);

  // Having sent a version is not enough, it has to be the accepted one. After 7 the same login
  // still fails, and after 8 on the same connection it succeeds, so the earlier refusals leave no
  // lasting mark on the client.
  ASSERT_EQ(client->checkVersion(7)->versionresulttype(), MVersionValidResult::VERSIONERROR);
  EXPECT_EQ(client->login("", "")->loginresulttype(), MLoginResult::LOGININCORRECT);

  ASSERT_EQ(client->checkVersion(8)->versionresulttype(), MVersionValidResult::VERSIONCORRECT);
  EXPECT_EQ(client->login("", "")->loginresulttype(), MLoginResult::LOGINOK);
}

// ---- guest and account logins ----------------------------------------------------------------

TEST_F(LobbyServerTest, NewGuestGetsCredentialInItsNicknameAndLogsInWithItAgain) {
  // loginGuest fills this with the server's answer and returns the connected client. The client
  // stays open to the end of the test, so the second login below happens while the first is still
  // connected.
  MLoginResult first;
  auto client = loginGuest(first);
  ASSERT_EQ(first.loginresulttype(), MLoginResult::LOGINOK);
  ASSERT_TRUE(first.has_userinfo());
  const int64_t userId = first.userinfo().userid();
  // Holds because no account was made in this store before: the first guest takes the first id. An
  // extra login earlier in the test would shift it.
  EXPECT_EQ(userId, devserver::Store::kFirstUserId);

  // "<credential>##<name>": the credential is also the account name.
  const devserver::GuestNickname split = devserver::splitGuestNickname(first.userinfo().nickname());
  EXPECT_EQ(split.credential.size(), 32u) << split.credential;  // its form: PasswordHasher
  EXPECT_EQ(split.name, "游客" + std::to_string(userId));
  EXPECT_EQ(first.userinfo().score(), 10000);
  EXPECT_EQ(first.userinfo().wincount(), 0);

  // A second client (a later start of the app) logs in with the stored name and credential.
  auto again = connectLobby();
  ASSERT_TRUE(again->checkVersion().has_value());
  // The credential goes in twice, once as the account name and once as the secret, because a guest
  // has no other login name. The display name after the ## is not used for logging in.
  const auto second = again->login(split.credential, split.credential);
  ASSERT_TRUE(second.has_value());
  ASSERT_EQ(second->loginresulttype(), MLoginResult::LOGINOK);
  EXPECT_EQ(second->userinfo().userid(), userId);
  // The full nickname with the ## is handed out when the account is made; a repeated login gets
  // the plain name. A client therefore has to keep the credential from its first answer.
  EXPECT_EQ(second->userinfo().nickname(), split.name);  // no credential a second time
  EXPECT_EQ(second->userinfo().score(), 10000);

  // Neither expected text contains the other, since "(guest, new)" has a comma where "(guest)" has
  // its bracket. Both logins must have written their own line for the two checks to pass.
  EXPECT_TRUE(waitForLog("login ok: user " + std::to_string(userId) + " (guest, new)"));
  EXPECT_TRUE(waitForLog("login ok: user " + std::to_string(userId) + " (guest)"));
  expectNeverLogged(split.credential);
}

TEST_F(LobbyServerTest, EachGuestGetsItsOwnAccount) {
  MLoginResult a, b;
  auto first = loginGuest(a);
  auto second = loginGuest(b);
  // Ids are handed out one after the other, so the second guest's is exactly one higher. This
  // needs the two logins to run in sequence, with no other login between them.
  EXPECT_EQ(b.userinfo().userid(), a.userinfo().userid() + 1);
  EXPECT_NE(devserver::splitGuestNickname(a.userinfo().nickname()).credential,
            devserver::splitGuestNickname(b.userinfo().nickname()).credential);
}

TEST_F(LobbyServerTest, GuestAccountOutlivesTheServer) {
  MLoginResult first;
  auto firstClient = loginGuest(first);
  // The credential is taken out before the restart because the client needs nothing else to come
  // back. Once the server has been replaced, the account can be found only through what the store
  // kept on disk.
  const std::string credential =
      devserver::splitGuestNickname(first.userinfo().nickname()).credential;
  restart(defaultConfig());
  auto client = connectLobby();
  ASSERT_TRUE(client->checkVersion().has_value());
  const auto again = client->login(credential, credential);
  ASSERT_EQ(again->loginresulttype(), MLoginResult::LOGINOK);
  EXPECT_EQ(again->userinfo().userid(), first.userinfo().userid());
}

TEST_F(LobbyServerTest, WrongOrMalformedLoginsAreRefusedWithoutLeakingCredentials) {
  MLoginResult guest;
  auto guestClient = loginGuest(guest);
  const std::string credential =
      devserver::splitGuestNickname(guest.userinfo().nickname()).credential;
  // One byte over the limit of 256, so this is the smallest name that the length check has to
  // refuse.
  const std::string longName(257, 'n');
  struct Case {
    std::string username, password, logged;
  };
  // Each case pins down a different reason, and the log gives sizes in place of the texts
  // received. Sizes count UTF-8 bytes: the phone name has two characters of three bytes and eleven
  // digits, 6 + 11 = 17. An empty name with a credential is not taken for a guest, as only both
  // fields empty ask for one.
  const Case cases[] = {
      {credential, "wrong",
       "wrong credential for user " + std::to_string(guest.userinfo().userid())},
      {credential, "", "wrong credential"},
      {"nobody", credential, "no account named <hidden, 6 bytes>"},
      {"手机13800000000", "pw", "no phone account named <hidden, 17 bytes>"},
      {"", credential, "a credential without an account name"},
      {"微信认证" + credential, "", "WeChat logins are not served"},
      {longName, "pw", "account name <hidden, 257 bytes> or credential <hidden, 2 bytes> over 256"},
  };
  for (const Case& c : cases) {
    // A fresh connection for each case keeps them independent: every refusal starts from a client
    // that has passed the version check and never logged in.
    auto client = connectLobby();
    ASSERT_TRUE(client->checkVersion().has_value());
    const auto result = client->login(c.username, c.password);
    ASSERT_TRUE(result.has_value()) << c.logged;
    EXPECT_EQ(result->loginresulttype(), MLoginResult::LOGININCORRECT) << c.logged;
    EXPECT_FALSE(result->has_userinfo());
    EXPECT_TRUE(waitForLog("refused MLogin (kind 27): " + c.logged)) << c.logged;
    // Refused, the client is not logged in: the hall's requests are refused too.
    ASSERT_TRUE(client->sendLobby(LobbyClient::productRequest()));
    // The hall request is refused without an answer, so silence is the expected outcome and the
    // wait has to run its full length.
    EXPECT_FALSE(client->receiveLobby(kQuiet).has_value());
  }
  // Checked after the loop because the cases send the credential in three places: as the account
  // name, as the secret, and behind the WeChat prefix. None of these may have reached the log.
  expectNeverLogged(credential);
}

TEST_F(LobbyServerTest, RegisteredAndPhoneAccountsLogInWithTheirCredential) {
  // Accounts are registered from the command line; here straight into the store before start.
  server_.reset();
  {
    devserver::ServerLog log([](const std::string&) {});
    auto store = devserver::Store::open(folder_.path(), log);
    ASSERT_TRUE(store);
    // The cheapest limits keep the test quick. The server can still check these hashes whatever
    // its own limits are, because a hash string carries the limits it was made with.
    const devserver::PasswordHasher hasher(devserver::PasswordLimits::fastest());
    // The last two arguments are the starting coins and the byte limit for name and credential.
    // The coins differ between the two accounts (500 and 700), so the score in the answer shows
    // which account was opened.
    ASSERT_TRUE(devserver::registerAccount(*store, hasher, log, "alice", "s3cret pass", 500, 256));
    ASSERT_TRUE(
        devserver::registerAccount(*store, hasher, log, "手机13800000000", "123456", 700, 256));
  }
  restart(defaultConfig());
  struct Case {
    std::string username, password;
    MLoginResult::MLoginResultType expected;
    int64_t coins;
  };
  // The refused cases are near misses of real accounts: a credential one letter short, a capital
  // in the name, and other digits for the phone account. Their coins value of 0 is not compared
  // with anything.
  const Case cases[] = {
      {"alice", "s3cret pass", MLoginResult::LOGINOK, 500},
      {"alice", "s3cret pas", MLoginResult::LOGININCORRECT, 0},
      {"Alice", "s3cret pass", MLoginResult::LOGININCORRECT, 0},  // names are exact
      {"手机13800000000", "123456", MLoginResult::LOGINOK, 700},
      {"手机13800000000", "654321", MLoginResult::LOGININCORRECT, 0},
  };
  for (const Case& c : cases) {
    auto client = connectLobby();
    ASSERT_TRUE(client->checkVersion().has_value());
    const auto result = client->login(c.username, c.password);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->loginresulttype(), c.expected) << c.username << " / " << c.password;
    // Score and nickname are compared for successful logins alone. The nickname is built from the
    // user id, so it does not repeat the login name, which would put a phone number on show.
    if (c.expected == MLoginResult::LOGINOK) {
      EXPECT_EQ(result->userinfo().score(), c.coins);
      EXPECT_EQ(result->userinfo().nickname(),
                "玩家" + std::to_string(result->userinfo().userid()));
    }
  }
  EXPECT_TRUE(waitForLog("(registered)"));
  // This beginning is shared by the right credential and the one that is a letter short, so one
  // search covers both.
  expectNeverLogged("s3cret");
  expectNeverLogged("alice");
}

TEST_F(LobbyServerTest, LoginWithoutItsPayloadIsRefusedNotTakenForAGuest) {
  auto client = connectLobby();
  ASSERT_TRUE(client->checkVersion().has_value());
  W envelope;
  envelope.set_messagetype(W::MLogin);  // no login payload: reads as an empty name and credential
  ASSERT_TRUE(client->sendLobby(envelope));
  // The version check has passed and both missing fields read as empty, which is just the form of
  // a guest request. The refusal therefore has to come from noticing that the payload is absent,
  // and the log line confirms that reason.
  const auto answer = client->receiveKind(W::MLoginResult);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->loginresult().loginresulttype(), MLoginResult::LOGININCORRECT);
  EXPECT_TRUE(waitForLog("refused MLogin (kind 27): the envelope carries no payload of its kind"));
}

TEST_F(LobbyServerTest, SeveralClientsLogInAtOnce) {
  constexpr int kClients = 12;
  // Each thread writes its own element and the vector never changes size, so no lock is needed.
  // The value 0 stays in place for a client that failed to connect or enter, and is looked for
  // afterwards.
  std::vector<int64_t> ids(kClients, 0);
  std::vector<std::thread> threads;
  // Read once on the test's own thread and copied into each worker, so the workers do not touch
  // the fixture.
  const uint16_t port = server_->ports().lobby;
  for (int i = 0; i < kClients; ++i) {
    threads.emplace_back([&ids, i, port] {
      LobbyClient client;
      if (!client.connect(port)) return;
      const auto hall = client.enterHall("", "");
      if (hall) ids[static_cast<std::size_t>(i)] = hall->login.userinfo().userid();
    });
  }
  // All threads have to finish before the ids are read, since joining is what makes their writes
  // visible here.
  for (auto& t : threads) t.join();
  const std::set<int64_t> distinct(ids.begin(), ids.end());
  // Twelve distinct ids, with the lowest the first id and the highest eleven above it, leave no
  // room for a gap: each id in that range was given out exactly once. A duplicate would shrink the
  // set, and a failed client would show up as 0.
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kClients));
  EXPECT_EQ(distinct.count(0), 0u);
  EXPECT_EQ(*distinct.begin(), devserver::Store::kFirstUserId);
  EXPECT_EQ(*distinct.rbegin(), devserver::Store::kFirstUserId + kClients - 1);
}

// ---- the three requests after a login --------------------------------------------------------

TEST_F(LobbyServerTest, HallRequestsAnswerProductRoomsAndProperties) {
  auto client = connectLobby();
  // Does the whole way into the hall and collects the login answer together with the product, room
  // list and property answers, so the checks below need no further requests.
  const auto hall = client->enterHall("", "");
  ASSERT_TRUE(hall.has_value());
  const int64_t userId = hall->login.userinfo().userid();

  EXPECT_FALSE(hall->product.showwithdraw());
  EXPECT_EQ(hall->product.withdrawtitle(), "");  // a non-empty one would register ads
  EXPECT_TRUE(hall->product.showcharge());

  EXPECT_EQ(hall->props.userid(), userId);
  EXPECT_EQ(hall->props.usertype(), devserver::Store::kUserTypeGuest);
  EXPECT_EQ(hall->props.servicetype(), 0);
  EXPECT_EQ(hall->props.serviceexpiredate(), 0);
  EXPECT_EQ(hall->props.adprovider(), 4);  // no advertising
  EXPECT_EQ(hall->props.userprops_size(), 0);
}

TEST_F(LobbyServerTest, RoomListHoldsEightRoomsAtTheTableServer) {
  auto client = connectLobby();
  const auto hall = client->enterHall("", "");
  ASSERT_TRUE(hall.has_value());
  const auto& rooms = hall->rooms;
  ASSERT_EQ(rooms.roomlist_size(), 8);

  // Worked out for this server: four grades per game, the top grade without an upper limit.
  struct Expected {
    const char* name;
    protocol::MRoomType type;
    // A maxscore of 0 stands for no upper limit. Code that compares coins with it has to test for
    // 0 first, since otherwise the top rooms, with a minscore of 200000, would admit nobody.
    int minscore, maxscore;
  };
  const Expected expected[] = {
      {"普通打法新手场", protocol::AREA_NORMAL, 1000, 100000},
      {"普通打法初级场", protocol::AREA_NORMAL, 10000, 500000},
      {"普通打法中级场", protocol::AREA_NORMAL, 50000, 2000000},
      {"普通打法高级场", protocol::AREA_NORMAL, 200000, 0},
      {"癞子打法新手场", protocol::AREA_LAIZI, 1000, 100000},
      {"癞子打法初级场", protocol::AREA_LAIZI, 10000, 500000},
      {"癞子打法中级场", protocol::AREA_LAIZI, 50000, 2000000},
      {"癞子打法高级场", protocol::AREA_LAIZI, 200000, 0},
  };
  for (int i = 0; i < 8; ++i) {
    const auto& room = rooms.roomlist(i);
    const Expected& e = expected[i];
    SCOPED_TRACE(e.name);
    // Room ids start at 1 while the list starts at index 0, so index 4 is room 5. The table port
    // is looked up by the room id, not by the index.
    EXPECT_EQ(room.roomid(), i + 1);
    EXPECT_EQ(room.roomname(), e.name);
    EXPECT_EQ(room.roomtype(), e.type);
    EXPECT_EQ(room.minscore(), e.minscore);
    EXPECT_EQ(room.maxscore(), e.maxscore);
    EXPECT_EQ(room.roomip(), "127.0.0.1");
    EXPECT_EQ(room.roomport(), server_->ports().tablePort(i + 1));
    EXPECT_EQ(room.nowusers(), 0);
    EXPECT_GT(room.bet(), 0);
    // The cap shown is the doubling threshold, which the table applies as the cap.
    EXPECT_EQ(room.fengding(), std::to_string(room.maxperscore()));
    // The entry text shows the lower limit alone, so room 1 reads "准入：1000" and its upper limit
    // appears nowhere in it.
    EXPECT_EQ(room.fenshu(), "准入：" + std::to_string(e.minscore));
  }
  // A new guest's coins open the beginners' rooms of both games.
  const int64_t coins = hall->login.userinfo().score();
  // Index 4 is the first room of the second game, as four grades of the first come before it. A
  // new guest's 10000 coins lie between the 1000 and 100000 of both rooms.
  for (int index : {0, 4}) {
    EXPECT_GE(coins, rooms.roomlist(index).minscore());
    EXPECT_LE(coins, rooms.roomlist(index).maxscore());
  }
}

TEST_F(LobbyServerTest, HallRequestsBeforeLoginOrForAnotherUserAreRefused) {
  MLoginResult login;
  auto client = loginGuest(login);
  const int64_t own = login.userinfo().userid();
  // This client passes the version check but never logs in, so its refusals come from the missing
  // login and not from the version.
  auto stranger = connectLobby();
  ASSERT_TRUE(stranger->checkVersion().has_value());

  struct Case {
    // A plain pointer that owns nothing: both clients are held by the test and outlive the table
    // of cases.
    LobbyClient* client;
    W envelope;
    std::string logged;
  };
  // The first three cases name a valid user and fail for want of a login. The last two come from
  // the logged-in client and fail because the id in the request, one too high or 0, is not its
  // own.
  const Case cases[] = {
      {stranger.get(), LobbyClient::productRequest(), "refused MProduct (kind 30): not logged in"},
      {stranger.get(), LobbyClient::roomListRequest(own),
       "refused MRoomList (kind 3): not logged in"},
      {stranger.get(), LobbyClient::userPropsRequest(own),
       "refused MUserPropsReq (kind 55): not logged in"},
      {client.get(), LobbyClient::userPropsRequest(own + 1),
       "refused MUserPropsReq (kind 55): it names user " + std::to_string(own + 1) +
           ", not the logged-in user " + std::to_string(own)},
      {client.get(), LobbyClient::roomListRequest(0),
       "refused MRoomList (kind 3): it names user 0"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.client->sendLobby(c.envelope));
    EXPECT_TRUE(waitForLog(c.logged)) << c.logged;
    // No answer came, and the connection still serves: the next answer is the version verdict.
    ASSERT_TRUE(c.client->sendLobby(LobbyClient::versionValid(8)));
    // Takes whatever arrives next instead of waiting for a certain kind. Had the refused request
    // been answered after all, that answer would come first and fail the comparison below.
    const auto next = c.client->receiveLobby();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->messagetype(), W::MVersionValidResult) << c.logged;
  }
}

// ---- what is not served ----------------------------------------------------------------------

TEST_F(LobbyServerTest, UnservedRequestsAreRefusedWithALogLineAndFailureAnswers) {
  MLoginResult login;
  auto client = loginGuest(login);
  const int64_t userId = login.userinfo().userid();

  // This request gets a log line and no answer. The order sent next reads the very next envelope,
  // so a stray reply to this one would be caught there.
  W score;
  score.set_messagetype(W::MScore);
  score.mutable_score()->set_userid(userId);
  ASSERT_TRUE(client->sendLobby(score));
  EXPECT_TRUE(waitForLog("lobby#1: refused MScore (kind 7): not served yet"));

  W order;  // a refused charge order gets its failure answer, so the client stops waiting
  order.set_messagetype(W::MChargeOrder);
  auto& o = *order.mutable_chargeorder();
  o.set_userid(userId);
  // The rest of the order is filled in, and the log line checked below names the pack as the
  // reason for the refusal.
  o.set_goodid(999);  // no such pack
  o.set_orderno("150305000123403723");
  o.set_money(600);
  o.set_score(60000);
  o.set_goodname("pack");
  o.set_paychannel(1);
  ASSERT_TRUE(client->sendLobby(order));
  const auto orderAnswer = client->receiveLobby();
  ASSERT_TRUE(orderAnswer.has_value());
  ASSERT_EQ(orderAnswer->messagetype(), W::MChargeOrderResult);
  EXPECT_FALSE(orderAnswer->chargeorderresult().success());
  EXPECT_TRUE(waitForLog("refused MChargeOrder (kind 15): no pack 999"));

  W change;  // and so does a refused profile change
  change.set_messagetype(W::MProfileChange);
  change.mutable_profilechange()->set_userid(userId);
  change.mutable_profilechange()->set_nickname("");
  change.mutable_profilechange()->set_sex(-1);
  ASSERT_TRUE(client->sendLobby(change));
  const auto changeAnswer = client->receiveLobby();
  ASSERT_TRUE(changeAnswer.has_value());
  ASSERT_EQ(changeAnswer->messagetype(), W::MProfileChangeResult);
  EXPECT_EQ(changeAnswer->profilechangeresult().userid(), userId);
  EXPECT_FALSE(changeAnswer->profilechangeresult().success());

  W serverKind;  // a kind only the server sends
  serverKind.set_messagetype(W::MLoginResult);
  // A success answer sent by a client must not have any effect. It is refused like other kinds
  // that are not served, and the connection goes on as before.
  serverKind.mutable_loginresult()->set_loginresulttype(MLoginResult::LOGINOK);
  ASSERT_TRUE(client->sendLobby(serverKind));
  EXPECT_TRUE(waitForLog("refused MLoginResult (kind 28): not served yet"));

  // Still logged in and served.
  ASSERT_TRUE(client->sendLobby(LobbyClient::roomListRequest(userId)));
  EXPECT_TRUE(client->receiveKind(W::MRoomListResult).has_value());
}

// ---- bad input closes one client only ---------------------------------------------------------

TEST_F(LobbyServerTest, UnparsableFrameOrFramingErrorClosesOnlyThatClient) {
  MLoginResult login;
  auto keeper = loginGuest(login);
  const int64_t userId = login.userinfo().userid();

  // The first byte or bytes of each stream are its size prefix. The first two streams hold a
  // complete frame whose body cannot be parsed, while the last two fail on the prefix itself,
  // before any body is sent.
  const std::vector<std::vector<unsigned char>> badStreams = {
      {0x03, 0xFF, 0xFF, 0xFF},  // a body that is no envelope
      {0x02, 0x08, 0x39},        // kind 57, which does not exist: the required type is missing
      {0xFF, 0xFF, 0xFF, 0xFF, 0x01},  // a size prefix longer than four bytes
      {0xFF, 0xFF, 0x7F},              // a frame over the lobby's limit
  };
  for (std::size_t i = 0; i < badStreams.size(); ++i) {
    SCOPED_TRACE(i);
    // Each stream closes its connection, so the next one needs a new client. No version check
    // comes first: bad framing is dealt with whatever state the client is in.
    auto intruder = connectLobby();
    ASSERT_TRUE(intruder->sendBytes(badStreams[i].data(), badStreams[i].size()));
    EXPECT_TRUE(intruder->waitForClose());
  }
  EXPECT_TRUE(waitForLog("closed: a frame of 3 bytes that is not a lobby envelope"));
  EXPECT_TRUE(waitForLog("closed: a frame of 2 bytes that is not a lobby envelope"));
  EXPECT_TRUE(waitForLog("closed: framing error: a size prefix longer than 4 bytes"));
  // Each prefix byte carries seven bits of the size, so three bytes with all of these set give
  // 2^21 - 1 = 2097151. That is over the limit of 2^20 = 1048576, and it is refused without
  // waiting for the body.
  EXPECT_TRUE(
      waitForLog("closed: framing error: a frame of 2097151 bytes, over the limit of 1048576"));

  // The logged-in client never noticed.
  ASSERT_TRUE(keeper->sendLobby(LobbyClient::roomListRequest(userId)));
  const auto rooms = keeper->receiveKind(W::MRoomListResult);
  ASSERT_TRUE(rooms.has_value());
  EXPECT_EQ(rooms->roomlistresult().roomlist_size(), 8);
}

TEST_F(LobbyServerTest, FramesSplitAnywhereAreStillRead) {
  auto client = connectLobby();
  std::string stream;
  // The login follows the version request without waiting for the verdict, so the server also has
  // to handle the frames in order: taken the other way round, the login would be refused.
  for (const W& envelope : {LobbyClient::versionValid(8), LobbyClient::loginRequest("", "")}) {
    const std::string body = envelope.SerializeAsString();
    // A single byte is a complete size prefix only below 128, which both of these short bodies
    // stay under. A longer envelope would need a second prefix byte here.
    stream += static_cast<char>(body.size());
    stream += body;
  }
  for (char byte : stream) ASSERT_TRUE(client->sendBytes(&byte, 1));  // one byte at a time
  EXPECT_TRUE(client->receiveKind(W::MVersionValidResult).has_value());
  const auto login = client->receiveKind(W::MLoginResult);
  ASSERT_TRUE(login.has_value());
  EXPECT_EQ(login->loginresult().loginresulttype(), MLoginResult::LOGINOK);
}

TEST_F(LobbyServerTest, ClientLeavingDuringItsLoginIsHarmless) {
  // Slow hashing keeps the login running while the client goes.
  devserver::DevServerConfig config = defaultConfig();
  config.passwordLimits = devserver::PasswordLimits::interactive();
  restart(config);
  {
    // The scope ends this client's life, and with it the connection, right after the login request
    // is sent and without reading an answer.
    auto client = connectLobby();
    ASSERT_TRUE(client->checkVersion().has_value());
    ASSERT_TRUE(client->sendLobby(LobbyClient::loginRequest("", "")));
  }  // gone before the answer
  // Waiting for this line makes sure the server has noticed the departure before the next guest
  // logs in. Had the abandoned login made an account, the next id would be kFirstUserId + 1.
  EXPECT_TRUE(waitForLog("lobby#1: closed: closed by the client"));
  MLoginResult login;
  auto next = loginGuest(login);
  EXPECT_EQ(login.loginresulttype(), MLoginResult::LOGINOK);
  // Nobody learnt the abandoned guest's credential, so no account was made for it.
  EXPECT_EQ(login.userinfo().userid(), devserver::Store::kFirstUserId);
}

}  // namespace
}  // namespace devserver_test
