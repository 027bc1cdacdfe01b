// The lobby scene's per-frame dispatch, row by row: one event a frame; the answers handed to the
// current screen through the registry; the answers the scene handles itself (charging, relief,
// inbox, notices, trade rooms, SMS code, activity rewards, properties); the local messages; and
// what is dropped. Also the charge order and its number.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "core/DialogSupport.h"
#include "core/FunctionFactory.h"
#include "core/LobbyToolbar.h"
#include "core/MainScene.h"
#include "core/MessageLayer.h"
#include "engine/events/NotificationCenter.h"
#include "engine/label/Label.h"
#include "tests/core/support/FakeToolbar.h"
#include "tests/core/support/LobbySceneFixture.h"

namespace {

using Lines = std::vector<std::string>;
using protocol::MMessageWrapper;
using namespace testing_support;

// Only the type is set. Tests add the payload through the mutable accessors; left as it is, the
// envelope names an answer it does not carry, which the last test relies on.
MMessageWrapper envelopeOf(protocol::MMessageWrapper_MMessageType type) {
  MMessageWrapper envelope;
  envelope.set_messagetype(type);
  return envelope;
}

// Starts every test on screen 104, the hall, with a fake toolbar that records its calls and an
// empty log, so tests can compare whole lists of calls and lines.
class DispatchTest : public LobbySceneTest {
 protected:
  void SetUp() override {
    LobbySceneTest::SetUp();
    lobby_->enterLayer(104);
    // The slide has to end first, so that the toolbar is added to the settled current screen.
    endSlides();
    toolbar_ = FakeToolbar::create();
    // The toolbar belongs to this screen under the toolbar's tag. A test that enters another
    // screen leaves it behind, and those tests do not read toolbar_.
    lobby_->getCurrentLayer()->addChild(toolbar_, 0, LobbyToolbar::kTag);
    // Last in the set-up, so lines from entering the screen do not count against tests that expect
    // an exact log.
    clearLog();
  }

  /// The texts of the message boxes on the lobby layer, oldest first.
  [[nodiscard]] Lines boxTexts() const {
    Lines texts;
    // Boxes stay until closed, so a later call in the same test returns the earlier texts as well.
    for (MessageLayer* box : childrenOf<MessageLayer>(lobby_)) {
      for (engine::Label* text : childrenOf<engine::Label>(box)) texts.push_back(text->getString());
    }
    return texts;
  }

