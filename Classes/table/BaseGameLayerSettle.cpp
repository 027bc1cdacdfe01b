// The end of a hand: the opponents' remaining cards, every seat's score and mood, the own
// coins, the day's records, the interstitial ad, the return to the waiting table and the record
// popups with their share buttons.
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "RoomMessage.pb.h"
#include "core/DataManager.h"
#include "core/FunctionFactory.h"
#include "core/VisibleRect.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/label/LabelAtlas.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/nodes/ScreenCapture.h"
#include "engine/sprites/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "table/BalanceAnimLayer.h"
#include "table/BaseGameLayer.h"
#include "table/CardShowSprite.h"
#include "table/TableClock.h"
#include "table/model/Settlement.h"

namespace {

// Among this layer's children the floating scores (899) lie over the balance banner (860), and the
// record popup (1000) covers both.
constexpr int kLeftoverZ = 500;
constexpr int kAvatarMoodZ = 5;
constexpr int kBalanceZ = 860;
constexpr int kFloatingZ = 899;
constexpr int kSelfRestoreZ = 798;
constexpr int kSelfRestoreCloudZ = 799;
constexpr int kPopupZ = 1000;
constexpr int kPopupMenuZ = 10;
constexpr int kPopupNumberTag = 126;
constexpr float kFloatSeconds = 0.3f;
constexpr float kFloatRise = 30.f;
constexpr const char* kScreenShotFile = "screenShot.png";

/// The records live in the engine's persistent key-value store.
class UserDefaultRecords : public RecordStore {
 public:
  // The object holds no state of its own, so endGameForOwnSeat can make one on the stack for a
  // hand and the values still outlast it.
  std::string getStringForKey(const char* key) override {
    return engine::UserDefault::getInstance()->getStringForKey(key, "");
  }
  void setStringForKey(const char* key, const std::string& value) override {
    engine::UserDefault::getInstance()->setStringForKey(key, value);
  }
};

// The text of a coin label, whichever kind of label the players' part made it.
std::string labelText(const engine::Node* node) {
  if (const auto* atlas = dynamic_cast<const engine::LabelAtlas*>(node)) return atlas->getString();
  if (const auto* label = dynamic_cast<const engine::Label*>(node)) return label->getString();
  return {};
}

void setLabelText(engine::Node* node, const std::string& text) {
  if (auto* atlas = dynamic_cast<engine::LabelAtlas*>(node)) atlas->setString(text);
  if (auto* label = dynamic_cast<engine::Label*>(node)) label->setString(text);
}

// Reads the number at the start of a label's text: "1200" gives 1200 and "-50" gives -50. Text
// without a leading number, a number out of range, a null node or a node that is no label gives 0.
int64_t readLabelNumber(const engine::Node* node) {
  const std::string text = labelText(node);
  // strtoll sets errno only on failure, so a value left from an earlier call would turn a good
  // number into 0.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end != text.c_str() ? value : 0;
}

// The score itself is stored in the pointer by updateOtherPlayerAfterEnd, so null user data reads
// as 0. The node must not be null.
int readScoreData(const engine::Node* node) {
  return static_cast<int>(reinterpret_cast<intptr_t>(node->getUserData()));
}

}  // namespace

// --- settlement -----------------------------------------------------------------------------

bool BaseGameLayer::checkEndGameSeats(const protocol::RCardEndResult& result) const {
  // The landlord's seat and the seats in both lists are checked before onEndGame changes anything,
  // so a bad message is dropped whole rather than leaving the table half settled.
  if (!TableSeats::readSeat(result.dzpos())) return false;
  for (const auto& leave : result.leavecard()) {
    if (!TableSeats::readSeat(leave.positionid())) return false;
  }
  for (const auto& entry : result.scoreend()) {
    if (!TableSeats::readSeat(entry.positionid())) return false;
  }
  return true;
}

