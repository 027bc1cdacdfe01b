/*
 * Builds and updates what the table shows of its three players, using the layer's children, its
 * avatar menu and its player node as the only store: nodes are found again by tag, not by kept
 * pointers. Server seats are turned into left or right positions first, and the position picks the
 * set of tags. Joining, leaving and dealing change these nodes, a timer on the layer adds idle
 * moods to the figures, and chat messages become bubbles or emoticons that remove themselves.
 */
#include "table/TablePlayersView.h"

#include <cstdio>
#include <string>
#include <utility>

#include "RoomMessage.pb.h"
#include "core/DataManager.h"
#include "core/GameConfig.h"
#include "core/GameUtils.h"
#include "core/VisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/label/LabelAtlas.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Sprite.h"
#include "platform/gif/CacheGif.h"
#include "table/AvatarAnimate.h"
#include "table/AvatarItem.h"
#include "table/BaseGameLayer.h"
#include "table/PlayerLayer.h"
#include "table/SelfSprite.h"
#include "table/TableClock.h"
#include "table/model/Settlement.h"

namespace {

constexpr const char* kIdleKey = "onUpdateSystemTimer";
constexpr float kNameFontSize = 32.f;
constexpr float kBubbleFontSize = 30.f;
const engine::Color3B kSelfNameColour{252, 236, 207};
const engine::Color3B kOpponentNameColour{88, 23, 7};
const engine::Color3B kBubbleTextColour{86, 25, 0};

// Sex 1 is female; any other value counts as male, here and for the opponents.
bool isOwnMale() {
  return DataManager::sharedDataManager()->getPlayerinfo()->sex != 1;
}

void playEffect(const std::string& file) {
  engine::SimpleAudioEngine::getInstance()->playEffect(file);
}

// Loops because several children can carry the same tag; a null parent is ignored.
void removeTagged(engine::Node* parent, int tag) {
  if (parent == nullptr) return;
  while (engine::Node* child = parent->getChildByTag(tag)) parent->removeChild(child, true);
}

engine::Label* nameLabel(const std::string& text, const engine::Color3B& colour) {
  engine::Label* label =
      engine::Label::createWithTTF(text, GameConfig::g_sFontChinese, kNameFontSize,
                                   engine::Size::ZERO, engine::TextHAlignment::CENTER);
  label->setColor(colour);
  return label;
}

}  // namespace

// Only the reference is kept, so the layer has to outlive this object.
TablePlayersView::TablePlayersView(BaseGameLayer& layer) : m_layer(layer) {}

// Any position other than kPosShangjia, the own one included, gets the right-hand tags, so this is
// to be asked for opponents only.
const TablePlayersView::SeatTags& TablePlayersView::tagsOf(EPosition position) {
  static const SeatTags kLeft{
      BaseGameLayer::kTagAvatarShangjia,    kTagReadyShangjia,
      BaseGameLayer::kTagNameShangjia,      BaseGameLayer::kTagCoinIconShangjia,
      BaseGameLayer::kTagCoinLabelShangjia, kTagBubbleShangjia};
  static const SeatTags kRight{
      BaseGameLayer::kTagAvatarXiajia,    kTagReadyXiajia,
      BaseGameLayer::kTagNameXiajia,      BaseGameLayer::kTagCoinIconXiajia,
      BaseGameLayer::kTagCoinLabelXiajia, kTagBubbleXiajia};
  return position == kPosShangjia ? kLeft : kRight;
}

// Turns a server seat into a screen position and drops seats that do not map to the left or right
// one. The handler name only serves the log line.
std::optional<EPosition> TablePlayersView::opponentPosition(const char* handler, int seat) const {
  const EPosition position = m_layer.caclPosition(seat);
  if (position == kPosShangjia || position == kPosXiajia) return position;
  engine::log("%s: seat %d is not an opponent's, dropped", handler, seat);
  return std::nullopt;
}

// --- the own player -------------------------------------------------------------------------

