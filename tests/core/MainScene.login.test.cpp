// The login as the lobby scene runs it, step by step on recorded envelopes: connect, version
// check, login, the stored account, product settings, rooms and properties with the loading
// bar; every failure and drop, during a slide too; the WeChat and account-message logins; the
// masking of account names that are credentials; logout.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/ConfirmLayer.h"
#include "core/FunctionFactory.h"
#include "core/MainScene.h"
#include "core/MessageLayer.h"
#include "core/RandomAdFunction.h"
#include "core/StartLayer.h"
#include "engine/label/Label.h"
#include "platform/secrets/SecretStore.h"
#include "tests/core/support/LobbySceneFixture.h"

namespace {

using Lines = std::vector<std::string>;
using protocol::MMessageWrapper;
using namespace testing_support;

// Centre (512, 384): the entry screen's guest button sits at (512 - 350, 384 - 200).
const engine::Vec2 kGuestButton{162.f, 184.f};
constexpr const char* kVersionRefused = "对不起，游戏版本过低，请升级！";
constexpr const char* kConnectionLost =
    "对不起，与游戏服务器的连接已经断开，请检查您的网络后重新登录！";

class LoginTest : public LobbySceneTest {
 protected:
  /// A cold start with nothing stored, the guest button tapped and the loading slide over:
  /// the login has asked for the connection.
  void startGuestLogin() {
    startLobby(0);
    ASSERT_EQ(currentTag(), 100);
    tap(kGuestButton);
    endSlides();
    ASSERT_EQ(currentTag(), 101);
  }

  /// Connect, version accepted, login answered with `nickname`, product, rooms: the hall.
  void runToHall(const std::string& nickname) {
    deliverLocal(kMsgMasterConnected);
    deliver(versionResult(protocol::MVersionValidResult_MVersionResultType_VERSIONCORRECT));
    deliver(loginAccepted(7, nickname));
    deliver(productResult("admob gdtad"));
    deliver(roomList(4));
    endSlides();
    deliver(userProps(2));
  }

  /// The texts of the message boxes hanging on the lobby layer under `tag`, or under any tag.
  [[nodiscard]] Lines boxTexts(int tag = -1) const {
    Lines texts;
    for (engine::Node* child : lobby_->getChildren()) {
      if (dynamic_cast<MessageLayer*>(child) == nullptr || (tag >= 0 && child->getTag() != tag))
        continue;
      for (engine::Label* text : childrenOf<engine::Label>(child))
        texts.push_back(text->getString());
    }
    return texts;
  }

  /// Every analytics call and log line so far, one text each.
  [[nodiscard]] Lines everythingReported() const {
    Lines all = logLines();
    for (const std::string& line : Tencent::MtaServiceCC::getRecordedLines()) all.push_back(line);
    return all;
  }

  static std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

// --- the road to the hall --------------------------------------------------------------------

TEST_F(LoginTest, AGuestsFirstLoginStepByStep) {
  startGuestLogin();
  EXPECT_FLOAT_EQ(progress(), 10.f);
  EXPECT_TRUE(lobby_->isLoggingIn());
  EXPECT_EQ(lobby_->getLoginForm(), MainScene::kLoginFormGuest);
  EXPECT_EQ(bridge_->getLines().back(), "connectMaster 127.0.0.1 3411");
  EXPECT_TRUE(sent().empty());

  deliverLocal(kMsgMasterConnected);
  EXPECT_FLOAT_EQ(progress(), 30.f);
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].messagetype(), protocol::MMessageWrapper_MMessageType_MVersionValid);
  EXPECT_EQ(sent()[0].versionvalid().version(), 8);

  deliver(versionResult(protocol::MVersionValidResult_MVersionResultType_VERSIONCORRECT));
  EXPECT_FLOAT_EQ(progress(), 30.f);
  ASSERT_EQ(sent().size(), 2u);
  const MMessageWrapper login = sent()[1];
  EXPECT_EQ(login.messagetype(), protocol::MMessageWrapper_MMessageType_MLogin);
  EXPECT_EQ(login.login().username(), "");  // a first start: nothing stored
  EXPECT_EQ(login.login().password(), "");
  EXPECT_TRUE(logContains("Login user "));