void BaseGameLayer::onEndGame(const protocol::RCardEndResult& result) {
  if (!checkEndGameSeats(result)) {
    engine::log("onEndGame: a seat outside 0..2, dropped");
    return;
  }
  finishDeal();  // its chains stop and the dubo offer goes with the hand
  m_bPlaying = false;
  // From here the landlord has to come from result.dzpos(), because this field no longer names
  // one.
  m_iDizhuPosition = -1;
  // This loop uses kHandSlots rather than kDealtCards, since the landlord's hand may also hold the
  // bottom cards.
  for (int k = 0; k < kHandSlots; ++k) {
    removeChildIfAny(m_pCardNode, kTagCard + k);
    removeChildIfAny(m_pXiajiaNode, kTagBackXiajia + k);
    removeChildIfAny(m_pShangjiaNode, kTagBackShangjia + k);
  }
  removeChildIfAny(m_pMenu, kTagCancelAuto);
  removeChildIfAny(this, kTagCounterXiajia);
  removeChildIfAny(this, kTagCounterShangjia);

  for (const auto& leave : result.leavecard()) {
    const EPosition position = caclPosition(leave.positionid());
    if (position != kPosShangjia && position != kPosXiajia) continue;
    const int tag = position == kPosXiajia ? kTagLeftoverXiajia : kTagLeftoverShangjia;
    removeChildIfAny(this, tag);
    std::vector<int> cards;
    for (int id : leave.cards()) cards.push_back(id);  // the row leaves out ids outside 1..54
    addChild(CardShowSprite::create(cards, position, true, -1, -1), kLeftoverZ, tag);
  }

  // Cleared first, so if the message has no score for the own seat, restart finds no record from
  // an earlier hand and shows no popup.
  m_oRecord = PendingRecord{};
  const TableAvatars* avatars = getTableParts().avatars.get();
  for (int i = 0; i < result.scoreend_size(); ++i) {
    const protocol::RCardEndResult_RScoreEnd& entry = result.scoreend(i);
    const int seat = entry.positionid();
    const bool landlord = result.dzpos() == seat;
    if (seat == m_iPosition) {
      endGameForOwnSeat(result, i, landlord);
      continue;
    }
    const EPosition position = caclPosition(seat);
    engine::Node* item = m_pAvatarMenu->getChildByTag(position == kPosShangjia ? kTagAvatarShangjia
                                                                               : kTagAvatarXiajia);
    if (item != nullptr && avatars != nullptr) {
      const EAvatarType mood = Settlement::isWin(entry.wintype()) ? kAvatarSmile : kAvatarCry;
      if (engine::Node* animation = getTableParts().avatars->createAvatarAnimate(
              isMale(seat), landlord, mood, position)) {
        item->addChild(animation, kAvatarMoodZ);
      }
    }
    updateOtherPlayerAfterEnd(seat, entry.score());
  }

  const int provider = DataManager::sharedDataManager()->getPlayerinfo()->adProvider;
  fn::FunctionFactory* commands = fn::FunctionFactory::getInstance();
  // The choice depends on the provider and on whether the preferred command is registered. A null
  // result means that no ad is requested, and the rest of the settlement goes on.
  const char* ad = Settlement::getInterstitialAdCommand(
      provider, commands->containsFunction(Settlement::kPreferredAdCommand));
  if (ad == nullptr) {
    engine::log("no ad user  adProvider %d", provider);
  } else {
    (void)commands->invoke(ad, Settlement::kInterstitialArgument);
  }

  // One chain keeps the order: the own figure is restored after kSelfRestoreSeconds, and restart
  // follows kRestartSeconds after that, not after the end of the hand. It runs on this layer, so
  // it ends with it.
  runAction(engine::Sequence::create(engine::DelayTime::create(kSelfRestoreSeconds),
                                     engine::CallFunc::create([this] { updateSelfRestore(); }),
                                     engine::DelayTime::create(kRestartSeconds),
                                     engine::CallFunc::create([this] { restart(); })));
}

