// The game-record tab: paging and the rows of a page.
#include "lobby/UserScoreListLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "MasterMessage.pb.h"
#include "core/DataManager.h"
#include "core/GameConfig.h"
#include "core/NetworkManager.h"
#include "core/VisibleRect.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Sprite.h"
#include "lobby/LobbyFrame.h"

namespace {

using protocol::MHistoryResult_MHistoryRecordEntity;

// Red marks a gain and green a loss; resultKind's won flag picks between them for both the outcome
// and the amount of a row.
const engine::Color3B kWinColour{255, 0, 0};
const engine::Color3B kLoseColour{50, 190, 50};
// A record of this wintype is a coin event, not a played hand: its bet field then holds the
// negated event number, and placeText does not look at the room id.
constexpr int kRewardKind = 4;
// Compared with bet() as it arrives, sign included. Negated it is event 7, the last entry of
// kEvents in placeText, so the two must change together.
constexpr int kPurchaseEvent = -7;

// How a record reads by its wintype.
struct SResultKind {
  // Both pointers refer to string literals, so the struct can be returned by value and nothing has
  // to be freed.
  const char* text;
  const char* picture;
  bool won;
};

// Maps wintype to the words, picture and colour side of a row. The two hand wins and all coin
// events count as won; an unknown wintype still gives a complete result, with no text and the
// losing picture, so makeContent can build the row without a special case.
SResultKind resultKind(const MHistoryResult_MHistoryRecordEntity& record) {
  switch (record.wintype()) {
    case 0:
      return {"地主胜利", "coin.png", true};
    case 1:
      return {"农民胜利", "coin.png", true};
    case 2:
      return {"地主失败", "coin_lose.png", false};
    case 3:
      return {"农民失败", "coin_lose.png", false};
    case kRewardKind:
      return {record.bet() == kPurchaseEvent ? "获得" : "奖励", "coin.png", true};
    default:
      return {"", "coin_lose.png", false};
  }
}

// Where the coins came from: the event of a reward, else the room of a hand.
const char* placeText(const MHistoryResult_MHistoryRecordEntity& record) {
  static const char* const kEvents[] = {"每日登录奖励", "活动奖励", "绑定手机号码", "福利",
                                        "新用户",       "游客用户", "支付购买"};
  static const char* const kRooms[] = {"普通打法新手场", "普通打法初级场", "普通打法中级场",
                                       "普通打法高级场", "癞子打法新手场", "癞子打法初级场",
                                       "癞子打法中级场", "癞子打法高级场"};
  if (record.wintype() == kRewardKind) {
    // Events arrive negated and count from 1: a bet of -3 gives event 3 and kEvents[2], the phone
    // binding. A bet of 0 or above, or one below -7, falls outside the table and gives an empty
    // text.
    const int event = -record.bet();
    return event >= 1 && event <= 7 ? kEvents[event - 1] : "";
  }
  // Room ids count from 1 and run through the four classic rooms before the four of the other
  // zone, so room 5 reads kRooms[4]. An id outside 1..8 gives an empty text instead of reading
  // past the table.
  return record.roomid() >= 1 && record.roomid() <= 8 ? kRooms[record.roomid() - 1] : "";
}

// "获取" or "失去" and the size of the change, its magnitude taken in 64 bits.
std::string amountText(int64_t score) {
  // Subtracting from zero in unsigned arithmetic is defined even for the lowest int64 value, whose
  // magnitude has no signed counterpart; a plain -score would overflow there.
  const unsigned long long magnitude = score < 0 ? 0ull - static_cast<unsigned long long>(score)
                                                 : static_cast<unsigned long long>(score);
  char text[96];
  // The verb carries the sign, so the number is printed without one: -500 reads as a loss of 500,
  // and 0 reads as a gain of 0.
  std::snprintf(text, sizeof text, "%s土豪金%llu", score < 0 ? "失去" : "获取", magnitude);
  return text;
}

}  // namespace

UserScoreListLayer* UserScoreListLayer::create(int callerId) {
  auto* tab = new UserScoreListLayer();
  return engine::autoreleaseIfInitialised(tab, tab->initTab(callerId, kTabGameRecord));
}