  FakeToolbar* toolbar_ = nullptr;
};

TEST_F(DispatchTest, OneEventIsTakenPerFrameAndDeletedAfterIt) {
  queueLocal(kMsgBackToHall, "true");
  queueLocal(kMsgBackToHall, "true");
  queueLocal(kMsgBackToHall, "true");
  step();
  // Three were queued and one frame has run, so two are left.
  EXPECT_EQ(EventManager::sharedEventManager()->size(), 2u);
  step();
  step();
  EXPECT_EQ(EventManager::sharedEventManager()->size(), 0u);
  step();  // an empty queue: nothing to do
}

// The answers "for the current screen when it is X": each reaches the registry's handlers with
// the current screen; the handler decides whether its screen is shown.
TEST_F(DispatchTest, ScreenAnswersGoThroughTheRegistryWithTheCurrentScreen) {
  Lines seen;
  // Notes the message and the tag of the screen passed in, 0 for none. It returns true so that a
  // handler can end with it as its own result.
  const auto record = [&seen](const std::string& what, engine::Layer* current) {
    seen.push_back(what + "@" + std::to_string(current != nullptr ? current->getTag() : 0));
    return true;
  };
  ScreenRegistry* registry = ScreenRegistry::getInstance();
  struct MasterCase {
    protocol::MMessageWrapper_MMessageType type;
    MMessageWrapper envelope;
  };
  MMessageWrapper profile = envelopeOf(protocol::MMessageWrapper_MMessageType_MProfileChangeResult);
  profile.mutable_profilechangeresult()->set_userid(7);
  profile.mutable_profilechangeresult()->set_success(true);
  MMessageWrapper history = envelopeOf(protocol::MMessageWrapper_MMessageType_MHistoryResult);
  history.mutable_historyresult()->set_userid(7);
  history.mutable_historyresult()->set_count(1);
  history.mutable_historyresult()->set_page(1);
  history.mutable_historyresult()->set_pagesize(5);
  MMessageWrapper rank = envelopeOf(protocol::MMessageWrapper_MMessageType_MScoreRankResult);
  rank.mutable_scorerankresult()->set_userid(0);
  rank.mutable_scorerankresult()->set_count(0);
  rank.mutable_scorerankresult()->set_page(1);
  rank.mutable_scorerankresult()->set_pagesize(30);
  MMessageWrapper activities = envelopeOf(protocol::MMessageWrapper_MMessageType_MActiveListRep);
  // Calling the accessor is enough to make the empty payload present; without it the envelope
  // would name a payload it lacks.
  activities.mutable_activelistrep();
  for (const MMessageWrapper& envelope : {profile, history, rank, activities}) {
    const int type = envelope.messagetype();
    registry->registerMasterAnswer(
        type, [record, type](engine::Layer* current, const MMessageWrapper& e) {
          // The type is compared first, so an envelope of another type is neither recorded nor
          // reported as handled.
          return e.messagetype() == type && record("master " + std::to_string(type), current);
        });
  }
  for (EGameMessageType kind : {kMsgAvatarChange, kMsgAvatarSelected, kMsgWeixinBind,
                                kMsgWeixinShareSuccess, kMsgWeixinPaySuccess}) {
    registry->registerLocalAnswer(kind, [record](engine::Layer* current, const GameMessage& m) {
      return record("local " + std::to_string(m.getMessageType()) + " " + m.getMessageBody(),
                    current);
    });
  }

  // Another screen is entered after the handlers were registered, so the expected tag 115 shows
  // that they get the screen current at delivery, not the one at registration.
  lobby_->enterLayer(115);
  endSlides();
  for (const MMessageWrapper& envelope : {profile, history, rank, activities}) deliver(envelope);
  // The length 5 keeps the zero byte at the end, which must reach the handler with the rest.
  deliverLocal(kMsgAvatarChange, std::string("\x89PNG\0", 5));
  deliverLocal(kMsgAvatarSelected, "/a.png");
  deliverLocal(kMsgWeixinBind, "cred");
  deliverLocal(kMsgWeixinShareSuccess);
  deliverLocal(kMsgWeixinPaySuccess, "NO1");

  // The lines come in delivery order. The picture's line is 14 bytes long: 9 for the text before
  // the body and 5 for the body.
  EXPECT_EQ(seen, (Lines{"master 12@115", "master 14@115", "master 22@115", "master 50@115",
                         std::string("local 13 \x89PNG\0", 14) + "@115", "local 14 /a.png@115",
                         "local 17 cred@115", "local 19 @115", "local 20 NO1@115"}));
}

// A missing handler is normal, as the screen concerned may not be there: no log line and no change
// of screen.
TEST_F(DispatchTest, AScreenAnswerWithoutAHandlerIsDroppedSilently) {
  MMessageWrapper history = envelopeOf(protocol::MMessageWrapper_MMessageType_MHistoryResult);
  history.mutable_historyresult()->set_userid(7);
  history.mutable_historyresult()->set_count(1);
  history.mutable_historyresult()->set_page(1);
  history.mutable_historyresult()->set_pagesize(5);
  deliver(history);
  deliverLocal(kMsgAvatarSelected, "/a.png");
  EXPECT_TRUE(logLines().empty());
  EXPECT_EQ(currentTag(), 104);
}

// --- the answers the scene handles itself ----------------------------------------------------

TEST_F(DispatchTest, RelievingCoinsAddsAThousandAndSaysSo) {
  player()->score = 300;
  MMessageWrapper relief = envelopeOf(protocol::MMessageWrapper_MMessageType_MFuliResult);
  relief.mutable_fuliresult()->set_userid(7);
  relief.mutable_fuliresult()->set_count(2);
  deliver(relief);
  // 300 + 1000. The count 2 in the answer is not an amount; it appears only in the text as the
  // number of the gift.
  EXPECT_EQ(player()->score, 1300);
  EXPECT_EQ(boxTexts(), Lines{"您的土豪金已不足1000，系统第2次赠送您1000土豪金（每次最多4次）！"});
  // The toolbar is refreshed for the new coins, but not enabled, since no charge was waiting.
  EXPECT_EQ(toolbar_->calls, Lines{"refresh"});
}

TEST_F(DispatchTest, TheInboxIsReplacedByTypeZeroAndAppendedOtherwise) {
  // Builds an inbox answer with one message per id; the unread count is given separately and need
  // not match the number of messages.
  const auto inbox = [](int type, int newCount, std::vector<int64_t> ids) {
    MMessageWrapper envelope = envelopeOf(protocol::MMessageWrapper_MMessageType_MMessageResponse);
    protocol::MMessageResponse* answer = envelope.mutable_messageresponse();
    answer->set_type(type);
    answer->set_newcount(newCount);
    for (int64_t id : ids) {
      protocol::MMessageResponse_MMessage* m = answer->add_message();
      m->set_title("t" + std::to_string(id));
      m->set_content("c");
      m->set_type(1);
      m->set_userid(7);
      m->set_senderid(9);
      m->set_sendername("Ann");
      m->set_senderscore(100);
      m->set_args("a");
      m->set_id(id);
      m->set_status(0);
      m->set_sendtime("2015-03-05");
    }
    return envelope;
  };
  DataManager* data = DataManager::sharedDataManager();
  // Type 1 appends. The unread count 5 is taken from the answer although two messages came, and
  // the highest id becomes 12.
  deliver(inbox(1, 5, {11, 12}));
  EXPECT_EQ(data->getAllMessages().size(), 2u);
  EXPECT_EQ(data->getNewMessages(), 5);
  EXPECT_EQ(data->getMaxMessageId(), 12);
  EXPECT_EQ(data->getAllMessages()[1].senderName, "Ann");
  // One line for each message, and one for the count.
  EXPECT_EQ(logCount("sendtime 2015-03-05"), 2u);
  EXPECT_EQ(logCount("setNewMessages5"), 1u);

  deliver(inbox(1, 9, {}));  // none came: the unread count drops to 0, the messages stay
  EXPECT_EQ(data->getNewMessages(), 0);
  EXPECT_EQ(data->getAllMessages().size(), 2u);

  // Type 0 empties the list first. The count 3 is ignored, because no message came with it.
  deliver(inbox(0, 3, {}));  // the whole inbox, empty
  EXPECT_TRUE(data->getAllMessages().empty());
  EXPECT_EQ(data->getNewMessages(), 0);
}

TEST_F(DispatchTest, NoticesAndTradeRoomsAreReplacedAndAnnounced) {
  Lines posted;
  engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
  // The callbacks write into the local list, so they must be removed before the test returns; the
  // fixture's address is the key for that.
  center->addObserver(
      this, [&](engine::Ref*) { posted.push_back("notice_update"); }, "notice_update");
  center->addObserver(
      this, [&](engine::Ref*) { posted.push_back("room2_list"); }, "room2_list");
  DataManager* data = DataManager::sharedDataManager();
  // The old notice is of kind 0 and the new one of kind 1, so an empty kind 0 list proves that an
  // answer replaces all kinds, not just those it brings.
  data->addNotice("old", "x", 0);

  MMessageWrapper notices = envelopeOf(protocol::MMessageWrapper_MMessageType_MNoticeResponse);
  protocol::MNoticeResponse_MNotice* notice = notices.mutable_noticeresponse()->add_notice();
  notice->set_content("出售");
  notice->set_type(1);
  notice->set_source("Bob");
  deliver(notices);
  EXPECT_TRUE(data->getNotices(0).empty());
  ASSERT_EQ(data->getNotices(1).size(), 1u);
  EXPECT_EQ(data->getNotices(1)[0].source, "Bob");

  MMessageWrapper created = envelopeOf(protocol::MMessageWrapper_MMessageType_MTradeRoomCreateRep);
  created.mutable_traderoomcreaterep()->set_id(77);
  created.mutable_traderoomcreaterep()->set_status(0);
  deliver(created);
  // The new room's id is stored without a notification; the list of posted names below has no
  // entry for this answer.
  EXPECT_EQ(data->getTradeRoomId(), 77);

  MMessageWrapper rooms = envelopeOf(protocol::MMessageWrapper_MMessageType_MTradeRoomListRep);
  rooms.mutable_traderoomlistrep()->set_count(1);
  protocol::MTradeRoomListRep_MTradeRoom* room = rooms.mutable_traderoomlistrep()->add_traderoom();
  room->set_name("r");
  room->set_peer("p");
  room->set_password("room-secret");
  room->set_amount(500);
  room->set_status(0);
  room->set_id(3);
  // Put in just before the delivery: one room afterwards means that the list was replaced, not
  // extended.
  data->addTradeRoom(1, "old", 1);
  deliver(rooms);
  ASSERT_EQ(data->getTradeRooms().size(), 1u);
  EXPECT_EQ(data->getTradeRooms()[0].id, 3);
  EXPECT_EQ(data->getTradeRooms()[0].amount, 500);

  MMessageWrapper none = envelopeOf(protocol::MMessageWrapper_MMessageType_MNoticeResponse);
  none.mutable_noticeresponse();  // an answer without a single notice
  // The payload is present but empty, which is a valid answer: the notices are cleared and the
  // update is still posted.
  deliver(none);
  EXPECT_TRUE(data->getNotices(1).empty());
  EXPECT_EQ(posted, (Lines{"notice_update", "room2_list", "notice_update"}));
  // Without this the centre would keep callbacks that refer to a list already gone.
  center->removeAllObservers(this);
}

TEST_F(DispatchTest, TheSmsCodeIsKeptButNeverLogged) {
  MMessageWrapper sms = envelopeOf(protocol::MMessageWrapper_MMessageType_MSmsMessageRep);
  sms.mutable_smsmessagerep()->set_verifycode("482913");
  deliver(sms);
  EXPECT_EQ(DataManager::sharedDataManager()->getSmsMessage(), "482913");
  // The whole log is compared, so the code showing up in any line would fail the test, not only in
  // this one.
  EXPECT_EQ(logLines(), Lines{"MMessageWrapper_MMessageType_MSmsMessageRep"});
}

TEST_F(DispatchTest, AnActivityRewardSetsTheCoinsThanksAndAsksForTheListAgain) {
  // The follow-up request carries the player's id, so it is set to a value that can be recognised.
  player()->userid = 7;
  MMessageWrapper reward = envelopeOf(protocol::MMessageWrapper_MMessageType_MActiveGetRep);
  reward.mutable_activegetrep()->set_igold(8800);
  deliver(reward);
  EXPECT_EQ(player()->score, 8800);
  EXPECT_EQ(boxTexts(), Lines{"操作成功,感谢您的支持！"});
  // Just one request goes out: the activity list again, for user 7.
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].messagetype(), protocol::MMessageWrapper_MMessageType_MActiveListReq);
  EXPECT_EQ(sent()[0].activelistreq().userid(), 7);
}

