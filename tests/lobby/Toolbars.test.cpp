// The two lobby toolbars: the top one's title by screen, its buttons placed from the visible
// area (the wealth ranking only when the product shows it) and their roads; the bottom one's
// picture by the sex rule, coins printed signed, the charge button's roads by WeChat and the
// product, the spinner shown once at most with the button disabled, and the hidden paid
// broadcast, which takes its fee only when the server says the notice was posted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AnimateLoading.h"
#include "core/LobbyToolbar.h"
#include "engine/events/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "lobby/BaseRoomLayer.h"
#include "lobby/ConfigLayer.h"
#include "lobby/HallLayer.h"
#include "lobby/ToolbarBottomLayer.h"
#include "lobby/ToolbarTopLayer.h"
#include "tests/lobby/LobbyScreenFixture.h"

namespace {

using lobby_test::LobbyScreenTest;
using Lines = std::vector<std::string>;

constexpr int kNoticeCreateRequest = protocol::MMessageWrapper_MMessageType_MNoticeCreateRequest;

// Feeds the flags through onProductinfo, the client state's own entry for a product answer.
// showWithdraw decides whether the top bar has the wealth ranking button, and showCharge is one of
// the two conditions for the goods popup. The tests call it before open(), so the new toolbar
// finds the flags in place.
void setProduct(bool showWithdraw, bool showCharge) {
  protocol::MProductResult product;
  product.set_showwithdraw(showWithdraw);
  product.set_withdrawtitle("");
  product.set_showcharge(showCharge);
  DataManager::sharedDataManager()->onProductinfo(product);
}

// Status 0 means posted and comes with a notice id; any other status comes with id 0. The tests
// use 1 for a refusal.
protocol::MMessageWrapper noticeCreated(int status) {
  protocol::MMessageWrapper envelope;
  envelope.set_messagetype(protocol::MMessageWrapper_MMessageType_MNoticeCreateResponse);
  envelope.mutable_noticecreateresponse()->set_id(status == 0 ? 41 : 0);
  envelope.mutable_noticecreateresponse()->set_status(status);
  return envelope;
}

class ToolbarTest : public LobbyScreenTest {
 protected:
  // Looks the bar up on the current screen at each call, because open() and startLobby() change
  // that screen. The result is null when the screen has no such bar.
  ToolbarTopLayer* top() const {
    return dynamic_cast<ToolbarTopLayer*>(
        lobby_->getCurrentLayer()->getChildByTag(BaseHallLayer::kTopToolbarTag));
  }
  ToolbarBottomLayer* bottom() const {
    return dynamic_cast<ToolbarBottomLayer*>(lobby_->getCurrentLayer()->getChildByTag(105));
  }
  engine::MenuItem* coinsButton() const {
    return dynamic_cast<engine::MenuItem*>(find(bottom(), [](engine::Node* n) {
      return n->getTag() == ToolbarBottomLayer::kCoinsButtonTag;
    }));
  }
  // Dereferences the coins button unchecked, so a screen with a bottom toolbar must be current.
  engine::Label* coinLabel() const {
    return dynamic_cast<engine::Label*>(
        coinsButton()->getChildByTag(ToolbarBottomLayer::kCoinLabelTag));
  }
  // Counts by type over the whole bar. A lookup by kSpinnerTag would return a single node and
  // could not reveal a second spinner.
  std::size_t spinners() const {
    return findAll(bottom(),
                   [](engine::Node* n) { return dynamic_cast<AnimateLoading*>(n) != nullptr; })
        .size();
  }
};

// --- top toolbar ------------------------------------------------------------------------------

TEST_F(ToolbarTest, TheTopBarNamesItsScreenAndPlacesItsButtonsByTheVisibleTop) {
  struct Size {
    float width, height, visibleWidth;
  };
  // The visible height stays 768 in both frames. At 1024 x 600 the scale is 600 / 768 = 0.78125,
  // so the visible width becomes 1024 / 0.78125 = 1310.72.
  for (const Size& frame : {Size{1024.f, 768.f, 1024.f}, Size{1024.f, 600.f, 1310.72f}}) {
    SCOPED_TRACE(frame.height);
    setFrameSize(frame.width, frame.height);
    // VisibleRect caches its measurements, so the cache is dropped after the frame changes and
    // before a screen is placed by it.
    VisibleRect::resetCache();
    setProduct(true, true);
    struct Case {
      int screen;
      const char* title;  // null: none
    };
    for (const Case& c : {Case{104, "selecttype.png"}, Case{107, "gamejingdian.png"},
                          Case{108, "gamelaizi.png"}, Case{109, nullptr}}) {
      SCOPED_TRACE(c.screen);
      startLobby(125);
      open(c.screen);
      ToolbarTopLayer* bar = top();
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(bar->getLocalZOrder(), BaseHallLayer::kToolbarZOrder);
      for (const char* title : {"selecttype.png", "gamejingdian.png", "gamelaizi.png"}) {
        engine::Node* shown = showing(bar, title);
        // Checks presence and absence together: a picture must be found exactly when it is this
        // case's title, so 109 must show none of the three. The null test comes first because a
        // std::string cannot be built from a null pointer.
        EXPECT_EQ(shown != nullptr, c.title != nullptr && std::string(c.title) == title) << title;
        if (shown != nullptr) {
          EXPECT_EQ(shown->getPosition(), engine::Vec2(frame.visibleWidth / 2.f, 768.f - 41.f));
          EXPECT_EQ(shown->getLocalZOrder(), 2);
        }
      }
      // The buttons share the title's line, 768 - 41 = 727. Back keeps a fixed distance from the
      // left edge, while the other two are measured from the right: at 1310.72 wide, settings sits
      // at 1265.72 and the ranking at 1180.72.
      EXPECT_EQ(button(bar, "btn_t_back.png")->getPosition(), engine::Vec2(50.f, 727.f));
      EXPECT_EQ(button(bar, "btn_t_config.png")->getPosition(),
                engine::Vec2(frame.visibleWidth - 45.f, 727.f));
      EXPECT_EQ(button(bar, "icon_caifubang.png")->getPosition(),
                engine::Vec2(frame.visibleWidth - 130.f, 727.f));
      EXPECT_EQ(button(bar, "btn_t_back.png")->getParent()->getLocalZOrder(), 3);
    }
  }
  // Without showWithdraw only the ranking button goes; settings stays.
  setProduct(false, true);
  open(107);
  EXPECT_EQ(button(top(), "icon_caifubang.png"), nullptr);
  EXPECT_NE(button(top(), "btn_t_config.png"), nullptr);
}

TEST_F(ToolbarTest, BackLeadsFromTheHallToTheEntryAndFromTheListsToTheHall) {
  struct Case {
    int screen;
    int back;
  };
  for (const Case& c :
       {Case{104, 100}, Case{107, 104}, Case{108, 104}, Case{109, 104}, Case{110, 104}}) {
    SCOPED_TRACE(c.screen);
    startLobby(125);
    open(c.screen);
    tapOn(button(top(), "btn_t_back.png"));
    endSlides();
    EXPECT_EQ(currentTag(), c.back);
    EXPECT_EQ(effectFiles().back(), "SpecCancelOrReturn.mp3");
  }
}

// A bar on a screen it has no road from (here a plain layer tagged 124, and one tagged 115)
// plays its sound; 124 leads to the hall, 115 nowhere.
TEST_F(ToolbarTest, BackFromOtherTagsFollowsItsTable) {
  // The pairs are the screen's tag and the tag expected after back. Equal numbers mean that the
  // screen does not change.
  for (const std::pair<int, int>& c :
       {std::pair<int, int>{124, 104}, std::pair<int, int>{115, 115}}) {
    SCOPED_TRACE(c.first);
    startLobby(125);
    engine::Layer* screen = engine::Layer::create();
    screen->setTag(c.first);
    lobby_->addChild(screen);
    // The bare layer has to be the lobby's current one, since the tag checked after onBack is that
    // of the current screen.
    lobby_->setCurrentLayer(screen);
    ToolbarTopLayer* bar = ToolbarTopLayer::create();
    screen->addChild(bar);
    bar->onBack(nullptr);
    endSlides();
    EXPECT_EQ(currentTag(), c.second);
    EXPECT_EQ(effectFiles().back(), "SpecCancelOrReturn.mp3");
  }
  // Without a lobby scene above: only the sound.
  ToolbarTopLayer* loose = ToolbarTopLayer::create();
  scene_->addChild(loose);
  // The sound list may already hold entries from the cases above, so the check is on its growth by
  // one.
  const std::size_t effects = effectFiles().size();
  loose->onBack(nullptr);
  EXPECT_EQ(effectFiles().size(), effects + 1);
}

TEST_F(ToolbarTest, SettingsOpensOnePopupHoweverOftenItIsTapped) {
  open(104);
  tapOn(button(top(), "btn_t_config.png"));
  step();
  // Calls the handler directly, so the limit of one popup is checked in onSettings itself and does
  // not depend on the popup covering the button. The sound plays for both calls, though only the
  // first adds a popup.
  top()->onSettings(nullptr);
  // The popup is a child of the toolbar, not of the lobby or the screen, so it is searched for
  // there.
  const std::vector<ConfigLayer*> popups = childrenOf<ConfigLayer>(top());
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0]->getTag(), 233);
  EXPECT_EQ(popups[0]->getLocalZOrder(), 890);
  EXPECT_EQ(effectFiles(), (Lines{"SpecOk.mp3", "SpecOk.mp3"}));
}

