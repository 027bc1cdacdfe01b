// The controller of the room choice ("zone.zvk"): fills the layout's list view with the four
// rooms of the game kind in its owner's user data (1 classic, 2 wildcard), checks the player's
// coins against the chosen room's limits (a tip when they do not fit), asks the room-address
// lookup for the room's table server and then replaces the running scene with the table scene
// for that room and address. Registered with the layout runtime as "ZoneController".
// Engine thread only.
#pragma once

#include <rapidjson/document.h>

#include <string>

#include "engine/ui/ListView.h"
#include "zvk/ClassInfo.h"
#include "zvk/ZVKController.h"

class ZoneController : public zvk::ZVKController {
 public:
  static ClassInfo ms_classinfo;
  /// Rooms per game kind; the rooms of zone z are z x 4 - 3 .. z x 4.
  static constexpr int kRoomsPerZone = 4;
  static constexpr int kZoneClassic = 1;
  static constexpr int kZoneLaizi = 2;
  /// The layout of one room.
  static constexpr const char* kItemLayout = "zone_item.zvk";
  /// The room-address lookup: its path, and how long an answer is waited for before the room
  /// opens as for a failed lookup.
  static constexpr const char* kLookupPath = "/rest/GameService/zone_address";
  static constexpr float kLookupTimeoutSeconds = 10.f;
  /// Z order of a coin tip on its item.
  static constexpr int kTipZOrder = 990;

  /// A new controller, reference count 1 (the layout runtime hands it to its node).
  static ZVKComponent* createObject();
  [[nodiscard]] const ClassInfo* GetClassInfo() const override { return &ms_classinfo; }

  /// Builds the four room items and clears the busy flag.
  void onEnter() override;
  /// Withdraws the outstanding lookup (its late answer is dropped, no table opens).
  void onExit() override;

  /// The list view's listener: on the end of a selection, checks the coins of the chosen room.
  void selectedItemEvent(engine::Ref* sender, engine::ui::ListView::EventType type);
  /// Starts the room-address lookup of `roomId`, unless one is outstanding ("itemClicked").
  void connectRoom(int roomId);
  /// The lookup's answer: the "url" of a 200 reply, else no address; then the table scene.
  void onZoneAddressReply(int code, rapidjson::Document& document, int roomId);

  [[nodiscard]] int getZoneNumber() const { return m_iZoneNumber; }
  [[nodiscard]] bool isBusy() const { return m_bBusy; }

  /// The zone a user data value names: 1 or 2, values out of range brought to the nearer one.
  [[nodiscard]] static int zoneFromUserData(void* userData);

 protected:
  ZoneController() = default;

 private:
  void addRoomItem(engine::ui::ListView& list, int roomId);
  void onLookupTimeout(int roomId);
  void openTable(int roomId, const std::string& address);
  void stopWaiting();

  int m_iZoneNumber = kZoneClassic;
  bool m_bBusy = false;  // a lookup is outstanding
};