TEST_F(DispatchTest, ThePlayersPropertiesAreStoredAndLogged) {
  deliver(userProps(6));
  EXPECT_EQ(player()->adProvider, 6);
  // One line holds the service type, the expiry date and the ad provider, the last being the 6
  // passed in.
  EXPECT_EQ(logLines(), Lines{"MUserPropsRep servicetype 3 expireDate 1700000000000 adprovider 6"});
}

// --- charging --------------------------------------------------------------------------------

TEST_F(DispatchTest, OrderNumbersAreTheDateTheUserAndTheSecondsOfTheDay) {
  // tm_year counts from 1900 and tm_mon from 0, so this is 5 March 2015, 01:02:03.
  std::tm at{};
  at.tm_year = 2015 - 1900;
  at.tm_mon = 2;
  at.tm_mday = 5;
  at.tm_hour = 1;
  at.tm_min = 2;
  at.tm_sec = 3;  // 3723 s after midnight
  // 150305, then the id padded to seven digits, 0001234, then the seconds padded to five, 03723:
  // 18 characters. The last second of a day, 86399, still fits in five.
  EXPECT_EQ(MainScene::formatOrderNumber(at, 1234), "150305000123403723");
  // The width is only a minimum: a twelve-digit id is written in full, 6 + 12 + 5 characters.
  EXPECT_EQ(MainScene::formatOrderNumber(at, 123456789012),
            "15030512345678901203723");  // 23 characters
  // The id taken as unsigned: 20 digits, 31 characters in all.
  EXPECT_EQ(MainScene::formatOrderNumber(at, -1), "1503051844674407370955161503723");
}