TEST_F(ToolbarTest, TheWealthRankingOpensTheRankingsAsTheCurrentScreen) {
  setProduct(true, true);
  open(104);
  tapOn(button(top(), "icon_caifubang.png"));
  // The tag alone does not identify the rankings, because the activities carry 111 too; the layer
  // id 126 does. Both are read without endSlides(), so the new screen is current as soon as the
  // tap is handled.
  EXPECT_EQ(currentTag(), 111);  // the rankings carry 111
  EXPECT_EQ(lobby_->getCurrentLayerId(), 126);
  EXPECT_EQ(effectFiles().back(), "SpecOk.mp3");
}

// --- bottom toolbar ---------------------------------------------------------------------------

// At 1024 x 600 the visible area is 1310.72 x 768.
TEST_F(ToolbarTest, TheBottomBarSpansTheVisibleWidth) {
  for (const float width : {1024.f, 1310.72f}) {
    SCOPED_TRACE(width);
    setFrameSize(1024.f, width == 1024.f ? 768.f : 600.f);
    VisibleRect::resetCache();
    startLobby(125);
    // The nickname is set after the lobby starts and before the screen opens, so it is in the
    // client state when the bar is built.
    player()->nickname = "Tom_baiduX";
    open(104);
    ToolbarBottomLayer* bar = bottom();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getTag(), 105);
    EXPECT_EQ(bar->getLocalZOrder(), BaseHallLayer::kToolbarZOrder);
    auto* background = dynamic_cast<engine::Scale9Sprite*>(find(
        bar, [](engine::Node* n) { return dynamic_cast<engine::Scale9Sprite*>(n) != nullptr; }));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getContentSize(), engine::Size(width, 82.f));
    // The centre lies at half the bar's height of 82, so the background rests on the bottom edge
    // and spans the full width.
    EXPECT_EQ(background->getPosition(), engine::Vec2(width / 2.f, 41.f));

    engine::MenuItem* coins = coinsButton();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getContentSize(), engine::Size(300.f, 60.f));
    // Anchored at its lower right corner and placed at (width, 0), the button stays in the corner
    // at both widths. At 1024 it covers x from 724 to 1024.
    EXPECT_EQ(coins->getAnchorPoint(), engine::Vec2(1.f, 0.f));
    EXPECT_EQ(coins->getPosition(), engine::Vec2(width, 0.f));
    engine::Node* icon = coins->getChildByTag(ToolbarBottomLayer::kChargeIconTag);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(shows(icon, "coinplus.png"));
    EXPECT_EQ(icon->getPosition(), engine::Vec2(280.f, 10.f));
    EXPECT_EQ(coinLabel()->getPosition(), engine::Vec2(210.f, 15.f));
    EXPECT_EQ(coinLabel()->getColor(), (engine::Color3B{252, 236, 207}));

    engine::Label* version = labelWithText(bar, "版本:1.0 ");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getPosition(), engine::Vec2(width - 130.f, 90.f));
    EXPECT_EQ(version->getDimensions(), engine::Size(150.f, 50.f));
    // The name as shown: cut before "_baidu".
    engine::Label* name = labelWithText(bar, "Tom");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getPosition(), engine::Vec2(80.f, 15.f));
    // The broadcast is built but not shown.
    engine::Node* broadcast = named(bar, ToolbarBottomLayer::kBroadcastName);
    ASSERT_NE(broadcast, nullptr);
    EXPECT_FALSE(broadcast->isVisible());
  }
}

