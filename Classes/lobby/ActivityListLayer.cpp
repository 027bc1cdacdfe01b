// The activities screen: the list, its cells and what a tap on each kind does.
#include "lobby/ActivityListLayer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "MasterMessage.pb.h"
#include "core/AccountMask.h"
#include "core/AnimateLoading.h"
#include "core/DataManager.h"
#include "core/FunctionFactory.h"
#include "core/GameConfig.h"
#include "core/MainScene.h"
#include "core/NetworkManager.h"
#include "core/RandomAdFunction.h"
#include "core/VisibleRect.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/label/Label.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Sprite.h"
#include "lobby/LobbyFrame.h"
#include "platform/analytics/MtaServiceCC.h"

namespace {

using engine::extension::TableView;
using engine::extension::TableViewCell;

const engine::Color3B kTitleColour{134, 37, 0};
const engine::Color3B kDetailColour{100, 59, 45};
constexpr uint8_t kHighlightOpacity = 20;
constexpr int kChargeKind = 17;
constexpr const char* kVideoAd = "videoad";
constexpr const char* kShareText = "云雀纸牌小馆 我在玩斗地主你也来玩吧 ";

// What a tap on a kind does beside its own action (the kinds table).
struct SKindRule {
  bool dims;      // the cell waits for a second tap
  bool claimNow;  // the reward is claimed right after the action
};

bool isTask(int kind) {
  return kind >= 1 && kind <= 5;
}
bool isWeixinPay(int kind) {
  return kind >= 12 && kind <= 14;
}
// Kinds that depend on WeChat being installed: the two share kinds and the payment kinds 12 to 14.
// The list leaves them out when it is not.
bool needsWeixin(int kind) {
  return kind == 6 || kind == 7 || isWeixinPay(kind);
}

// Decides what tapRow does after perform. Kinds 6, 7 and 12 to 14 dim without claiming, since
// their claim waits for the host's success report. A task, for example kind 3, is claimed only
// with status 1; with status 0 the tap claims nothing. A kind without a rule of its own, such as
// 15, falls to the last line and is claimed at once.
SKindRule ruleOf(const ActivityInfo& row) {
  switch (row.itype) {
    case 0:
    case 9:
      return {false, true};
    case 6:
    case 7:
    case 8:
    case kChargeKind:
      return {true, false};
    case 10:
    case 16:
      return {true, true};
    case 11:
      return {false, false};
    default:
      if (isTask(row.itype)) return {false, row.status == 1};
      if (isWeixinPay(row.itype)) return {true, false};
      return {false, true};
  }
}

// Pages opened for an activity must be web pages: a server's text is not to open anything else.
bool isWebAddress(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

void sendEnvelope(protocol::MMessageWrapper* envelope) {
  NetworkManager::sharedNetworkManager()->sendMaster(envelope);
}

}  // namespace

// Copies the fields out of the answer, as the rows are used long after the handler that received
// it has returned. Note that dimming and claims go by `id`, not by `active_id`.
ActivityInfo ActivityInfo::from(const protocol::MActiveListRep_MActive& active) {
  ActivityInfo info;
  info.active_id = static_cast<int64_t>(active.active_id());
  info.sTitle = active.stitle();
  info.mero = active.mero();
  info.startime = active.startime();
  info.overtime = active.overtime();
  info.url = active.url();
  info.itype = active.itype();
  info.id = active.id();
  info.ivalue = active.ivalue();
  info.igold = active.igold();
  info.status = active.status();
  info.progress = active.progress();
  return info;
}

ActivityListLayer* ActivityListLayer::create(int callerId) {
  auto* screen = new ActivityListLayer();
  return engine::autoreleaseIfInitialised(screen, screen->initWithCaller(callerId));
}

bool ActivityListLayer::initWithCaller(int callerId) {
  if (!engine::Layer::init()) return false;
  // Only stored for now; onEnter hands it to the back menu.
  m_iCallerId = callerId;
  setLocalZOrder(kZOrder);
  setTag(kTag);
  return true;
}

void ActivityListLayer::onEnter() {
  engine::Layer::onEnter();
  // Entering again rebuilds everything from nothing. The table is one of the removed children, so
  // its pointer is cleared before anything can use it. Rows, dimmed ids and the pending share and
  // pay activities are left alone, so a success report that arrives after a re-entry can still be
  // claimed.
  removeAllChildrenWithCleanup(true);
  m_pTable = nullptr;
  m_iSelectedId = kNoActivity;
  engine::Sprite* background = lobbyframe::addBackground(this, 1);
  engine::Sprite* panel = lobbyframe::addTabStrip(this, background, 3);
  engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("title_huodong.png");
  title->setPosition(VisibleRect::top() - engine::Vec2(0.f, 68.f));
  addChild(title, 2);
  lobbyframe::addBackMenu(this, m_iCallerId);
  m_pTable = lobbyframe::addPanelTable(this, panel, this, this, engine::Vec2(38.f, 40.f),
                                       m_iRowWidth, m_iRowAreaHeight);

  listActivities();
  AnimateLoading* spinner = AnimateLoading::create();
  spinner->setPosition(VisibleRect::center() - engine::Vec2(50.f, 0.f));
  // The tag is how onActivitiesListResult finds the spinner and removes it once the list is there.
  addChild(spinner, 100, kLoadingTag);
}

// Replaces the rows with those of the answer that this client can show, then drops dimming that no
// longer belongs to a row and reloads the table. An empty list gives an empty table.
void ActivityListLayer::onActivitiesListResult(const protocol::MActiveListRep& list) {
  removeChildByTag(kLoadingTag, true);
  m_vRows.clear();
  // Asked once per answer and not once per row, as the reply holds for all rows.
  const bool weixin =
      fn::FunctionFactory::getInstance()->invoke("weixin", "checkInstalled") == "true";
  for (const protocol::MActiveListRep_MActive& active : list.mactive()) {
    ActivityInfo row = ActivityInfo::from(active);
    if (row.itype == kChargeKind) {
      DataManager* data = DataManager::sharedDataManager();
      const SProductinfo& product = *data->getProductinfo();
      // A listed charge activity also switches charging on in the product info. The other fields
      // are copied over, so only showcharge changes, and this happens even when the version test
      // below then drops the row.
      if (!product.showcharge) {
        protocol::MProductResult charging;
        charging.set_showwithdraw(product.showwithdraw);
        charging.set_withdrawtitle(product.withdrawtitle);
        charging.set_withdrawcontent(product.withdrawcontent);
        charging.set_showcharge(true);
        charging.set_chargecontent(product.chargecontent);
        data->onProductinfo(charging);
      }
      constexpr int version = GameConfig::g_iGameVersion;
      // The row is shown only for odd versions above 2: 3 and 5 keep it, while 1 and 4 skip it.
      if (!(version > 2 && version % 2 == 1)) continue;
    } else if (row.itype > kChargeKind) {
      // Kinds above 17 have no action in perform, so they are never listed.
      continue;
    } else if (needsWeixin(row.itype) && !weixin) {
      engine::log("invalid weixin activity %s", row.sTitle.c_str());
      continue;
    }
    m_vRows.push_back(std::move(row));
  }
  // Dimming is kept only for activities still listed.
  std::set<int> kept;
  // If activities 4 and 9 were dimmed and only 9 is still listed, 4 is forgotten and would appear
  // lit if it came back.
  for (const ActivityInfo& row : m_vRows) {
    if (m_oDimmed.count(row.id) > 0) kept.insert(row.id);
  }
  m_oDimmed.swap(kept);
  // Without a table the rows are simply kept; the table built in onEnter takes its count and cells
  // from them.
  if (m_pTable != nullptr) m_pTable->reloadData();
}

engine::Size ActivityListLayer::tableCellSizeForIndex(TableView*, long) {
  return engine::Size(static_cast<float>(m_iRowWidth), static_cast<float>(cellHeight()));
}

long ActivityListLayer::numberOfCellsInTableView(TableView*) {
  return static_cast<long>(m_vRows.size());
}

// Builds the child nodes only when there is no cell to reuse, then fills them for the row. The
// tags given to the children are how a reused cell finds them again, so anything that differs
// between rows must be set in the second half, or it would show the previous row's value.
TableViewCell* ActivityListLayer::tableCellAtIndex(TableView* table, long idx) {
  const int width = m_iRowWidth;
  const int height = cellHeight();
  TableViewCell* cell = table->dequeueCell();
  if (cell == nullptr) {
    cell = TableViewCell::create();
    // Lets the opacity set on the cell reach its children, so dimming the cell dims the texts and
    // sprites together.
    cell->setCascadeOpacityEnabled(true);
    engine::Sprite* highlight = engine::Sprite::createWithSpriteFrameName("hilitecolor.png");
    highlight->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    lobbyframe::scaleTo(highlight, static_cast<float>(width), static_cast<float>(height));
    highlight->setPosition(engine::Vec2(static_cast<float>(width / 2), 0.f));
    highlight->setOpacity(kHighlightOpacity);
    cell->addChild(highlight, 0, kHighlightTag);
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("xuhao.png");
    icon->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    icon->setPosition(engine::Vec2(static_cast<float>(height / 2), static_cast<float>(height / 2)));
    cell->addChild(icon, 0, kIconTag);
    engine::Label* title = lobbyframe::createLabel("", 36.f, kTitleColour);
    title->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    title->setPosition(
        engine::Vec2(static_cast<float>(width / 6), static_cast<float>(m_iRowAreaHeight / 4 - 36)));
    cell->addChild(title, 0, kTitleTag);
    engine::Label* detail = lobbyframe::createLabel("", 32.f, kDetailColour);
    detail->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    detail->setPosition(
        engine::Vec2(static_cast<float>(width / 6), static_cast<float>(height / 2)));
    cell->addChild(detail, 0, kDetailTag);
    engine::Sprite* button = engine::Sprite::createWithSpriteFrameName("bun_lijilingqu.png");
    button->setPosition(
        engine::Vec2(static_cast<float>(width - 100), static_cast<float>(height / 2)));
    cell->addChild(button, 0, kButtonTag);
  }
  const long count = static_cast<long>(m_vRows.size());
  if (idx < 0 || idx >= count) return cell;
  // Table indexes run opposite to the rows: with 5 rows, index 0 shows row 4 and index 4 shows row
  // 0. refreshCell does the reverse sum, and the two must change together.
  const std::size_t position = static_cast<std::size_t>(count - 1 - idx);
  const ActivityInfo& row = m_vRows[position];
  if (engine::Node* highlight = cell->getChildByTag(kHighlightTag))
    highlight->setVisible(idx % 2 == 0);
  if (auto* icon = cell->getChildByTag<engine::Sprite*>(kIconTag))
    icon->setSpriteFrame("icon_xiangqing.png");
  if (auto* button = cell->getChildByTag<engine::Sprite*>(kButtonTag)) {
    // Only a task with status 1 gets the active claim picture; other tasks get the second one, and
    // all other kinds the plain view button.
    const char* frame = !isTask(row.itype) ? "bun_chakan.png"
                        : row.status == 1  ? "bun_lijilingqu.png"
                                           : "bun_lijilingqu_s.png";
    button->setSpriteFrame(frame);
  }
  if (auto* title = cell->getChildByTag<engine::Label*>(kTitleTag)) title->setString(row.sTitle);
  if (auto* detail = cell->getChildByTag<engine::Label*>(kDetailTag)) {
    std::string text = row.mero;
    if (isTask(row.itype))
      text += " " + std::to_string(row.progress) + "/" + std::to_string(row.ivalue);
    detail->setString(text);
  }
  // The dimming belongs to the activity the cell shows now, not to the reused cell.
  cell->setOpacity(isDimmed(row.id) ? kDimmedOpacity : 255);
  // The tag carries the row position, already reversed, so tableCellTouched can pass it straight
  // to tapRow.
  cell->setTag(static_cast<int>(position));
  return cell;
}

void ActivityListLayer::tableCellTouched(TableView*, TableViewCell* cell) {
  if (cell->getTag() >= 0) tapRow(static_cast<std::size_t>(cell->getTag()));
}

void ActivityListLayer::refreshCell(std::size_t position) {
  if (m_pTable == nullptr) return;
  const long idx = static_cast<long>(m_vRows.size()) - 1 - static_cast<long>(position);
  m_pTable->updateCellAtIndex(idx);
}

// Runs one tap in a fixed order: relight a dimmed row and stop, or else record the tap, perform
// the action, dim, claim. For kind 16 the first tap shares, dims and claims, the second only
// lights the row up, and the third does it all again.
void ActivityListLayer::tapRow(std::size_t position) {
  if (position >= m_vRows.size()) return;
  const ActivityInfo row = m_vRows[position];  // a copy: an action may rebuild the rows
  // A dimmed activity's next tap only lights it up again, and selects nothing.
  if (m_oDimmed.erase(row.id) > 0) {
    refreshCell(position);
    return;
  }
  m_iSelectedId = row.id;
  const SPlayerinfo& player = *DataManager::sharedDataManager()->getPlayerinfo();
  Tencent::MtaServiceCC::trackCustomKVEvent(
      "activityClicked",
      {{"username", AccountMask::mask(player.username, DataManager::getStoredPassword())},
       {"activity", row.sTitle}});
  perform(row);
  const SKindRule rule = ruleOf(row);
  if (rule.dims) {
    m_oDimmed.insert(row.id);
    refreshCell(position);
  }
  if (rule.claimNow) claim(row.id);
}

// Starts the action of the row's kind and does not claim. Kinds 6, 7 and 12 to 14 store the row's
// id before the host command, so that the id is already in place when the success report comes.
void ActivityListLayer::perform(const ActivityInfo& row) {
  fn::FunctionFactory* commands = fn::FunctionFactory::getInstance();
  switch (row.itype) {
    case 0:
      if (isWebAddress(row.url)) {
        engine::Device::openURL(row.url);
      } else {
        engine::log("activity %d: not a web address; nothing opened", row.id);
      }
      return;
    case 6:
      // Kinds 6 and 7 use the same slot, so when a second share is started before the first is
      // reported, the later activity is the one claimed.
      m_iShareActivity = row.id;
      (void)commands->invoke(
          "weixin", std::string("sendSession url ") + kShareText + GameConfig::g_sStoreLink);
      return;
    case 7:
      m_iShareActivity = row.id;
      (void)commands->invoke(
          "weixin", std::string("sendTimeline url ") + kShareText + GameConfig::g_sStoreLink);
      return;
    case 8:
    case 11:
      if (MainScene* lobby = lobbyframe::lobbyOf(this))
        lobby->enterLayer(MainScene::kScreenLoginSettings);
      return;
    case 9:
      // Registered once: later video activities reuse the first command.
      if (!commands->containsFunction(kVideoAd))
        commands->addFunction(kVideoAd, new RandomAdFunction(row.url));
      (void)commands->invoke(kVideoAd, "show video");
      return;
    case 10:
      if (isWebAddress(row.url)) {
        (void)commands->invoke("platform", "minibrowser " + row.url);
      } else {
        engine::log("activity %d: not a web address; nothing opened", row.id);
      }
      return;
    case 16:
      (void)commands->invoke("qq",
                             std::string("shareqq url ") + kShareText + GameConfig::g_sStoreLink);
      return;
    case kChargeKind:
      orderPack(row);
      return;
    default:
      // Tasks and other kinds without an action end here with nothing done; what follows is up to
      // ruleOf.
      if (isWeixinPay(row.itype)) {
        m_iPayActivity = row.id;
        char text[96];
        // The host gets the activity and the player in one text: activity 42 and user 1001 give
        // "pay activitydetail42 1001". Even the longest int and 64-bit values need little more
        // than half of the buffer.
        std::snprintf(
            text, sizeof text, "pay activitydetail%d %lld", row.id,
            static_cast<long long>(DataManager::sharedDataManager()->getPlayerinfo()->userid));
        (void)commands->invoke("weixin", text);
      }
      return;
  }
}

// For this kind the url field holds the number of a coin pack and not an address.
void ActivityListLayer::orderPack(const ActivityInfo& row) {
  // strtol sets errno on overflow but never clears it, so an old error would otherwise spoil the
  // test below.
  errno = 0;
  char* end = nullptr;
  const long key = std::strtol(row.url.c_str(), &end, 10);
  const SGoodinfo* pack =
      errno == 0 && end != row.url.c_str() && key >= 1 && key <= DataManager::kGoodCount
          ? DataManager::sharedDataManager()->getGoodinfoById(static_cast<int>(key))
          : nullptr;
  if (pack == nullptr) {
    engine::log("activity %d: no coin pack \"%s\"; nothing is ordered", row.id, row.url.c_str());
    return;
  }
  protocol::MMessageWrapper* envelope =
      MainScene::makeChargeOrder(*pack, static_cast<int64_t>(row.igold));
  engine::log("good inf order %d %s %d", static_cast<int>(key), pack->goodname.c_str(),
              pack->money);
  sendEnvelope(envelope);
}

// Asks the lobby server for the reward of one activity on behalf of the current player. Reached
// directly from tapRow and, for shares and payments, from the success handlers below.
void ActivityListLayer::claim(int activityId) {
  auto* envelope = new protocol::MMessageWrapper();
  envelope->set_messagetype(protocol::MMessageWrapper_MMessageType_MActiveGetReq);
  protocol::MActiveGetReq* request = envelope->mutable_activegetreq();
  request->set_userid(DataManager::sharedDataManager()->getPlayerinfo()->userid);
  request->set_activeid(activityId);
  sendEnvelope(envelope);
}

void ActivityListLayer::onWeixinShareSuccess() {
  const int activity = m_iShareActivity;
  // Cleared before the claim, and only a positive id is claimed, so a report with no share pending
  // sends nothing.
  m_iShareActivity = kNoActivity;  // one report claims once
  if (activity > 0) claim(activity);
}

void ActivityListLayer::onWeixinPaySuccess(const std::string& code) {
  engine::log("onWeixinPaySuccess code %s", code.c_str());
  // The code is only logged. Which activity was paid for comes from m_iPayActivity, set by
  // perform.
  submitPaySuccess(1.f);
}

// The argument is not used: the claim goes out at once. The pending id is taken and cleared first,
// as for shares, so one payment is claimed once.
void ActivityListLayer::submitPaySuccess(float) {
  const int activity = m_iPayActivity;
  m_iPayActivity = kNoActivity;
  if (activity > 0) claim(activity);
}