void TablePlayersView::createSelf() {
  if (SelfSprite* self = SelfSprite::create(isOwnMale())) {
    const engine::Size size = self->getContentSize();
    // Counted from the figure's centre: its left edge lands 5 points outside the visible area and
    // its lower edge 40 points above the bottom.
    self->setPosition(VisibleRect::leftBottom() +
                      engine::Vec2(size.width * 0.5f - 5.f, size.height * 0.5f + 40.f));
    m_layer.addChild(self, kSelfZ, BaseGameLayer::kTagSelf);
  }
  engine::Label* name =
      nameLabel(DataManager::sharedDataManager()->getDisplayName(), kSelfNameColour);
  name->setAnchorPoint(engine::Vec2::ZERO);
  name->setPosition(VisibleRect::leftBottom() + engine::Vec2(10.f, 8.f));
  m_layer.addChild(name, kLabelZ, BaseGameLayer::kTagSelfName);
  engine::Sprite* ready = engine::Sprite::createWithSpriteFrameName("hand.png");
  ready->setPosition(VisibleRect::center() - engine::Vec2(0.f, 280.f));
  // Hidden until updateSelfBeforeStart shows it; updateSelfBeforeRob hides it again together with
  // the name.
  ready->setVisible(false);
  m_layer.addChild(ready, kLabelZ, BaseGameLayer::kTagSelfReady);
}

void TablePlayersView::updateSelfBeforeStart() {
  for (int tag : {BaseGameLayer::kTagSelfName, BaseGameLayer::kTagSelfReady}) {
    if (engine::Node* node = m_layer.getChildByTag(tag)) node->setVisible(true);
  }
}

void TablePlayersView::updateSelfBeforeRob() {
  for (int tag : {BaseGameLayer::kTagSelfName, BaseGameLayer::kTagSelfReady}) {
    if (engine::Node* node = m_layer.getChildByTag(tag)) node->setVisible(false);
  }
}

// --- the opponents --------------------------------------------------------------------------

void TablePlayersView::createOtherPlayer(int seat, std::unique_ptr<SPlayerinfo> info) {
  if (!info) return;
  const std::optional<EPosition> position = opponentPosition("createOtherPlayer", seat);
  if (!position) return;
  const bool right = *position == kPosXiajia;
  engine::Node* anchor = m_layer.getChildByTag(right ? BaseGameLayer::kTagAnchorXiajia
                                                     : BaseGameLayer::kTagAnchorShangjia);
  // The checks that can drop the call come before removeSeat, so a dropped join leaves the seat's
  // display as it was.
  if (anchor == nullptr) return;
  // A join for a seat that is shown replaces what that seat shows.
  removeSeat(*position);
  const SeatTags& tags = tagsOf(*position);

  // Copied out now because the record moves into the avatar item below and info is empty
  // afterwards.
  const bool female = info->sex == 1;
  const std::string nickname = info->nickname;
  const int64_t coins = info->score;
  // The item takes over the record, which the popup and the idle moods later read from it. The
  // callback holds this object, so the item must not be tapped after the view is gone.
  AvatarItem* item = AvatarItem::create(
      std::move(info), [this](engine::Ref* sender) { m_layer.avatarCallback(sender); });
  engine::Sprite* picture =
      engine::Sprite::createWithSpriteFrameName(female ? "girl.png" : "boy.png");
  picture->setFlippedX(right);
  const engine::Size size = picture->getContentSize();
  item->setContentSize(size);
  picture->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
  item->addChild(picture, 1, kTagAvatarPicture);
  // Stacks the picture on the anchor with an overlap of 35 points, counted between centres:
  // heights of 60 and 200 give 30 + 100 - 35 = 95. The 23 points shift it outward, left or right.
  item->setPosition(anchor->getPosition() +
                    engine::Vec2(right ? 23.f : -23.f, anchor->getContentSize().height * 0.5f +
                                                           size.height * 0.5f - 35.f));
  m_layer.getAvatarMenu()->addChild(item, kAvatarZ, tags.avatar);

  // This position is in the avatar menu's space but is reused for children of the player node, so
  // the two nodes need the same origin.
  const engine::Vec2 at = item->getPosition();
  // Mirrors the offsets so that they point towards the middle of the table: 250 becomes +250 for
  // the left seat and -250 for the right one.
  const float side = right ? -1.f : 1.f;
  engine::Node* players = m_layer.getPlayerNode();
  engine::Sprite* ready = engine::Sprite::createWithSpriteFrameName("hand.png");
  ready->setPosition(at + engine::Vec2(side * 250.f, 40.f));
  players->addChild(ready, kLabelZ, tags.ready);

  engine::Label* name = nameLabel(nickname, kOpponentNameColour);
  const float w = name->getContentSize().width;
  // Half the width keeps the near edge of the name 100 points from the avatar's centre whatever
  // its length: a width of 80 gives an offset of 140.
  name->setPosition(at + engine::Vec2(side * (w * 0.5f + 100.f), -30.f));
  players->addChild(name, kLabelZ, tags.name);

  engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("gamecoin.png");
  icon->setScale(0.7f);
  icon->setPosition(at + engine::Vec2(side * 120.f, -75.f));
  players->addChild(icon, kLabelZ, tags.coinIcon);

  // The digit sheet has no minus sign: coins below 0 show as 0.
  engine::LabelAtlas* label = engine::LabelAtlas::create(
      Settlement::formatCoins(coins > 0 ? coins : 0), "num_coin.png", 28, 50, '0');
  if (label != nullptr) {
    const float v = label->getContentSize().width;
    // Counted from the label's left edge. On the right the label ends 30 points before the icon's
    // centre, so a width of 80 starts it at -110; on the left it starts 30 points after the
    // centre.
    label->setPosition(icon->getPosition() +
                       (right ? engine::Vec2(-(v + 30.f), -25.f) : engine::Vec2(30.f, -25.f)));
    players->addChild(label, kLabelZ, tags.coinLabel);
  }
}