TEST_F(DispatchTest, ACoinPackIsOrderedWithItsKeyAndTheToolbarWaits) {
  player()->userid = 1234;
  // Read before the call, to rebuild the date part of the order number afterwards.
  const std::time_t before = std::time(nullptr);
  // The key travels in the callback's data argument as a value. Key 3 selects the pack with good
  // id 103, price 1000 and 88000 coins.
  lobby_->doCharge(nullptr, dialog::valueData(3));
  const std::vector<MMessageWrapper> envelopes = sent();
  ASSERT_EQ(envelopes.size(), 1u);
  // A reference into the local list of envelopes, which has to outlive it.
  const protocol::MChargeOrder& order = envelopes[0].chargeorder();
  EXPECT_EQ(envelopes[0].messagetype(), protocol::MMessageWrapper_MMessageType_MChargeOrder);
  EXPECT_EQ(order.userid(), 1234);
  EXPECT_EQ(order.goodid(), 103);
  EXPECT_EQ(order.money(), 1000);
  EXPECT_EQ(order.score(), 88000);
  EXPECT_EQ(order.goodname(), "8.8万金");
  EXPECT_EQ(order.paychannel(), 1);
  std::tm local{};
  localtime_r(&before, &local);
  // The first 13 characters are the date and the padded id, 6 + 7. The five digits of seconds are
  // left out, as the clock may have moved on since it was read above.
  EXPECT_EQ(order.orderno().substr(0, 13), MainScene::formatOrderNumber(local, 1234).substr(0, 13));
  EXPECT_EQ(order.orderno().size(), 18u);
  // The toolbar stays disabled after the order is sent; a failed verdict, a charge result or the
  // end of the payment enables it again.
  EXPECT_EQ(toolbar_->calls, Lines{"disable"});
  EXPECT_TRUE(logContains("good inf order 3 8.8万金 1000"));
}