  deliver(loginAccepted(7, "来宾8812##Tom"));
  EXPECT_FLOAT_EQ(progress(), 50.f);
  // The three requests, back to back, in this order.
  const std::vector<MMessageWrapper> all = sent();
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[2].messagetype(), protocol::MMessageWrapper_MMessageType_MProduct);
  EXPECT_TRUE(all[2].product().product());
  EXPECT_EQ(all[3].messagetype(), protocol::MMessageWrapper_MMessageType_MRoomList);
  EXPECT_EQ(all[3].roomlist().userid(), 7);
  EXPECT_EQ(all[4].messagetype(), protocol::MMessageWrapper_MMessageType_MUserPropsReq);
  EXPECT_EQ(all[4].userpropsreq().userid(), 7);
  // The generated account: name and credential in one, the rest of the nickname shown.
  EXPECT_EQ(lobby_->getUsername(), "来宾8812");
  EXPECT_EQ(lobby_->getPassword(), "来宾8812");
  EXPECT_EQ(player()->nickname, "Tom");
  EXPECT_EQ(player()->username, "来宾8812");
  EXPECT_EQ(player()->userid, 7);
  EXPECT_EQ(player()->score, 5000);
  EXPECT_EQ(DataManager::getStoredUsername(), "来宾8812");
  EXPECT_EQ(DataManager::getStoredPassword(), "来宾8812");
  EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("logintype"), 1);
  EXPECT_FALSE(lobby_->isLoginError());
  EXPECT_EQ(currentTag(), 101);  // still loading

  deliver(productResult("admob gdtad"));
  EXPECT_FLOAT_EQ(progress(), 75.f);
  EXPECT_TRUE(fn::FunctionFactory::getInstance()->containsFunction("ad"));
  EXPECT_TRUE(DataManager::sharedDataManager()->getProductinfo()->showcharge);

  deliver(roomList(4));
  EXPECT_EQ(DataManager::sharedDataManager()->getRoomCount(), 4u);
  EXPECT_TRUE(lobby_->isSliding());
  EXPECT_TRUE(logContains("enterLayer 104"));
  EXPECT_FALSE(lobby_->isLoggingIn());
  EXPECT_FLOAT_EQ(progress(), -1.f);  // the hall is current; the bar never reached 100
  endSlides();
  EXPECT_EQ(currentTag(), 104);
  EXPECT_EQ(screenTags(), std::vector<int>{104});

  deliver(userProps(2));
  EXPECT_EQ(player()->adProvider, 2);
  EXPECT_EQ(player()->userType, 2);
  EXPECT_EQ(player()->serviceType, 3);
  EXPECT_EQ(player()->serviceExpireDate, 1700000000000LL);
  EXPECT_EQ(sent().size(), 5u);  // nothing more was asked
}

TEST_F(LoginTest, TheNextColdStartLogsInWithTheStoredAccountAtOnce) {
  startGuestLogin();
  runToHall("来宾8812##Tom");
  bridge_ = std::make_shared<RecordingHostBridge>();
  setHostBridge(bridge_);

  startLobby(0);
  EXPECT_EQ(currentTag(), 101);
  EXPECT_FALSE(lobby_->isSliding());
  EXPECT_EQ(bridge_->getLines(), Lines{"connectMaster 127.0.0.1 3411"});
  deliverLocal(kMsgMasterConnected);
  deliver(versionResult(protocol::MVersionValidResult_MVersionResultType_VERSIONCORRECT));
  ASSERT_EQ(sent().size(), 2u);
  EXPECT_EQ(sent()[1].login().username(), "来宾8812");
  EXPECT_EQ(sent()[1].login().password(), "来宾8812");
}