// The client state's rule: 1 is female, any other value male.
TEST_F(ToolbarTest, ThePictureFollowsTheSexRule) {
  // 2 and -1 are included because a test for "not zero" or "greater than zero" would draw the girl
  // for them.
  for (const std::pair<int, const char*>& c : {std::pair<int, const char*>{0, "icon_boy.png"},
                                               {1, "icon_girl.png"},
                                               {2, "icon_boy.png"},
                                               {-1, "icon_boy.png"}}) {
    SCOPED_TRACE(c.first);
    startLobby(125);
    player()->sex = c.first;
    open(104);
    engine::Node* picture = showing(bottom(), c.second);
    ASSERT_NE(picture, nullptr);
    // 120-point pictures drawn 60 x 60 at (10, 10).
    EXPECT_FLOAT_EQ(picture->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 0.5f);
    EXPECT_EQ(picture->getPosition(), engine::Vec2(10.f, 10.f));
  }
}

TEST_F(ToolbarTest, CoinsPrintSignedAndRedrawFromTheClientState) {
  // 4294967296 is 2^32, whose low 32 bits are zero, so a 32-bit conversion would print "0".
  // INT64_MIN has no positive counterpart in 64 bits, so printing by negating first would
  // overflow.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"}, {4294967296LL, "4294967296"}, {-100, "-100"}, {INT64_MIN, "-9223372036854775808"}};
  for (const auto& [coins, text] : cases) {
    startLobby(125);
    player()->score = coins;
    open(104);
    EXPECT_EQ(coinLabel()->getString(), text);
  }
  // The label is asked to redraw after the score changes: refreshCoin reads the client state again
  // and takes no amount from its caller.
  player()->score = 77;
  bottom()->refreshCoin();
  EXPECT_EQ(coinLabel()->getString(), "77");
  // Through the core's interface, as the lobby scene calls it.
  player()->score = 78;
  lobby_->findBottomToolbar()->refreshCoins();
  EXPECT_EQ(coinLabel()->getString(), "78");
}