void BaseGameLayer::endGameForOwnSeat(const protocol::RCardEndResult& result, int index,
                                      bool landlord) {
  const protocol::RCardEndResult_RScoreEnd& entry = result.scoreend(index);
  const bool win = Settlement::isWin(entry.wintype());
  UserDefaultRecords store;
  // The records need the bet of the hand just ended, so this runs now, while m_oBet still holds
  // it. restart later reads the result from m_oRecord to choose a popup.
  m_oRecord = TableRecords::updateRecords(store, TableClock::localNow(), win, m_oBet.getBet());

  const TableAvatars* avatars = getTableParts().avatars.get();
  engine::Node* self = getSelfSprite();
  if (self != nullptr && avatars != nullptr) {
    if (engine::Node* animation = getTableParts().avatars->createAvatarAnimate(
            isSelfMale(), landlord, win ? kAvatarSmile : kAvatarCry, kPosSelf)) {
      self->addChild(animation);
    }
  }
  const int balance = Settlement::getBalanceType(entry.wintype());
  if (balance >= 0) {
    if (BalanceAnimLayer* banner = BalanceAnimLayer::create(static_cast<EBalanceType>(balance))) {
      addChild(banner, kBalanceZ);
    }
  }
  // The text waits 1.9, rises in for 0.3, holds for 2 and rises out for 0.3, 4.5 seconds in all.
  // An opponent's text has no wait and lasts 0.3 + 1.8 + 0.3 = 2.4 seconds.
  showFloatingScore(entry.score(), VisibleRect::leftBottom() + engine::Vec2(200.f, 170.f), 1.9f,
                    2.f);

  DataManager* data = DataManager::sharedDataManager();
  SPlayerinfo* player = data->getPlayerinfo();
  const SRoominfo* room = data->getRoominfoById(m_iRoomId);
  // Computed from the coins before the hand, so player->score may only be overwritten afterwards.
  // fromTotalScore affects just the log line here.
  const CoinsAfterHand coins =
      Settlement::getOwnCoinsAfterHand(player->score, entry, room->maxperscore, landlord);
  if (coins.fromTotalScore) {
    engine::log("user totoal score %lld", static_cast<long long>(coins.coins));
  } else {
    engine::log("user totoal score added value %lld", static_cast<long long>(coins.added));
  }
  player->score = coins.coins;
  // Run later rather than at once, because onEndGame may still have opponents' entries to go
  // through. A direct call would update their coin labels before those scores are stored in the
  // user data.
  scheduleOnce([this](float) { updatePlayerScore(); }, 0.f, "updatePlayerScore");
}

void BaseGameLayer::showFloatingScore(int score, const engine::Vec2& start, float wait,
                                      float hold) {
  const FloatingScore floating = Settlement::getFloatingScore(
      score, DataManager::sharedDataManager()->getRoominfoById(m_iRoomId)->ticket);
  engine::LabelAtlas* text = engine::LabelAtlas::create(
      floating.text, floating.win ? "wintext.png" : "losetext.png", 44, 60, '+');
  if (text == nullptr) return;
  text->setPosition(start);
  // Invisible from the start, or the text would show during the wait before its fade-in.
  text->setOpacity(0);
  const engine::Vec2 rise(0.f, kFloatRise);
  std::vector<engine::FiniteTimeAction*> steps;
  if (wait > 0.f) steps.push_back(engine::DelayTime::create(wait));
  // Both moves go up by 30: from y = 170 the own text rises to 200 while fading in, stays there
  // for the hold, then reaches 230 while fading out.
  steps.push_back(engine::Spawn::create(engine::MoveTo::create(kFloatSeconds, start + rise),
                                        engine::FadeIn::create(kFloatSeconds)));
  steps.push_back(engine::DelayTime::create(hold));
  steps.push_back(engine::Spawn::create(engine::MoveTo::create(kFloatSeconds, start + rise * 2.f),
                                        engine::FadeOut::create(kFloatSeconds)));
  steps.push_back(engine::RemoveSelf::create(true));
  text->runAction(engine::Sequence::create(steps));
  addChild(text, kFloatingZ);
}

void BaseGameLayer::updateOtherPlayerAfterEnd(int seat, int score) {
  // Any seat that is not the shangjia is treated as the xiajia, so the caller must not pass the
  // own seat; onEndGame handles that one separately.
  const bool left = caclPosition(seat) == kPosShangjia;
  for (int tag : {left ? kTagNameShangjia : kTagNameXiajia,
                  left ? kTagCoinIconShangjia : kTagCoinIconXiajia}) {
    if (engine::Node* node = m_pPlayerNode->getChildByTag(tag)) node->setVisible(true);
  }
  engine::Node* coins =
      m_pPlayerNode->getChildByTag(left ? kTagCoinLabelShangjia : kTagCoinLabelXiajia);
  if (coins == nullptr) return;
  coins->setVisible(true);
  // The score waits here until updatePlayerScore applies it to the label's coins. Without a coin
  // label it is neither kept nor shown.
  coins->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(score)));
  showFloatingScore(score, coins->getPosition() + engine::Vec2(0.f, 70.f), 0.f, 1.8f);
}

