// The rankings screen.
#include "lobby/RankListLayer.h"

#include <cstdio>
#include <string>

#include "MasterMessage.pb.h"
#include "core/DataManager.h"
#include "core/GameConfig.h"
#include "core/MainScene.h"
#include "core/NetworkManager.h"
#include "core/VisibleRect.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Sprite.h"
#include "lobby/LobbyFrame.h"

namespace {

using engine::extension::TableView;
using engine::extension::TableViewCell;

// Shows one ranking and asks the master server for it each time the screen enters the stage. The
// answer comes in through onRankResult, which replaces the rows and reloads the table; the table
// then pulls its cells from this layer. Rows are shown in the reverse of the order received, and
// the player's own row is marked. Changing the tab does not refill this screen but puts a new one
// for the other kind in its place.
constexpr const char* kTabTitles[] = {"caifubang_1.png", "caifubang_3.png", "caifubang_2.png"};
const engine::Color3B kNicknameColour{100, 59, 45};
const engine::Color3B kScoreColour{134, 37, 0};

}  // namespace

RankListLayer* RankListLayer::create(int callerId, int kind) {
  auto* screen = new RankListLayer();
  return engine::autoreleaseIfInitialised(screen, screen->initWithKind(callerId, kind));
}

bool RankListLayer::initWithKind(int callerId, int kind) {
  if (!engine::Layer::init()) return false;
  m_iCallerId = callerId;
  m_iKind = kind;
  setLocalZOrder(kZOrder);
  setTag(kTag);
  return true;
}

void RankListLayer::onEnter() {
  engine::Layer::onEnter();
  // The children are rebuilt on each entry, but m_vRows is kept, so rows from an earlier answer
  // stay visible until the new one arrives.
  removeAllChildrenWithCleanup(true);
  m_pTable = nullptr;
  engine::Sprite* background = lobbyframe::addBackground(this, 1);
  engine::Sprite* strip = lobbyframe::addTabStrip(this, background, 3);
  engine::Menu* menu = lobbyframe::addBackMenu(this, m_iCallerId);
  for (int kind = 0; kind < kTabKinds; ++kind) {
    // The pictures are indexed by kind, not by the number in their name: kind 1 shows
    // caifubang_3.png. For a screen of kind 3 no tab is marked as selected.
    menu->addChild(lobbyframe::createTabButton(kind, kind == m_iKind, kTabTitles[kind],
                                               [this, kind](engine::Ref*) {
                                                 // The sound comes first, because switchToKind may
                                                 // free the screen and this callback with it.
                                                 lobbyframe::playOk();
                                                 switchToKind(kind);
                                               }));
  }

  // Fills in m_iCellWidth and m_iTableHeight, from which the cells are laid out. A table height of
  // 600 gives rows of 600 / 5 + 4 = 124 points.
  m_pTable = lobbyframe::addPanelTable(this, strip, this, this, engine::Vec2(38.f, 40.f),
                                       m_iCellWidth, m_iTableHeight);

  // The kind travels in the user id field; the own id is not sent.
  auto* envelope = new protocol::MMessageWrapper();
  envelope->set_messagetype(protocol::MMessageWrapper_MMessageType_MScoreRank);
  // The request is a part of the envelope and is owned by it, so filling it here completes the
  // message and it needs no delete of its own.
  protocol::MScoreRank* request = envelope->mutable_scorerank();
  request->set_userid(m_iKind);
  request->set_page(1);
  request->set_pagesize(kPageSize);
  // Sent last, when m_pTable is set, so that the answer finds a table to reload.
  NetworkManager::sharedNetworkManager()->sendMaster(envelope);
}

void RankListLayer::switchToKind(int kind) {
  MainScene* lobby = lobbyframe::lobbyOf(this);
  if (lobby == nullptr || lobby->isSliding()) return;  // as a user-info tab: not mid-slide
  // The new screen gets the same caller id, so its back button leads where this one's does. It is
  // added and made current before this one is removed, so the lobby is not left pointing at a
  // removed layer. The kind is not compared with m_iKind: passing the present kind also builds a
  // fresh screen and sends a new request.
  RankListLayer* next = create(m_iCallerId, kind);
  lobby->addChild(next);
  lobby->setCurrentLayer(next);
  removeFromParentAndCleanup(true);  // may free this screen: nothing follows
}

void RankListLayer::onRankResult(const protocol::MScoreRankResult& result) {
  // The answer's user id field holds the kind, as in the request. After a quick change from kind 0
  // to kind 2, a late answer with 0 does not match and leaves the rows alone.
  if (result.userid() != m_iKind) {
    engine::log("rankings: an answer of kind %lld reached the screen of kind %d; dropped",
                static_cast<long long>(result.userid()), m_iKind);
    return;
  }
  // Each accepted answer replaces the whole list, so a repeated one adds no duplicates and one
  // without records empties the table.
  m_vRows.clear();
  for (const protocol::MScoreRankResult_MScoreRankRecordEntity& entry :
       result.scorerankrecord().record()) {
    SPlayerinfo row;
    row.userid = entry.userid();
    row.score = entry.score();
    row.nickname = entry.nickname();
    row.sex = entry.gender();
    row.rank = entry.rank();
    m_vRows.push_back(std::move(row));
  }
  // Before the first entry there is no table yet; the rows are kept and it reads them once it is
  // built.
  if (m_pTable != nullptr) m_pTable->reloadData();
}