TEST_F(LoginTest, ANicknameWithoutTheMarkerKeepsTheTypedAccount) {
  lobby_->setUsername("alice");
  lobby_->setPassword("s3cret");
  lobby_->setLoginForm(MainScene::kLoginFormAccount);
  lobby_->enterLayer(101);
  endSlides();
  deliverLocal(kMsgMasterConnected);
  deliver(versionResult(protocol::MVersionValidResult_MVersionResultType_VERSIONCORRECT));
  deliver(loginAccepted(9, "Alice##in#name"));  // splits at the first marker
  EXPECT_EQ(lobby_->getUsername(), "Alice");
  EXPECT_EQ(player()->nickname, "in#name");

  lobby_->setUsername("alice");
  lobby_->setPassword("s3cret");
  deliver(loginAccepted(9, "Alice Liddell"));
  EXPECT_EQ(lobby_->getUsername(), "alice");
  EXPECT_EQ(lobby_->getPassword(), "s3cret");
  EXPECT_EQ(player()->nickname, "Alice Liddell");
  EXPECT_EQ(DataManager::getStoredUsername(), "alice");
  EXPECT_EQ(DataManager::getStoredPassword(), "s3cret");
}

// Without an account of its own the login takes the whole nickname as name and credential.
TEST_F(LoginTest, WithoutAnAccountTheNicknameBecomesNameAndCredential) {
  startGuestLogin();
  runToHall("访客42");
  EXPECT_EQ(lobby_->getUsername(), "访客42");
  EXPECT_EQ(lobby_->getPassword(), "访客42");
  EXPECT_EQ(player()->nickname, "访客42");
  EXPECT_EQ(DataManager::getStoredPassword(), "访客42");
  for (const std::string& line : everythingReported())
    EXPECT_EQ(line.find("访客42"), std::string::npos) << line;
}

TEST_F(LoginTest, ALoginAnswerInTheHallMovesNoBarAndStillAsksForEverything) {
  startGuestLogin();
  runToHall("来宾1##Tom");
  const std::size_t before = sent().size();
  deliver(loginAccepted(7, "来宾1##Tom"));
  EXPECT_EQ(currentTag(), 104);
  const std::vector<int> types = sentTypes();
  ASSERT_EQ(types.size(), before + 3);
  EXPECT_EQ(std::vector<int>(types.end() - 3, types.end()), (std::vector<int>{30, 3, 55}));
}

TEST_F(LoginTest, TheAdCommandIsRegisteredOnceFromTheFirstNonEmptyTitle) {
  deliver(productResult(""));
  EXPECT_FALSE(fn::FunctionFactory::getInstance()->containsFunction("ad"));
  deliver(productResult("admob"));
  deliver(productResult("gdtad baiduad"));
  bridge_->setAnswer("admob", "shown by admob");
  bridge_->setAnswer("gdtad", "shown by gdtad");
  EXPECT_EQ(fn::FunctionFactory::getInstance()->invoke("ad", "show interstitial"),
            "shown by admob");
  EXPECT_EQ(DataManager::sharedDataManager()->getProductinfo()->withdrawtitle, "gdtad baiduad");
}

// A room list outside the login (a lookup that found no room asked for one) changes the rooms
// and nothing else.
TEST_F(LoginTest, ARoomListOutsideTheLoginOnlyUpdatesTheRooms) {
  startGuestLogin();
  runToHall("来宾1##Tom");
  lobby_->enterLayer(126);
  endSlides();
  deliver(roomList(2));
  EXPECT_EQ(DataManager::sharedDataManager()->getRoomCount(), 2u);
  EXPECT_FALSE(lobby_->isSliding());
  EXPECT_EQ(currentTag(), 111);  // the rankings carry tag 111
}

// --- failures --------------------------------------------------------------------------------

TEST_F(LoginTest, ARefusedVersionShowsTheEntryScreenWithTheMessageOnce) {
  startGuestLogin();
  deliverLocal(kMsgMasterConnected);
  deliver(versionResult(protocol::MVersionValidResult_MVersionResultType_VERSIONERROR));
  EXPECT_EQ(lobby_->getMessage(), kVersionRefused);
  EXPECT_FALSE(lobby_->isLoggingIn());
  endSlides();
  ASSERT_EQ(currentTag(), 100);
  const auto boxes = childrenOf<MessageLayer>(lobby_->getCurrentLayer());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(childrenOf<engine::Label>(boxes[0]).at(0)->getString(), kVersionRefused);
  EXPECT_EQ(sentTypes(), std::vector<int>{1});  // never MLogin

  tap(kGuestButton);  // the next login clears the message
  endSlides();
  EXPECT_EQ(lobby_->getMessage(), "");
}