// The first page is asked for before the menu exists; onRecordResult later finds the menu by its
// tag, shows it and sets the two buttons.
void UserScoreListLayer::buildContent() {
  requestPage(m_iCurrentPage);
  engine::Menu* menu = lobbyframe::addMenu(this, 10);
  menu->setTag(kButtonsTag);
  menu->setVisible(false);  // until the first page comes
  const auto addButton = [this, menu](int tag, const char* name, const char* normal,
                                      const char* pressed, const char* disabled,
                                      const engine::Vec2& at, int step) {
    // The page is worked out when the button is pressed, from the page last answered. On page 3
    // the next button asks for 4, and a second press before the answer would ask for 4 again, not
    // 5.
    engine::MenuItemSprite* button =
        lobbyframe::createButton(normal, pressed, disabled, [this, step](engine::Ref*) {
          lobbyframe::playOk();
          requestPage(m_iCurrentPage + step);
        });
    button->setTag(tag);
    button->setName(name);
    button->setPosition(at);
    // Both buttons start disabled because the number of pages is unknown until an answer comes;
    // onRecordResult then decides for each.
    button->setEnabled(false);
    menu->addChild(button);
  };
  addButton(kPrevTag, "btn_prev", "btn_prev.png", "btn_prev_hover.png", "btn_prev_disable.png",
            VisibleRect::leftBottom() + engine::Vec2(130.f, 82.f), -1);
  addButton(kNextTag, "btn_next", "btn_next.png", "btn_next_hover.png", "btn_next_disable.png",
            VisibleRect::rightBottom() + engine::Vec2(-130.f, 82.f), 1);
}

// The page is sent as given. Keeping it in range is the work of the button states set in
// onRecordResult, so another caller has to check its own number.
void UserScoreListLayer::requestPage(int page) {
  auto* envelope = new protocol::MMessageWrapper();
  envelope->set_messagetype(protocol::MMessageWrapper_MMessageType_MHistory);
  // The history part belongs to the envelope, so filling it through this pointer is enough and
  // only the envelope is handed to sendMaster.
  protocol::MHistory* history = envelope->mutable_history();
  history->set_userid(DataManager::sharedDataManager()->getPlayerinfo()->userid);
  history->set_page(page);
  history->set_pagesize(m_iPageSize);
  NetworkManager::sharedNetworkManager()->sendMaster(envelope);
  doLoading();
}

void UserScoreListLayer::onRecordResult(const protocol::MHistoryResult& result) {
  removeLoading();
  // Taken from the answer before the test for records, so the next step counts from the page the
  // server reports, even when it came without a list.
  m_iCurrentPage = result.page();
  if (!result.has_historyrecord()) {
    // Removing the earlier text first keeps repeated empty answers from stacking labels on one
    // another.
    removeChildByTag(kEmptyTextTag, true);
    engine::Label* empty = lobbyframe::createLabel(kEmptyPageText, 28.f);
    empty->setPosition(VisibleRect::center());
    addChild(empty, 11, kEmptyTextTag);
    return;
  }
  // The count is a number of pages, not of records: it is the total in the page label and the
  // upper limit of the next button. With page 1 of 1 both buttons stay off; with page 2 of 5 both
  // are on.
  const int count = result.count();
  if (engine::Node* menu = getChildByTag(kButtonsTag)) {
    menu->setVisible(true);
    // Within 1..count only, so a page number out of range never asks for page 0 or past the end.
    if (auto* prev = menu->getChildByTag<engine::MenuItem*>(kPrevTag))
      prev->setEnabled(count > 0 && m_iCurrentPage > 1);
    if (auto* next = menu->getChildByTag<engine::MenuItem*>(kNextTag))
      next->setEnabled(count > 0 && m_iCurrentPage < count);
  }
  removeChildByTag(kPageLabelTag, true);
  char text[64];
  std::snprintf(text, sizeof text, "第%d页/共%d页", m_iCurrentPage, count);
  engine::Label* label = lobbyframe::createLabel(text, 28.f);
  label->setPosition(engine::Vec2(VisibleRect::center().x + 47.f, VisibleRect::bottom().y + 70.f));
  addChild(label, 11, kPageLabelTag);
  removeChildByTag(kEmptyTextTag, true);
  // The old rows go before the new ones are added under the same tag, so a lookup by kRowsTag
  // finds one node.
  removeChildByTag(kRowsTag, true);
  engine::Node* rows = makeContent(result.historyrecord());
  rows->setPosition(VisibleRect::center() - engine::Vec2(0.f, 30.f));
  addChild(rows, 11, kRowsTag);
}