TEST_F(ToolbarTest, TheSpinnerShowsOnceAndTheCoinsButtonWaitsForIt) {
  open(104);
  ToolbarBottomLayer* bar = bottom();
  engine::Node* icon = coinsButton()->getChildByTag(ToolbarBottomLayer::kChargeIconTag);
  bar->disableButton();
  bar->disableButton();  // a second charge order's wait: still one spinner
  // The same wait requested through the core's interface. Like the second direct call, it must
  // find the spinner already there and add none.
  lobby_->findBottomToolbar()->disableButtons();
  EXPECT_EQ(spinners(), 1u);
  EXPECT_FALSE(icon->isVisible());
  EXPECT_FALSE(coinsButton()->isEnabled());
  engine::Node* spinner = coinsButton()->getChildByTag(ToolbarBottomLayer::kSpinnerTag);
  ASSERT_NE(spinner, nullptr);
  // The spinner takes the place of the hidden charge icon, and its anchor is checked as well
  // because the same position with another anchor would draw it elsewhere.
  EXPECT_EQ(spinner->getPosition(), icon->getPosition());
  EXPECT_EQ(spinner->getAnchorPoint(), engine::Vec2(1.f, 0.f));
  EXPECT_EQ(spinner->getLocalZOrder(), 10);

  // A tap while it waits opens nothing.
  const int before = lobby_->getCurrentLayerId();
  tapOn(coinsButton());
  endSlides();
  EXPECT_EQ(lobby_->getCurrentLayerId(), before);

  // The waits are not counted: one enableButton undoes all three disable calls, removes the
  // spinner and brings the icon back.
  bar->enableButton();
  EXPECT_EQ(spinners(), 0u);
  EXPECT_TRUE(icon->isVisible());
  EXPECT_TRUE(coinsButton()->isEnabled());
  bar->enableButton();  // nothing to take back
  EXPECT_TRUE(icon->isVisible());
}