// An answer without the verdict it names would read as "accepted" (the schema's first value).
TEST_F(LoginTest, AVersionAnswerWithoutItsVerdictIsDropped) {
  startGuestLogin();
  deliverLocal(kMsgMasterConnected);
  MMessageWrapper empty;
  empty.set_messagetype(protocol::MMessageWrapper_MMessageType_MVersionValidResult);
  deliver(empty);
  EXPECT_TRUE(logContains("lobby message 2 without its payload dropped"));
  EXPECT_EQ(sentTypes(), std::vector<int>{1});
  EXPECT_EQ(currentTag(), 101);
}

// A refused login goes back to the form that started it; the forms see loginError, the entry
// screen (whose opening clears it) shows nothing.
TEST_F(LoginTest, ARefusedLoginReturnsToItsForm) {
  struct Case {
    int form;
    int screen;
    bool errorAfter;
  };
  for (const Case& c :
       {Case{MainScene::kLoginFormAccount, 122, true}, Case{MainScene::kLoginFormPhone, 128, true},
        Case{MainScene::kLoginFormGuest, 100, false},
        Case{MainScene::kLoginFormWeixin, 100, false}}) {
    SCOPED_TRACE(c.form);
    startLobby(125);
    lobby_->setUsername("bob");
    lobby_->setPassword("wrong");
    lobby_->setLoginForm(c.form);
    lobby_->enterLayer(101);
    endSlides();
    deliverLocal(kMsgMasterConnected);
    deliver(versionResult(protocol::MVersionValidResult_MVersionResultType_VERSIONCORRECT));
    Tencent::MtaServiceCC::clearRecordedCalls();
    deliver(loginRefused());
    EXPECT_TRUE(logContains("login fault "));
    EXPECT_EQ(lobby_->isLoginError(), c.errorAfter);
    EXPECT_FALSE(lobby_->isLoggingIn());
    endSlides();
    EXPECT_EQ(currentTag(), c.screen);
    EXPECT_EQ(Tencent::MtaServiceCC::getRecordedLines(),
              (Lines{"trackCustomEndKVEvent enterLayer layerid=101 username=bob",
                     "trackCustomBeginKVEvent enterLayer layerid=" + std::to_string(c.screen) +
                         " username=bob",
                     "trackCustomKVEvent onLoginError username="}));
  }
}

TEST_F(LoginTest, ARefusedLoginKeepsTheStoredAccountAndReportsItMasked) {
  startGuestLogin();
  runToHall("来宾5##Ann");
  lobby_->backLayer(100);
  endSlides();
  tap(kGuestButton);
  endSlides();
  deliverLocal(kMsgMasterConnected);
  deliver(versionResult(protocol::MVersionValidResult_MVersionResultType_VERSIONCORRECT));
  Tencent::MtaServiceCC::clearRecordedCalls();
  deliver(loginRefused());
  const Lines reported = Tencent::MtaServiceCC::getRecordedLines();
  EXPECT_NE(std::find(reported.begin(), reported.end(),
                      "trackCustomKVEvent onLoginError username=<hidden 7 bytes>"),
            reported.end());
  EXPECT_EQ(DataManager::getStoredUsername(), "来宾5");
  EXPECT_EQ(DataManager::getStoredPassword(), "来宾5");
}

// A login answer that claims success without the player is taken as a refusal: the login
// cannot go on with a player of empty fields.
TEST_F(LoginTest, ALoginOkWithoutThePlayerIsARefusal) {
  lobby_->setLoginForm(MainScene::kLoginFormAccount);
  lobby_->enterLayer(101);
  endSlides();
  MMessageWrapper answer = loginAccepted(7, "x");
  answer.mutable_loginresult()->clear_userinfo();
  deliver(answer);
  EXPECT_TRUE(logContains("login answer without its player: taken as a refused login"));
  EXPECT_TRUE(lobby_->isLoginError());
  EXPECT_EQ(player()->userid, 0);
  EXPECT_EQ(sentTypes(), std::vector<int>{});
  endSlides();
  EXPECT_EQ(currentTag(), 122);
}

