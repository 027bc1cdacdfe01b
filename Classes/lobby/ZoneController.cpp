/*
 * Fills the horizontal list with the rooms of one zone and takes the player from a picked room to
 * its game table. On entry the zone comes from the owner's user data, and the rooms are read from
 * DataManager into items built from a layout. A finished selection is checked against the room's
 * coin limits, which leads either to a tip on the item or to an HTTP lookup of the room's socket
 * address. The reply and a timeout compete: the first to come calls stopWaiting, which calls off
 * the other, and then opens the table. m_bBusy marks a running lookup and holds back a second one.
 */
#include "lobby/ZoneController.h"

#include <cstdint>
#include <cstdio>

#include "core/DataManager.h"
#include "core/GameConfig.h"
#include "core/JsonUtil.h"
#include "core/ScreenRegistry.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Widget.h"
#include "lobby/ScoreTipSprite.h"
#include "zvk/ZVKDirector.h"
#include "zvk/ZVKReader.h"

namespace {

// Names the timeout on the owner node; connectRoom schedules and stopWaiting unschedules with this
// same key.
constexpr const char* kTimeoutKey = "zone_address_timeout";

// The grade pictures by a room's place in its zone.
struct SGrade {
  const char* picture;
  const char* title;
};
// The order is that of the room ids within a zone, from beginner to high grade, because
// addRoomItem indexes the table by room id.
constexpr SGrade kGrades[ZoneController::kRoomsPerZone] = {
    {"xinshou.png", "t_xinshou.png"},
    {"chuji.png", "t_chuji.png"},
    {"zhongji.png", "t_zhongji.png"},
    {"gaoji.png", "t_gaoji.png"},
};

// A missing node and a node of another type are treated alike: logged and returned as null.
// Callers then leave out that one piece and still show the rest of the item.
template <typename T>
T* lookUp(const zvk::ZVKReader& reader, const char* name) {
  auto* found = dynamic_cast<T*>(reader.getRef(name));
  if (found == nullptr)
    engine::log("ZoneController: %s has no %s", ZoneController::kItemLayout, name);
  return found;
}

void setText(const zvk::ZVKReader& reader, const char* name, const std::string& text) {
  if (auto* label = lookUp<engine::Label>(reader, name)) label->setString(text);
}

// The format must hold exactly one %d; a result longer than 63 bytes is cut.
std::string formatted(const char* format, int value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

ClassInfo ZoneController::ms_classinfo("ZoneController", &ZoneController::createObject);

ZVKComponent* ZoneController::createObject() {
  return new ZoneController();
}

// The user data is the zone number itself stored in the pointer, not an address, so it is never
// dereferenced. Null reads as 0. The limits are applied at pointer width, before the narrowing to
// int, so a large value cannot wrap into a valid zone.
int ZoneController::zoneFromUserData(void* userData) {
  const auto value = reinterpret_cast<std::intptr_t>(userData);
  if (value > kZoneLaizi) return kZoneLaizi;
  if (value < kZoneClassic) return kZoneClassic;
  return static_cast<int>(value);
}

void ZoneController::onEnter() {
  zvk::ZVKController::onEnter();
  engine::log("ZoneController");
  engine::Node* owner = getOwner();
  m_iZoneNumber = zoneFromUserData(owner != nullptr ? owner->getUserData() : nullptr);
  m_bBusy = false;
  auto* list =
      getReader() != nullptr ? lookUp<engine::ui::ListView>(*getReader(), "listView") : nullptr;
  if (list == nullptr) return;
  list->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
  list->addEventListener([this](engine::Ref* sender, engine::ui::ListView::EventType type) {
    selectedItemEvent(sender, type);
  });
  list->removeAllItems();  // an owner that enters again shows the rooms as they are now
  // With four rooms a zone, zone 1 covers ids 1 to 4 and zone 2 ids 5 to 8. selectedItemEvent uses
  // the same formula to get back from a list index to an id.
  for (int roomId = m_iZoneNumber * kRoomsPerZone - 3; roomId <= m_iZoneNumber * kRoomsPerZone;
       ++roomId) {
    addRoomItem(*list, roomId);
  }
  m_bBusy = false;
}

void ZoneController::addRoomItem(engine::ui::ListView& list, int roomId) {
  const SRoominfo room = *DataManager::sharedDataManager()->getRoominfoById(roomId);
  auto* reader = new zvk::ZVKReader();
  // Autoreleased instead of deleted here, so the reader outlives the name lookups below.
  reader->autorelease();
  auto* item = dynamic_cast<engine::ui::Widget*>(reader->read(nullptr, kItemLayout));
  if (item == nullptr) {
    engine::log("ZoneController: %s gives no widget; room %d is not shown", kItemLayout, roomId);
    return;
  }
  // Room 5 gives (5 - 1) % 4 = 0 and so the beginner pictures again; room 8 gives 3, the last
  // grade.
  const SGrade& grade = kGrades[(roomId - 1) % kRoomsPerZone];
  if (auto* picture = lookUp<engine::Sprite>(*reader, "imageSprite"))
    picture->setSpriteFrame(grade.picture);
  if (auto* title = lookUp<engine::Sprite>(*reader, "titleSprite"))
    title->setSpriteFrame(grade.title);
  setText(*reader, "requireLabel", room.fenshu);
  setText(*reader, "onlineLabel", formatted("%d人在玩", room.nowusers));
  setText(*reader, "lowLabel", formatted("底分：%d", room.bet));
  setText(*reader, "maxLabel", "封顶：" + room.fengding);
  list.pushBackCustomItem(item);
}

// Leaving the scene ends a running lookup, so neither the reply nor the timeout opens a table over
// the screen that follows.
void ZoneController::onExit() {
  zvk::ZVKController::onExit();
  stopWaiting();
}

// Works with nothing pending too, as on a plain exit. The busy mark is cleared last, which lets
// the next pick start a lookup.
void ZoneController::stopWaiting() {
  if (engine::Node* owner = getOwner()) owner->unschedule(kTimeoutKey);
  if (zvk::ZVKDirector* director = zvk::ZVKDirector::getInstanceOrNull())
    director->cancelHttpRequest(this);
  m_bBusy = false;
}

void ZoneController::selectedItemEvent(engine::Ref* sender, engine::ui::ListView::EventType type) {
  auto* list = dynamic_cast<engine::ui::ListView*>(sender);
  if (list == nullptr) return;
  const long index = list->getCurSelectedIndex();
  engine::log("selectedItemEvent %d", static_cast<int>(index));
  // The list reports other stages of a touch as well; acting on this one alone keeps a single tap
  // from being handled twice.
  if (type != engine::ui::ListView::EventType::ON_SELECTED_ITEM_END) return;
  engine::ui::Widget* item = list->getItem(index);
  if (item == nullptr || index >= kRoomsPerZone) return;
  // In zone 2, index 1 gives 8 - 3 + 1 = 6.
  const int roomId = m_iZoneNumber * kRoomsPerZone - 3 + static_cast<int>(index);
  const SRoominfo* room = DataManager::sharedDataManager()->getRoominfoById(roomId);
  const int64_t coins = DataManager::sharedDataManager()->getPlayerinfo()->score;
  // The limits are 32-bit, the coins 64-bit: compared widened, so large counts compare right.
  const int64_t minimum = room->minscore;
  // A maximum of 0 means no upper limit. Both limits are inclusive: a room of 1000 to 5000 admits
  // exactly 1000 and exactly 5000 coins.
  const int64_t maximum = room->maxscore;
  EScoreTipType tip;
  if (coins < minimum) {
    tip = kScoreTipMin;
  } else if (maximum != 0 && coins > maximum) {
    tip = kScoreTipMax;
  } else {
    connectRoom(roomId);
    return;
  }
  if (ScoreTipSprite* sprite = ScoreTipSprite::create(tip)) {
    const engine::Size size = item->getContentSize();
    sprite->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
    item->addChild(sprite, kTipZOrder);
  }
}

void ZoneController::connectRoom(int roomId) {
  // A pick made while an address is being looked up is dropped, not queued; the first room stays
  // the chosen one.
  if (m_bBusy) {
    engine::log("itemClicked");
    return;
  }
  m_bBusy = true;
  const zvk::HttpParams query{{"id", std::to_string(roomId)}, {"type", "socket"}};
  zvk::ZVKDirector* director = zvk::ZVKDirector::getInstance();
  director->setBaseUrl(GameConfig::g_sRoomLookupBase);
  // The controller is the request's target: a reply after it has gone is dropped unseen.
  director->httpGetJson(
      kLookupPath, query,
      [this, roomId](int code, rapidjson::Document& document) {
        onZoneAddressReply(code, document, roomId);
      },
      this);
  // The timeout runs on the owner node, so without an owner the lookup has no time limit and ends
  // only by its reply or by stopWaiting.
  if (engine::Node* owner = getOwner()) {
    owner->scheduleOnce([this, roomId](float) { onLookupTimeout(roomId); }, kLookupTimeoutSeconds,
                        kTimeoutKey);
  }
}

void ZoneController::onZoneAddressReply(int code, rapidjson::Document& document, int roomId) {
  // Comes first so that the timeout is off before the table opens; otherwise it could fire later
  // and open a second one.
  stopWaiting();
  // The document is read only when the request succeeded. A failed lookup does not stop the player
  // here: openTable is called either way.
  const std::string address =
      code == zvk::ZVKDirector::kJsonOk ? JsonUtil::getString(document, "url", "") : "";
  engine::log("zone address %d for room %d: %s", code, roomId, address.c_str());
  openTable(roomId, address);
}

void ZoneController::onLookupTimeout(int roomId) {
  // A timeout that fires after the lookup was settled finds the mark cleared and does nothing.
  if (!m_bBusy) return;
  engine::log("zone address for room %d: no answer within %g s", roomId,
              static_cast<double>(kLookupTimeoutSeconds));
  stopWaiting();
  openTable(roomId, "");
}

void ZoneController::openTable(int roomId, const std::string& address) {
  // Without a scene from the registry the current screen stays; stopWaiting has already run by
  // then, so a room can be picked again.
  if (engine::Scene* table = ScreenRegistry::getInstance()->createTableScene(roomId, address))
    engine::Director::getInstance()->replaceScene(table);
}