// A seat's nodes hang under three parents: the avatar in the menu, the ready sign, name and coins
// in the player node, and the chat bubble on the layer itself. Nodes that are absent are passed
// over, so clearing an empty seat does nothing.
void TablePlayersView::removeSeat(EPosition position) {
  const SeatTags& tags = tagsOf(position);
  engine::Menu* avatars = m_layer.getAvatarMenu();
  while (engine::Node* item = avatars->getChildByTag(tags.avatar)) {
    engine::log("del %d pAvatar %p", tags.avatar, static_cast<void*>(item));
    avatars->removeChild(item, true);  // the item's record goes with it
  }
  for (int tag : {tags.ready, tags.name, tags.coinIcon, tags.coinLabel})
    removeTagged(m_layer.getPlayerNode(), tag);
  removeTagged(&m_layer, tags.bubble);
}

void TablePlayersView::deleteOtherPlayer(int seat) {
  if (const std::optional<EPosition> position = opponentPosition("deleteOtherPlayer", seat))
    removeSeat(*position);
}

void TablePlayersView::updateOtherPlayerBeforeRob(int seat) {
  const std::optional<EPosition> position = opponentPosition("updateOtherPlayerBeforeRob", seat);
  if (!position) return;
  const SeatTags& tags = tagsOf(*position);
  engine::Node* players = m_layer.getPlayerNode();
  // The ready sign is removed, while name and coins are only hidden and keep their tags, so
  // removeSeat still finds them.
  removeTagged(players, tags.ready);
  for (int tag : {tags.name, tags.coinIcon, tags.coinLabel}) {
    if (engine::Node* node = players->getChildByTag(tag)) node->setVisible(false);
  }
}

// --- the player-info popup ------------------------------------------------------------------

void TablePlayersView::avatarCallback(engine::Ref* sender) {
  playEffect("SpecOk.mp3");
  PlayerLayer* popup = PlayerLayer::create();
  if (sender == nullptr) {
    popup->doShow(*DataManager::sharedDataManager()->getPlayerinfo());
  } else if (const auto* item = dynamic_cast<const AvatarItem*>(sender)) {
    if (const SPlayerinfo* info = item->getPlayerinfo()) popup->doShow(*info);
  }
  m_layer.addChild(popup, kPopupZ);
}

// --- idle animations ------------------------------------------------------------------------

void TablePlayersView::initTime() {
  // The timer belongs to the layer and calls back into this object, so both have to be alive while
  // it runs.
  m_layer.schedule([this](float delta) { onUpdateSystemTimer(delta); }, kIdleTickSeconds, kIdleKey);
}

void TablePlayersView::onUpdateSystemTimer(float) {
  // The clock sets the pace, not a count of ticks: only a tick in a second divisible by
  // kIdleEverySeconds goes on.
  if (TableClock::now() % kIdleEverySeconds != 0) return;
  // The moods need to know landlord from farmer, and -1 means that no landlord is set.
  if (m_layer.getDizhuPosition() == -1) return;
  addIdleMood(GameUtils::getRandomInt(1, 3));
}