// A login error while the hall slides in: both slide actions stop, the outgoing screen goes at
// once, and the return to the form is not blocked by the slide.
TEST_F(LoginTest, ALoginErrorDuringASlideFinishesItAndStillReturns) {
  lobby_->setLoginForm(MainScene::kLoginFormAccount);
  engine::Layer* loading = lobby_->enterLayer(101);
  endSlides();
  deliver(roomList(1));  // the hall starts sliding in over the loading screen
  ASSERT_TRUE(lobby_->isSliding());
  engine::Layer* hall = lobby_->getCurrentLayer();
  ASSERT_EQ(hall->getTag(), 104);
  loading->retain();
  advance(0.1f);

  deliver(loginRefused());

  EXPECT_EQ(loading->getParent(), nullptr);  // gone at once, not at the end of its slide
  loading->release();
  EXPECT_EQ(hall->getPosition(), engine::Vec2::ZERO);  // its slide stopped where it belongs
  engine::Layer* form = lobby_->getCurrentLayer();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->getTag(), 122);
  EXPECT_EQ(form->getParent(), lobby_);
  endSlides();
  EXPECT_EQ(screenTags(), std::vector<int>{122});
  EXPECT_EQ(lobby_->getCurrentLayer(), form);
  EXPECT_TRUE(lobby_->isLoginError());
}

TEST_F(LoginTest, AFailedConnectReturnsToTheEntryScreenWithoutAMessage) {
  startGuestLogin();
  deliverLocal(kMsgMasterConnectFailed);
  EXPECT_FALSE(lobby_->isLoggingIn());
  endSlides();
  EXPECT_EQ(currentTag(), 100);
  EXPECT_TRUE(boxTexts().empty());
  EXPECT_TRUE(childrenOf<MessageLayer>(lobby_->getCurrentLayer()).empty());
}

// --- drops -----------------------------------------------------------------------------------

// Every message box and confirm dialog goes, wherever it hangs: on the current screen, deeper
// inside it, on the lobby layer itself or on the scene beside it.
TEST_F(LoginTest, ADisconnectRemovesEveryDialogShowsOneBoxAndReturns) {
  startGuestLogin();
  runToHall("来宾1##Tom");
  engine::Layer* hall = lobby_->getCurrentLayer();
  hall->addChild(MessageLayer::create());
  engine::Node* panel = engine::Node::create();
  hall->addChild(panel);
  panel->addChild(ConfirmLayer::create(kConfirmLogout));
  lobby_->addChild(ConfirmLayer::create(kConfirmOk));
  scene_->addChild(MessageLayer::create());

  deliverLocal(kMsgMasterDisconnected);

  EXPECT_EQ(hall->getChildByTag(116), nullptr);
  EXPECT_EQ(panel->getChildByTag(117), nullptr);
  EXPECT_EQ(lobby_->getChildByTag(117), nullptr);
  EXPECT_EQ(scene_->getChildByTag(116), nullptr);
  engine::Node* box = lobby_->getChildByTag(MainScene::kDisconnectBoxTag);
  ASSERT_NE(dynamic_cast<MessageLayer*>(box), nullptr);
  EXPECT_EQ(box->getLocalZOrder(), 100);
  EXPECT_EQ(boxTexts(MainScene::kDisconnectBoxTag), Lines{kConnectionLost});
  endSlides();
  EXPECT_EQ(currentTag(), 100);
  EXPECT_EQ(DataManager::getStoredUsername(), "来宾1");  // the next cold start logs in again

  // The loss reported a second time (the stream's own report, then the host's) adds nothing.
  deliverLocal(kMsgMasterDisconnected);
  EXPECT_FALSE(lobby_->isSliding());
  EXPECT_EQ(boxTexts(MainScene::kDisconnectBoxTag).size(), 1u);
  EXPECT_EQ(logCount("backLayer 100"), 1u);
}