TEST_F(DispatchTest, AKeyWithoutAPackOrdersNothingAndTakesTheToolbarBack) {
  // Below the first key, above the last one, and a value beyond 32 bits, which needs a 64-bit
  // uintptr_t.
  for (std::uintptr_t key : {std::uintptr_t{0}, std::uintptr_t{10}, std::uintptr_t{1} << 40}) {
    lobby_->doCharge(nullptr, dialog::valueData(key));
  }
  EXPECT_TRUE(sent().empty());
  // The toolbar is disabled before the key is looked up, so each refusal has to enable it again or
  // it would stay blocked with no answer to wait for.
  EXPECT_EQ(toolbar_->calls,
            (Lines{"disable", "enable", "disable", "enable", "disable", "enable"}));
  EXPECT_EQ(logCount("doCharge refused: no coin pack under key"), 3u);
}

TEST_F(DispatchTest, AnOrdersVerdictPaysOnChannelOneOrSaysItFailed) {
  // Builds the server's verdict on an order; only the success flag and the pay channel vary.
  const auto verdict = [](bool success, int channel) {
    MMessageWrapper envelope =
        envelopeOf(protocol::MMessageWrapper_MMessageType_MChargeOrderResult);
    protocol::MChargeOrderResult* result = envelope.mutable_chargeorderresult();
    result->set_success(success);
    result->set_goodname("1万金");
    result->set_goodid(101);
    result->set_money(150);
    result->set_orderno("150305000123403723");
    result->set_paychannel(channel);
    return envelope;
  };
  // An accepted order on channel 1 is passed to the host, which gets the order number to pay for.
  deliver(verdict(true, 1));
  EXPECT_EQ(bridge_->getLines(), Lines{"callLocalString pay pay order150305000123403723"});
  deliver(verdict(true, 2));
  // Still the one line from before: an accepted order on another channel does not call the host.
  EXPECT_EQ(bridge_->getLines().size(), 1u);
  // Neither acceptance touches the toolbar; it goes on waiting for the payment to end.
  EXPECT_TRUE(toolbar_->calls.empty());
  // A refused order starts no payment, so the toolbar is taken back here and the player is told.
  deliver(verdict(false, 1));
  EXPECT_EQ(bridge_->getLines().size(), 1u);
  EXPECT_EQ(toolbar_->calls, (Lines{"refresh", "enable"}));
  EXPECT_EQ(boxTexts(), Lines{"对不起，充值订单创建失败，请重新进行充值操作！"});
}