void BaseGameLayer::updatePlayerScore() {
  refreshCoin();
  for (int tag : {kTagCoinLabelShangjia, kTagCoinLabelXiajia}) {
    engine::Node* coins = m_pPlayerNode->getChildByTag(tag);
    if (coins == nullptr) continue;
    // The opponents' coins are read back from the label text, and the new amount is worked out
    // from that and the stored score. An opponent without an entry has null user data and thus a
    // score of 0.
    const int64_t now =
        Settlement::getOpponentCoinsAfterHand(readLabelNumber(coins), readScoreData(coins));
    setLabelText(coins, Settlement::formatCoins(now));
    coins->setUserData(nullptr);  // the score is applied once
  }
}

void BaseGameLayer::updateSelfRestore() {
  engine::Node* self = getSelfSprite();
  const TableAvatars* avatars = getTableParts().avatars.get();
  // The name comes back even when there is no figure or avatars part, hence before the return.
  if (engine::Node* name = getChildByTag(kTagSelfName)) name->setVisible(true);
  if (self == nullptr || avatars == nullptr) return;
  const engine::Vec2 position = self->getPosition();
  // The mood animation was added to this node as a child, so it leaves with the old figure.
  removeChild(self, true);
  if (engine::Node* figure = getTableParts().avatars->createSelfSprite(isSelfMale())) {
    figure->setPosition(position);
    addChild(figure, kSelfRestoreZ, kTagSelf);
  }
  if (engine::Node* cloud = getTableParts().avatars->createAnimateCloud()) {
    cloud->setPosition(position);
    addChild(cloud, kSelfRestoreCloudZ);
  }
}

// --- back to the waiting table --------------------------------------------------------------

void BaseGameLayer::restart() {
  // The inner loop copes with several children under one tag. The outer one relies on the
  // numbering: a child with any tag from kTagRowBase to kTagLeftoverShangjia is swept away here.
  for (int tag = kTagRowBase; tag <= kTagLeftoverShangjia; ++tag) {
    while (engine::Node* row = getChildByTag(tag)) removeChild(row, true);
  }
  for (int tag : {kTagBottomCard, kTagBottomCard + 1, kTagBottomCard + 2, kTagLaizi,
                  kTagBottomBadge, kTagMarkerSelf, kTagMarkerShangjia, kTagMarkerXiajia}) {
    removeChildIfAny(this, tag);
  }
  removeChildIfAny(m_pMenu, kTagCancelAuto);
  if (TableBar* bar = getGameBar()) bar->doPlayerWait();

  initPlayerAndCard();
  refreshTicket(true);
  refreshBet();
  refreshCoin();
  deleteOtherPlayer(caclPrevPosition(m_iPosition));
  deleteOtherPlayer(caclNextPosition(m_iPosition));

  // The start button is updated at once only without a record. With a popup open it waits for
  // onContinueGame.
  if (m_oRecord.type == kRecordWinRun) {
    showWins(m_oRecord.value);
  } else if (m_oRecord.type == kRecordBestBet) {
    showWeeklyWins(m_oRecord.value);
  } else {
    updateButtonStart();
  }
}

// --- record popups and sharing --------------------------------------------------------------

void BaseGameLayer::showWins(int run) {
  showRecordPopup("liansheng.png", run, true);
}

void BaseGameLayer::showWeeklyWins(int multiplier) {
  showRecordPopup("zuigaobei.png", multiplier, false);
}