TEST_F(LoginTest, ADisconnectDuringTheLoginReturnsToTheEntryScreen) {
  startGuestLogin();
  deliverLocal(kMsgMasterConnected);
  deliverLocal(kMsgMasterDisconnected);
  EXPECT_FALSE(lobby_->isLoggingIn());
  endSlides();
  EXPECT_EQ(currentTag(), 100);
  // The answer to a version check sent before the drop finds no login to go on with.
  deliver(roomList(2));
  EXPECT_EQ(currentTag(), 100);
}

TEST_F(LoginTest, ADisconnectDuringASlideStillReturnsToTheEntryScreen) {
  startGuestLogin();
  runToHall("来宾1##Tom");
  engine::Layer* hall = lobby_->getCurrentLayer();
  hall->retain();
  lobby_->enterLayer(107);
  advance(0.2f);
  ASSERT_TRUE(lobby_->isSliding());

  deliverLocal(kMsgMasterDisconnected);

  EXPECT_EQ(hall->getParent(), nullptr);
  hall->release();
  EXPECT_NE(lobby_->getChildByTag(MainScene::kDisconnectBoxTag), nullptr);
  EXPECT_EQ(currentTag(), 100);
  EXPECT_TRUE(lobby_->isSliding());  // the slide back to the entry screen
  endSlides();
  EXPECT_EQ(screenTags(), std::vector<int>{100});
}

TEST_F(LoginTest, ReconnectRemovesTheBoxAndLogsInAgain) {
  startGuestLogin();
  runToHall("来宾1##Tom");
  deliverLocal(kMsgMasterDisconnected);
  endSlides();
  const std::size_t calls = bridge_->getLines().size();
  lobby_->doReConnect();
  EXPECT_EQ(lobby_->getChildByTag(MainScene::kDisconnectBoxTag), nullptr);
  EXPECT_TRUE(lobby_->isLoggingIn());
  ASSERT_EQ(bridge_->getLines().size(), calls + 1);
  EXPECT_EQ(bridge_->getLines().back(), "connectMaster 127.0.0.1 3411");
}

// --- the other logins ------------------------------------------------------------------------

TEST_F(LoginTest, AWeixinLoginSendsTheWeixinNameAndAnEmptyPassword) {
  lobby_->setUsername("old");
  lobby_->setPassword("old-secret");
  lobby_->setLoginForm(MainScene::kLoginFormWeixin);
  deliverLocal(kMsgWeixinLogin, "wxcred");
  EXPECT_EQ(lobby_->getUsername(), "微信认证wxcred");
  EXPECT_EQ(lobby_->getPassword(), "");
  EXPECT_EQ(currentTag(), 101);
  endSlides();
  deliverLocal(kMsgMasterConnected);
  deliver(versionResult(protocol::MVersionValidResult_MVersionResultType_VERSIONCORRECT));
  ASSERT_EQ(sent().size(), 2u);
  EXPECT_EQ(sent()[1].login().username(), "微信认证wxcred");
  EXPECT_EQ(sent()[1].login().password(), "");
  deliver(loginAccepted(3, "Wei"));
  EXPECT_EQ(DataManager::getStoredUsername(), "微信认证wxcred");
  EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("username"));
  for (const std::string& line : everythingReported())
    EXPECT_EQ(line.find("wxcred"), std::string::npos) << line;
}

TEST_F(LoginTest, AnAccountMessageLogsInWithTheNameAsItsOwnCredential) {
  deliverLocal(kMsgLoginAccount, "acct9");
  EXPECT_EQ(lobby_->getUsername(), "acct9");
  EXPECT_EQ(lobby_->getPassword(), "acct9");
  EXPECT_TRUE(logContains("Login success <hidden 5 bytes>"));
  EXPECT_EQ(currentTag(), 101);
  endSlides();
  EXPECT_EQ(bridge_->getLines().back(), "connectMaster 127.0.0.1 3411");
}