TEST_F(DispatchTest, AChargeResultSetsTheCoinsAndOnlyASuccessTurnsTheAdsOff) {
  const auto charge = [](bool success, int64_t score) {
    MMessageWrapper envelope = envelopeOf(protocol::MMessageWrapper_MMessageType_MChargeResult);
    envelope.mutable_chargeresult()->set_orderno("NO");
    envelope.mutable_chargeresult()->set_success(success);
    envelope.mutable_chargeresult()->set_score(score);
    return envelope;
  };
  // Any value other than 4 will do, so that the change on success can be seen.
  player()->adProvider = 2;
  deliver(charge(false, 7000));
  // The coins are taken from the answer even when the charge failed.
  EXPECT_EQ(player()->score, 7000);
  EXPECT_EQ(player()->adProvider, 2);
  EXPECT_EQ(boxTexts(), Lines{"对不起，充值失败，请重新进行充值操作！"});
  EXPECT_EQ(toolbar_->calls, (Lines{"refresh", "enable"}));

  deliver(charge(true, 17000));
  // 17000 and not 7000 + 17000: the answer holds the new total and replaces the old one.
  EXPECT_EQ(player()->score, 17000);
  EXPECT_EQ(player()->adProvider, 4);
  // Still the box from the failure; a success shows none.
  EXPECT_EQ(boxTexts().size(), 1u);
  EXPECT_EQ(toolbar_->calls, (Lines{"refresh", "enable", "refresh", "enable"}));
  // The space after the 4 keeps longer numbers from matching. Once only, as the failed charge logs
  // no such change.
  EXPECT_EQ(logCount("adprovider 4 "), 1u);
}

TEST_F(DispatchTest, TheEndOfAPaymentTakesTheToolbarBack) {
  // The same two toolbar calls as after a failed order, but without a box.
  deliverLocal(kMsgRemoveChargeLoading);
  EXPECT_EQ(toolbar_->calls, (Lines{"refresh", "enable"}));
}