TEST_F(ToolbarTest, ThePictureLeadsToTheAccountScreens) {
  open(104);
  // Unlike the other roads out of the toolbars, this one plays no sound, so the list of effects
  // stays empty.
  bottom()->onAvatar(nullptr);
  endSlides();
  EXPECT_EQ(lobby_->getCurrentLayerId(), 123);
  EXPECT_TRUE(effectFiles().empty());
}

// The charge button opens the goods popup only when WeChat is installed and the product offers
// charging; otherwise the activities.
TEST_F(ToolbarTest, TheCoinsButtonOpensGoodsOrActivitiesByWeChatAndTheProduct) {
  std::vector<SPopupRequest> requests;
  // Replaces the goods popup with a factory that records the request and returns an empty layer.
  // The test can then check what the toolbar asks for and where it puts the result, without the
  // popup's own content.
  ScreenRegistry::getInstance()->registerPopup(231, [&requests](const SPopupRequest& request) {
    requests.push_back(request);
    return engine::Layer::create();
  });
  struct Case {
    const char* weixin;
    bool showCharge;
    bool goods;
  };
  // Only the exact answer "true" counts as installed. An empty answer and "yes" both lead to the
  // activities even though the product offers charging.
  for (const Case& c : {Case{"true", true, true}, Case{"true", false, false}, Case{"", true, false},
                        Case{"yes", true, false}}) {
    SCOPED_TRACE(std::string(c.weixin) + (c.showCharge ? " charge" : " no charge"));
    startLobby(125);
    // The factory is registered once for all the cases, so the record is emptied to count each
    // case alone.
    requests.clear();
    bridge_->setAnswer("weixin", c.weixin);
    setProduct(false, c.showCharge);
    open(104);
    // Bar and button are fetched before the tap, because in the activities cases the tap changes
    // the current screen and bottom() would then search the wrong one.
    ToolbarBottomLayer* bar = bottom();
    engine::MenuItem* coins = coinsButton();
    tapOn(coins);
    bar->onCoins(coins);  // a second tap: still one popup (or, sliding away, nothing)
    endSlides();
    if (c.goods) {
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].callerId, 104);
      EXPECT_EQ(requests[0].origin, coinsButton()->getPosition());
      EXPECT_FALSE(requests[0].fromTable);
      // The hall is still current in this case, so bottom() finds the same bar. The factory sets
      // no tag or z order, so both 231 and 890 come from the code that opens the popup.
      engine::Node* popup = bottom()->getChildByTag(231);
      ASSERT_NE(popup, nullptr);
      EXPECT_EQ(popup->getLocalZOrder(), 890);
      EXPECT_EQ(currentTag(), 104);
    } else {
      EXPECT_TRUE(requests.empty());
      // 111 is the tag the activities screen carries, not the id it is opened by.
      EXPECT_EQ(currentTag(), 111);
    }
  }
}