// The shine, the number and the buttons are all children of one sprite, so removing
// kTagRecordPopup takes the whole popup away. winRun only moves the number, 20 to the left and 10
// higher.
void BaseGameLayer::showRecordPopup(const char* frame, int value, bool winRun) {
  removeChildIfAny(this, kTagRecordPopup);
  engine::Sprite* popup = engine::Sprite::createWithSpriteFrameName(frame);
  popup->setPosition(VisibleRect::center() + engine::Vec2(0.f, 100.f));
  const engine::Size size = popup->getContentSize();
  const float w = size.width;
  const float h = size.height;

  engine::Sprite* shine = engine::Sprite::createWithSpriteFrameName("guang.png");
  shine->setPosition(engine::Vec2(w * 0.5f, h * 0.5f));
  shine->runAction(engine::RepeatForever::create(engine::RotateBy::create(5.f, 360.f)));
  // The negative order puts the turning shine behind the popup's own picture.
  popup->addChild(shine, -1);
  engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("start.png");
  star->setPosition(engine::Vec2(w * 0.5f, h - 20.f));
  popup->addChild(star, 1);

  engine::Label* number = engine::Label::createWithBMFont("winnumber.fnt", std::to_string(value));
  number->setAnchorPoint(engine::Vec2(0.5f, 0.f));
  number->setPosition(winRun ? engine::Vec2(w * 0.5f - 20.f, h - 60.f)
                             : engine::Vec2(w * 0.5f, h - 70.f));
  popup->addChild(number, 0, kPopupNumberTag);

  engine::Menu* menu = engine::Menu::create();
  // With the menu at the popup's lower left corner, item positions count from there: y = -80 and
  // -200 lie below the picture's lower edge.
  menu->setPosition(engine::Vec2::ZERO);
  popup->addChild(menu, kPopupMenuZ);
  // The share buttons have no pressed picture, so null is allowed for it. The tag is what later
  // tells shareSnapshot which button was used.
  const auto addItem = [menu](const char* normal, const char* pressed, const engine::Vec2& position,
                              int tag, const std::function<void(engine::Ref*)>& callback) {
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(
        engine::Sprite::createWithSpriteFrameName(normal),
        pressed != nullptr ? engine::Sprite::createWithSpriteFrameName(pressed) : nullptr,
        callback);
    item->setPosition(position);
    menu->addChild(item, 0, tag);
  };
  addItem("btn_jixuyouxi.png", "btn_jixuyouxi_s.png", engine::Vec2(w * 0.5f, -80.f),
          engine::Node::INVALID_TAG, [this](engine::Ref* sender) { onContinueGame(sender); });
  const auto share = [this](engine::Ref* sender) { shareSnapshot(sender); };
  fn::FunctionFactory* commands = fn::FunctionFactory::getInstance();
  // Share buttons appear only if the command answers exactly "true"; any other reply leaves them
  // out.
  if (commands->invoke("qq", "checkInstalled") == "true") {
    addItem("qqshare.png", nullptr, engine::Vec2(w * 0.5f - 250.f, -200.f), Settlement::kShareQQ,
            share);
  }
  if (commands->invoke("weixin", "checkInstalled") == "true") {
    addItem("share_goup.png", nullptr, engine::Vec2(w * 0.5f, -200.f), Settlement::kShareTimeline,
            share);
    addItem("share_friend.png", nullptr, engine::Vec2(w * 0.5f + 250.f, -200.f),
            Settlement::kShareSession, share);
  }
  addChild(popup, kPopupZ, kTagRecordPopup);
  DataManager::sharedDataManager()->doShake();
}

// Makes up for the start button update that restart held back while the popup was open.
void BaseGameLayer::onContinueGame(engine::Ref*) {
  removeChildIfAny(this, kTagRecordPopup);
  updateButtonStart();
}

void BaseGameLayer::shareSnapshot(engine::Ref* sender) {
  const auto* button = dynamic_cast<engine::Node*>(sender);
  const int tag = button != nullptr ? button->getTag() : engine::Node::INVALID_TAG;
  // The capture reports after the frame, when this layer may be gone: the callback keeps only
  // the tag.
  engine::captureScreen(
      [tag](bool succeeded, const std::string& path) {
        // A failed capture shares nothing, and a tag for which getShareCommand has no command is
        // ignored as well.
        if (!succeeded) return;
        if (const std::optional<ShareCommand> command = Settlement::getShareCommand(tag, path)) {
          (void)fn::FunctionFactory::getInstance()->invoke(command->target, command->argument);
        }
      },
      kScreenShotFile);
}