TEST_F(DispatchTest, SellingCoinsLogsTheAmountAndSendsNothing) {
  lobby_->doWithdraw(nullptr, dialog::valueData(25000));
  // The amount is the whole line, and the only one.
  EXPECT_EQ(logLines(), Lines{"25000"});
  EXPECT_TRUE(sent().empty());
}

// --- local messages and what is dropped ------------------------------------------------------

TEST_F(DispatchTest, BackToHallMessagesReturnToTheHall) {
  for (EGameMessageType kind : {kMsgBackToHall, kMsgRoomDisconnected}) {
    SCOPED_TRACE(kind);
    // Each round starts away from the hall, since the previous one ended there and the check would
    // pass without any move.
    lobby_->enterLayer(107);
    endSlides();
    deliverLocal(kind, "true");
    // The return is a slide too; the current screen is read once it has ended.
    endSlides();
    EXPECT_EQ(currentTag(), 104);
  }
}

// Table-server events, unnamed lobby answers and local kinds without a row change nothing: no
// screen, no state, no request, no line.
TEST_F(DispatchTest, EverythingElseIsDropped) {
  lobby_->enterLayer(107);
  endSlides();
  clearLog();
  // Entering the screen may already have called the host, so only calls after this point count.
  const std::size_t callsBefore = bridge_->getLines().size();
  protocol::RMessageWrapper table;
  // A real table message with its payload, so it is dropped for being a table event and not for
  // being incomplete.
  table.set_messagetype(protocol::RMessageWrapper_RMessageType_RDizhuChupai);
  table.mutable_dizhuchupai()->set_positionid(0);
  queueRoom(table);
  for (EGameMessageType kind : {kMsgRoomConnected, kMsgRoomConnectFailed, kMsgLoginThirdFail,
                                kMsgStatusChange, kMsgWeixinLoginReturn}) {
    queueLocal(kind, "x");
  }
  MMessageWrapper score = envelopeOf(protocol::MMessageWrapper_MMessageType_MScoreResult);
  score.mutable_scoreresult()->set_userid(7);
  score.mutable_scoreresult()->set_score(1);
  queue(score);
  // This one has no payload, yet no line is expected: a type the scene does not handle is dropped
  // before its payload matters.
  queue(envelopeOf(protocol::MMessageWrapper_MMessageType_MRoomUpdateResult));
  // Eight events are queued, one table event, five local and two lobby answers, and each needs a
  // frame of its own; the empty queue below shows that the time was enough.
  advance(1.f);
  EXPECT_EQ(EventManager::sharedEventManager()->size(), 0u);
  EXPECT_EQ(currentTag(), 107);
  EXPECT_FALSE(lobby_->isSliding());
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(bridge_->getLines().size(), callsBefore);
  EXPECT_TRUE(logLines().empty());
  // The score answer for user 7 said 1, and it was not taken over.
  EXPECT_EQ(player()->score, 0);
}

TEST_F(DispatchTest, AnAnswerWithoutThePayloadItNamesIsRefused) {
  for (auto type : {protocol::MMessageWrapper_MMessageType_MLoginResult,
                    protocol::MMessageWrapper_MMessageType_MFuliResult,
                    protocol::MMessageWrapper_MMessageType_MChargeResult}) {
    // The envelope goes out with its type alone. These three are types the scene handles itself,
    // so the missing payload is noticed and logged with the type's number.
    deliver(envelopeOf(type));
  }
  EXPECT_EQ(logLines(), (Lines{"lobby message 28 without its payload dropped",
                               "lobby message 32 without its payload dropped",
                               "lobby message 18 without its payload dropped"}));
  // Relief would have added 1000, so a score of 0 shows that the answer was stopped before its
  // handling began.
  EXPECT_EQ(player()->score, 0);
  // A login answer without its payload does not count as a failed login either.
  EXPECT_FALSE(lobby_->isLoginError());
  EXPECT_TRUE(toolbar_->calls.empty());
}

}  // namespace