engine::Size RankListLayer::tableCellSizeForIndex(TableView*, long) {
  return engine::Size(static_cast<float>(m_iCellWidth), static_cast<float>(cellHeight()));
}

long RankListLayer::numberOfCellsInTableView(TableView*) {
  return static_cast<long>(m_vRows.size());
}

TableViewCell* RankListLayer::tableCellAtIndex(TableView* table, long idx) {
  const int width = m_iCellWidth;
  const int height = cellHeight();
  const engine::Vec2 middle(static_cast<float>(width / 2), static_cast<float>(height / 2));
  TableViewCell* cell = table->dequeueCell();
  // Only a new cell gets its child nodes here. What depends on the player is set further down for
  // new and recycled cells alike.
  if (cell == nullptr) {
    cell = TableViewCell::create();
    engine::Sprite* divider = engine::Sprite::createWithSpriteFrameName("line.png");
    lobbyframe::scaleXTo(divider, static_cast<float>(width));
    divider->setPosition(engine::Vec2(middle.x, 0.f));
    cell->addChild(divider);
    engine::Sprite* highlight = engine::Sprite::createWithSpriteFrameName("caifuselect.png");
    lobbyframe::scaleXTo(highlight, static_cast<float>(width));
    highlight->setPosition(middle);
    cell->addChild(highlight, 0, kHighlightTag);
    engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("xuhao.png");
    badge->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    badge->setPosition(engine::Vec2(55.f, middle.y));
    cell->addChild(badge, 0, kBadgeTag);
    engine::Label* rank = engine::Label::createWithBMFont("xuhao.fnt", "");
    rank->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    const engine::Size badgeSize = badge->getContentSize();
    // The number is a child of the badge, so its position is in the badge's coordinates: a badge
    // of 60 by 60 puts it at (30, 45).
    rank->setPosition(engine::Vec2(badgeSize.width / 2.f, badgeSize.height / 2.f + 15.f));
    badge->addChild(rank, 1, kRankTag);
    engine::Sprite* avatar = engine::Sprite::createWithSpriteFrameName("icon_boy.png");
    avatar->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    avatar->setPosition(engine::Vec2(static_cast<float>(width / 6), middle.y));
    cell->addChild(avatar, 0, kAvatarTag);
    // With a width of 1000 the nickname spans x 250 to 710, which leaves room for the coin centred
    // at 750 and the score from 800 on.
    engine::Label* nickname = lobbyframe::createBoxLabel(
        "", 36.f, engine::Size(static_cast<float>(width / 2 - 40), static_cast<float>(height)),
        kNicknameColour);
    nickname->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    nickname->setPosition(engine::Vec2(static_cast<float>(width / 4), middle.y));
    cell->addChild(nickname, 0, kNicknameTag);
    engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("douzi.png");
    coin->setPosition(engine::Vec2(static_cast<float>(3 * width / 4), middle.y));
    cell->addChild(coin, 0, kCoinTag);
    engine::Label* score = lobbyframe::createLabel("", 32.f, kScoreColour);
    score->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    score->setPosition(engine::Vec2(static_cast<float>(3 * width / 4 + 50), middle.y));
    cell->addChild(score, 0, kScoreTag);
  }
  const long count = static_cast<long>(m_vRows.size());
  if (idx < 0 || idx >= count) return cell;
  // The last row received comes first: with 30 rows, index 0 reads element 29.
  const SPlayerinfo& row = m_vRows[static_cast<std::size_t>(count - 1 - idx)];
  const bool own = row.userid == DataManager::sharedDataManager()->getPlayerinfo()->userid;
  if (auto* badge = cell->getChildByTag<engine::Sprite*>(kBadgeTag)) {
    // Both cases set a picture, since a recycled cell may still carry the own player's badge. The
    // highlight below is switched both ways for the same reason.
    badge->setSpriteFrame(own ? "xuhao_s.png" : "xuhao.png");
    if (auto* rank = badge->getChildByTag<engine::Label*>(kRankTag))
      rank->setString(std::to_string(row.rank));
  }
  if (engine::Node* highlight = cell->getChildByTag(kHighlightTag)) highlight->setVisible(own);
  if (auto* avatar = cell->getChildByTag<engine::Sprite*>(kAvatarTag)) {
    // Only the value 1 selects the girl's picture; every other value shows the boy's.
    avatar->setSpriteFrame(row.sex == 1 ? "icon_girl.png" : "icon_boy.png");
    const float side = static_cast<float>(height * 4 / 5);
    // Scaling follows the choice of picture because the two may differ in size. For a height of
    // 124 the side is 124 * 4 / 5 = 99 after integer division.
    lobbyframe::scaleTo(avatar, side, side);
  }
  if (auto* nickname = cell->getChildByTag<engine::Label*>(kNicknameTag))
    nickname->setString(row.nickname);
  if (auto* score = cell->getChildByTag<engine::Label*>(kScoreTag)) {
    // The longest 64-bit value takes 20 characters with its sign, so 32 bytes hold it and the
    // terminating zero.
    char text[32];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(row.score));
    score->setString(text);
  }
  cell->setTag(static_cast<int>(idx));
  return cell;
}

// The delegate interface brings this callback along; a tap on a ranking row has no effect.
void RankListLayer::tableCellTouched(TableView*, TableViewCell*) {}