// --- masking -----------------------------------------------------------------------------------

// Every login kind whose account name is a credential, run to the hall: the credential reaches
// no log line and no analytics event, and the plain store's file never holds it; only the
// protected store does.
TEST_F(LoginTest, NoCredentialReachesTheLogTheAnalyticsOrThePlainStore) {
  enum class EStart { kGuest, kAccountMessage, kWeixin };
  struct Case {
    const char* what;
    EStart start;
    const char* body;  // of the login message
    const char* nickname;
    const char* secret;
  };
  const Case cases[] = {
      {"guest credential from the nickname", EStart::kGuest, "", "来宾G7k2##Tom", "来宾G7k2"},
      {"account name that is the credential", EStart::kAccountMessage, "same-as-pass", "Sam",
       "same-as-pass"},
      {"a WeChat account name", EStart::kWeixin, "wx-tok3n", "Wei", "wx-tok3n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataManager::clearStoredAccount();
    if (c.start == EStart::kGuest) {
      startGuestLogin();
    } else {
      startLobby(125);
      deliverLocal(c.start == EStart::kWeixin ? kMsgWeixinLogin : kMsgLoginAccount, c.body);
      endSlides();
    }
    runToHall(c.nickname);
    ASSERT_EQ(currentTag(), 104);
    lobby_->enterLayer(107);  // one more screen report, and the account kinds tested
    endSlides();
    (void)DataManager::sharedDataManager()->isGuestUser();
    (void)DataManager::sharedDataManager()->isWeixinUser();
    deliver(loginRefused());
    for (const std::string& line : everythingReported()) {
      EXPECT_EQ(line.find(c.secret), std::string::npos) << line;
    }
    EXPECT_EQ(fileText(engine::UserDefault::getFilePath()).find(c.secret), std::string::npos);
    EXPECT_NE(platform::SecretStore::getInstance()->getStringForKey("username").find(c.secret),
              std::string::npos);
    clearLog();
    Tencent::MtaServiceCC::clearRecordedCalls();
  }
}

TEST_F(LoginTest, AnAccountNameThatIsNoCredentialIsReportedAsItIs) {
  lobby_->setUsername("alice");
  lobby_->setPassword("s3cret");
  lobby_->enterLayer(101);
  endSlides();
  deliverLocal(kMsgMasterConnected);
  deliver(versionResult(protocol::MVersionValidResult_MVersionResultType_VERSIONCORRECT));
  EXPECT_TRUE(logContains("Login user alice"));
  const Lines reported = Tencent::MtaServiceCC::getRecordedLines();
  EXPECT_NE(
      std::find(reported.begin(), reported.end(), "trackCustomBeginKVEvent login username=alice"),
      reported.end());
  for (const std::string& line : everythingReported())
    EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

// --- logout ----------------------------------------------------------------------------------

TEST_F(LoginTest, LogoutForgetsTheAccountAndTheFormsInputAndShowsTheEntryScreen) {
  startGuestLogin();
  runToHall("来宾1##Tom");
  DataManager::setStoredMobile("13800000000");
  DataManager::setInputUsername("typed");
  ASSERT_TRUE(DataManager::setInputPassword("typed-pass"));

  lobby_->doLogout(nullptr, nullptr);

  EXPECT_EQ(DataManager::getStoredUsername(), "");
  EXPECT_EQ(DataManager::getStoredPassword(), "");
  EXPECT_EQ(DataManager::getStoredMobile(), "");
  EXPECT_EQ(DataManager::getInputUsername(), "");
  EXPECT_EQ(DataManager::getInputPassword(), "");
  EXPECT_EQ(lobby_->getPassword(), "");
  endSlides();
  EXPECT_EQ(currentTag(), 100);

  // A new guest login starts from nothing.
  tap(kGuestButton);
  endSlides();
  deliverLocal(kMsgMasterConnected);
  deliver(versionResult(protocol::MVersionValidResult_MVersionResultType_VERSIONCORRECT));
  EXPECT_EQ(sent().back().login().username(), "");
  EXPECT_EQ(sent().back().login().password(), "");
}

}  // namespace