// --- the paid broadcast -----------------------------------------------------------------------

TEST_F(ToolbarTest, ABroadcastWithTooFewCoinsSaysHowManyAreMissingAndSendsNothing) {
  // 3000000 coins are required although the fee is only 100, so 1000 coins leave 3000000 - 1000 =
  // 2999000 missing. The check comes before sending, and the score stays untouched.
  player()->score = 1000;
  open(104);
  bottom()->onBroadcast(nullptr);
  EXPECT_EQ(messageTexts(bottom()), Lines{"要进行交易至少需要3000000土豪金，还少2999000土豪金！"});
  EXPECT_TRUE(sentOfType(kNoticeCreateRequest).empty());
  EXPECT_EQ(player()->score, 1000);
}

TEST_F(ToolbarTest, ABroadcastTakesItsFeeOnlyWhenTheServerPostedIt) {
  // Exactly the required amount is enough, so the limit is inclusive.
  player()->score = 3000000;
  player()->nickname = "seller";
  open(104);
  bottom()->onBroadcast(nullptr);
  // While an answer is outstanding a second call sends nothing, which keeps one broadcast from
  // being posted, and paid for, twice.
  bottom()->onBroadcast(nullptr);  // the first one is not answered yet: not sent again
  const std::vector<protocol::MMessageWrapper> requests = sentOfType(kNoticeCreateRequest);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].noticecreaterequest().content(),
            "我有游戏币要出售，有需要的就到5173平台上来交易。");
  EXPECT_EQ(requests[0].noticecreaterequest().type(), 1);
  EXPECT_EQ(requests[0].noticecreaterequest().source(), "seller");
  EXPECT_EQ(player()->score, 3000000);  // nothing taken before the answer

  // A refusal takes no coins, tells the player so and leaves the hall on tab 0. It also ends the
  // wait, which is why the next onBroadcast can send again.
  deliver(noticeCreated(1));  // refused
  EXPECT_EQ(player()->score, 3000000);
  EXPECT_EQ(messageTexts(bottom()), Lines{"发送失败,未扣除土豪金。"});
  EXPECT_EQ(dynamic_cast<HallLayer*>(lobby_->getCurrentLayer())->getCurrentTab(), 0);

  bottom()->onBroadcast(nullptr);
  deliver(noticeCreated(0));  // posted
  // The fee comes off when the answer arrives: 3000000 - 100 = 2999900. The label shows it without
  // a refresh from the test, so handling the answer redraws the coins too.
  EXPECT_EQ(player()->score, 3000000 - 100);
  EXPECT_EQ(coinLabel()->getString(), "2999900");
  // Takes the last text, since the refusal's message may still be among the bar's messages.
  EXPECT_EQ(messageTexts(bottom()).back(), "发送成功,已从你的账户扣除100土豪金。");
  // A posted notice switches the hall to tab 1.
  EXPECT_EQ(dynamic_cast<HallLayer*>(lobby_->getCurrentLayer())->getCurrentTab(), 1);

  // A verdict nobody waits for changes nothing.
  clearLog();
  // The earlier answer already ended the wait, so this one matches no request. Charging for it
  // would leave 2999800; the score must stay at 2999900.
  deliver(noticeCreated(0));
  EXPECT_EQ(player()->score, 3000000 - 100);
  EXPECT_TRUE(logContains("notice-create answer 0 ignored"));
}

}  // namespace