engine::Node* UserScoreListLayer::makeContent(
    const protocol::MHistoryResult_MHistoryRecord& records) {
  const float visibleWidth = VisibleRect::getVisibleSize().width;
  engine::Sprite* rows = engine::Sprite::create();
  rows->setContentSize(
      engine::Size(visibleWidth * 920.f / 1024.f, static_cast<float>(kRowsHeight)));
  // The division is done in whole numbers before the cast: 430 / 5 gives 86 points a row. A page
  // size that does not divide 430 would lose the fraction.
  const float rowHeight = static_cast<float>(kRowsHeight / m_iPageSize);
  // The server may send more records than asked for; the extra ones have no room in the layout and
  // are dropped.
  const int shown = std::min(records.record_size(), m_iPageSize);
  if (records.record_size() > m_iPageSize)
    engine::log("game record: %d records on a page of %d; the first %d are shown",
                records.record_size(), m_iPageSize, m_iPageSize);
  for (int i = 0; i < shown; ++i) {
    const MHistoryResult_MHistoryRecordEntity& record = records.record(i);
    const SResultKind kind = resultKind(record);
    const engine::Color3B& colour = kind.won ? kWinColour : kLoseColour;
    // Rows are laid out from the top down: on a page of five, record 0 has its base at 5 * 86 =
    // 430 and record 4 at 86. A shorter page leaves its gap at the bottom.
    const float base = static_cast<float>(m_iPageSize - i) * rowHeight;

    engine::Sprite* divider = engine::Sprite::createWithSpriteFrameName("profileline.png");
    divider->setScaleX(visibleWidth / 1024.f);
    divider->setPosition(engine::Vec2(rows->getContentSize().width / 2.f, base - 10.f));
    rows->addChild(divider, 11);

    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(kind.picture);
    // The size is read before scaling, so the date and time start 10 points after the full picture
    // width, not after the 0.8 width.
    const engine::Size pictureSize = picture->getContentSize();
    picture->setScale(0.8f);
    picture->setPosition(
        engine::Vec2(pictureSize.width / 2.f, base + pictureSize.height / 2.f + 5.f));
    rows->addChild(picture, 1);

    const auto addLine = [rows](engine::Label* label, float x, float y) {
      label->setPosition(engine::Vec2(x, y));
      rows->addChild(label, 1);
    };
    engine::Label* date = lobbyframe::createLabel(record.date(), 24.f);
    date->setAlignment(engine::TextHAlignment::CENTER);
    // Adding half the label's own width lines up the left edges of date and time whatever their
    // lengths. The 34 here against 10 for the time puts the date above it in the same row.
    addLine(date, pictureSize.width + 10.f + date->getContentSize().width / 2.f,
            base + date->getContentSize().height / 2.f + 34.f);
    engine::Label* time = lobbyframe::createLabel(record.time(), 24.f);
    time->setAlignment(engine::TextHAlignment::CENTER);
    addLine(time, pictureSize.width + 10.f + time->getContentSize().width / 2.f,
            base + time->getContentSize().height / 2.f + 10.f);

    // A fixed box of 200 by 40 keeps place names of different lengths centred on x 365.
    engine::Label* place = engine::Label::createWithTTF(
        placeText(record), GameConfig::g_sFontChinese, 28.f, engine::Size(200.f, 40.f),
        engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    place->setColor(lobbyframe::kTextColour);
    addLine(place, 365.f, base + place->getContentSize().height / 2.f + 23.f);
    engine::Label* outcome = lobbyframe::createLabel(kind.text, 28.f, colour);
    addLine(outcome, 520.f, base + outcome->getContentSize().height / 2.f + 23.f);
    engine::Label* amount = lobbyframe::createLabel(amountText(record.score()), 28.f, colour);
    // Only the left edge is fixed, at 580, so longer amounts grow to the right and do not run into
    // the outcome text.
    addLine(amount, 580.f + amount->getContentSize().width / 2.f,
            base + amount->getContentSize().height / 2.f + 23.f);
  }
  return rows;
}

// buildContent makes no edit box, so there is no input to handle here.
void UserScoreListLayer::editBoxReturn(engine::extension::EditBox*) {}