// Roll 1 picks the own figure, 2 the left opponent and any other value the right one. The mood
// becomes a child of the figure, so it goes when the figure is removed.
void TablePlayersView::addIdleMood(int roll) {
  const int own = m_layer.getOwnSeat();
  const int landlord = m_layer.getDizhuPosition();
  if (roll == 1) {
    engine::Node* self = m_layer.getChildByTag(BaseGameLayer::kTagSelf);
    if (self == nullptr) return;
    if (AvatarAnimate* mood =
            AvatarAnimate::create(isOwnMale(), own == landlord, kAvatarNormal, kPosSelf)) {
      self->addChild(mood);
    }
    return;
  }
  const bool left = roll == 2;
  // The left opponent sits on the seat before the own one and the right opponent on the seat after
  // it; the seat is needed for the comparison with the landlord's.
  const int seat = left ? m_layer.caclPrevPosition(own) : m_layer.caclNextPosition(own);
  auto* item = dynamic_cast<AvatarItem*>(m_layer.getAvatarMenu()->getChildByTag(
      left ? BaseGameLayer::kTagAvatarShangjia : BaseGameLayer::kTagAvatarXiajia));
  // An empty seat has no item under the tag, and the cast of null is null again, so this check
  // covers it too.
  if (item == nullptr || item->getPlayerinfo() == nullptr) return;
  if (AvatarAnimate* mood =
          AvatarAnimate::create(item->getPlayerinfo()->sex != 1, seat == landlord, kAvatarNormal,
                                left ? kPosShangjia : kPosXiajia)) {
    item->addChild(mood, kIdleMoodZ);
  }
}

// --- chat -----------------------------------------------------------------------------------

std::string TablePlayersView::phraseSound(int index, int gender) {
  // Widened: a phrase number near the int limit must not overflow.
  const long long number = static_cast<long long>(index) + (gender == 1 ? 1999 : 999);
  // Phrase 1 is "2000.mp3" for gender 1 and "1000.mp3" for any other gender.
  return std::to_string(number) + ".mp3";
}

// Looks among the opponents only. User id 0 is skipped, so a message with sender 0 matches no
// seat.
std::optional<int> TablePlayersView::senderSeat(int64_t userid) const {
  for (int seat = 0; seat < TableSeats::kSeatCount; ++seat) {
    if (seat != m_layer.getOwnSeat() && m_layer.getUserId(seat) != 0 &&
        m_layer.getUserId(seat) == userid) {
      return seat;
    }
  }
  return std::nullopt;
}

// The sign of the index carries the kind of message: 5 is phrase 5, -3 is emoticon 3, and 0 is
// ignored without a log line. Own messages are matched by user id first, because senderSeat passes
// over the own seat.
void TablePlayersView::onGameMessage(const protocol::RGameMessage& message) {
  const int index = message.contentidx();
  if (index == 0) return;
  const bool own = message.userid() == DataManager::sharedDataManager()->getPlayerinfo()->userid;
  const std::optional<int> seat =
      own ? std::optional<int>(m_layer.getOwnSeat()) : senderSeat(message.userid());
  if (!seat) {
    engine::log("onGameMessage: sender %lld is not at the table, dropped",
                static_cast<long long>(message.userid()));
    return;
  }
  if (index > 0) {
    engine::log("chat: phrase %d from seat %d", index, *seat);
    showPhrase(*seat, index, message.gender());
  } else if (index >= -kEmoticonCount) {
    engine::log("chat: emoticon %d from seat %d", -index, *seat);
    showEmoticon(-index);
  } else {
    // Widened before the minus sign, because the lowest int has no positive counterpart.
    engine::log("onGameMessage: emoticon %lld outside 1..%d, dropped",
                -static_cast<long long>(index), kEmoticonCount);
  }
}

void TablePlayersView::onRemoveMessage() {
  removeTagged(&m_layer, kTagBubbleSelf);
}

// Expects an index of 1 or more, which onGameMessage has checked.
void TablePlayersView::showPhrase(int seat, int index, int gender) {
  // Played before the figure is looked up, so the phrase is heard even when there is no figure to
  // hang a bubble on.
  playEffect(phraseSound(index, gender));
  const std::vector<std::string>& phrases = DataManager::sharedDataManager()->getPhrases();
  // Phrases count from 1 and the list from 0. With 4 phrases, index 4 reads entry 3, and index 5
  // gives an empty text in a bubble that still appears.
  const std::string text =
      static_cast<std::size_t>(index) <= phrases.size() ? phrases[index - 1] : std::string();

  engine::Node* figure = nullptr;
  int tag = kTagBubbleSelf;
  const char* frame = "msg_tipbg.png";
  bool right = false;
  // Either branch removes the seat's previous bubble before the new one is made, so a seat shows
  // one bubble at a time.
  if (seat == m_layer.getOwnSeat()) {
    onRemoveMessage();
    figure = m_layer.getChildByTag(BaseGameLayer::kTagSelf);
  } else {
    const EPosition position = m_layer.caclPosition(seat);
    right = position == kPosXiajia;
    tag = tagsOf(position).bubble;
    frame = right ? "msg_tipbg_right.png" : "msg_tipbg.png";
    figure = m_layer.getAvatarMenu()->getChildByTag(tagsOf(position).avatar);
    removeTagged(&m_layer, tag);
  }
  if (figure == nullptr) return;

  engine::Sprite* bubble = engine::Sprite::createWithSpriteFrameName(frame);
  const engine::Size size = bubble->getContentSize();
  bubble->setAnchorPoint(engine::Vec2(0.f, 0.5f));
  // The bubble is anchored at its left edge. For the right seat a width of 200 gives -250, so the
  // bubble ends 50 points left of the figure's centre; otherwise it starts 30 points to the right.
  bubble->setPosition(figure->getPosition() + (right ? engine::Vec2(-(size.width + 50.f), 50.f)
                                                     : engine::Vec2(30.f, 130.f)));
  // The text wraps at the bubble's width less 10 points, held at 0 for a very narrow frame. Height
  // 0 leaves the number of lines open, and the top-left anchor makes them grow downwards.
  engine::Label* label = engine::Label::createWithTTF(
      text, GameConfig::g_sFontChinese, kBubbleFontSize,
      engine::Size(size.width - 10.f > 0.f ? size.width - 10.f : 0.f, 0.f),
      engine::TextHAlignment::LEFT);
  label->setColor(kBubbleTextColour);
  label->setAnchorPoint(engine::Vec2(0.f, 1.f));
  label->setPosition(engine::Vec2(10.f, size.height - 10.f));
  bubble->addChild(label);
  // The timer runs on the bubble itself, so a bubble that is replaced early takes its timer with
  // it.
  bubble->runAction(engine::Sequence::create(engine::DelayTime::create(kBubbleSeconds),
                                             engine::RemoveSelf::create(true), nullptr));
  m_layer.addChild(bubble, kBubbleZ, tag);
}

// Expects a number in 1..kEmoticonCount, as checked by onGameMessage; 3 loads "exp3.gif". The
// holder is shared by the whole table, so a new emoticon replaces the one showing, whoever sent
// it.
void TablePlayersView::showEmoticon(int number) {
  char file[32];
  std::snprintf(file, sizeof file, "exp%d.gif", number);
  platform::CacheGif* gif = platform::CacheGif::create(file);
  playEffect("exp.mp3");
  engine::Node* holder = m_layer.getExpNode();
  engine::Sprite* centre = m_layer.getTableCenter();
  if (holder == nullptr || centre == nullptr) return;
  // Cleared before the frame check, so a picture without frames still takes the previous emoticon
  // away.
  holder->removeAllChildren();
  if (!gif->hasFrames()) return;
  const engine::Size size = centre->getContentSize();
  gif->setAnchorPoint(engine::Vec2(0.5f, 0.f));
  // The point is the middle of the table centre in that sprite's own space, used here as a
  // position in the holder. The bottom anchor makes the picture stand on it.
  gif->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
  gif->setScale(1.f);
  gif->runAction(engine::Sequence::create(engine::DelayTime::create(kEmoticonSeconds),
                                          engine::FadeOut::create(kEmoticonFadeSeconds),
                                          engine::RemoveSelf::create(true), nullptr));
  holder->addChild(gif, kEmoticonZ);
}
