// The table scene's per-frame dispatch: one event a frame; table-server messages by kind to the
// table layer (held while a table layer slides in, dropped while the current layer is not one),
// the lobby messages that matter at the table, and the connection reports. An envelope whose
// kind's payload is absent is logged and dropped rather than read as an empty message.
#include <memory>
#include <utility>

#include "MasterMessage.pb.h"
#include "RoomMessage.pb.h"
#include "core/DataManager.h"
#include "core/EventManager.h"
#include "core/GameEvent.h"
#include "core/GameMessage.h"
#include "core/NetworkManager.h"
#include "engine/base/Log.h"
#include "table/BaseGameLayer.h"
#include "table/GameScene.h"

namespace {

using protocol::MMessageWrapper;
using protocol::RMessageWrapper;

// Takes one event per frame and routes it by type. Table messages go through kRoomRows to the
// current table layer, except the entry result, which the scene judges itself because a refusal
// may close the connection. Lobby messages update DataManager, the charge flow or the table, and
// local ones start the connection reports. While a layer slides in, table messages wait in
// m_heldTableEvents, and these are emptied before the queue is read again, so table messages keep
// their order.
constexpr const char* kRoomFullText = "该游戏场玩家人数已满，请选择其他游戏场！";
constexpr const char* kRoomErrorText = "进入游戏场发生错误，请重试或选择其他游戏场！";
constexpr const char* kLowScoreText = "土豪金太少了！";
constexpr const char* kHighScoreText = "土豪金太多了！";

// Hands `message` to the table layer's `handler` (virtual handlers dispatch to the mode layer),
// after the forwarder's log line.
template <typename Message>
void forward(const GameScene& scene, const char* name, const Message& message,
             void (BaseGameLayer::*handler)(const Message&)) {
  // Logged before the table is looked up, so a line in the log shows that the message arrived, not
  // that a layer handled it.
  engine::log("%s", name);
  if (BaseGameLayer* table = scene.getTableLayer()) (table->*handler)(message);
}

// One row per table message kind the scene takes.
struct RoomRow {
  // The three members of a row must name the same message. The compiler cannot check this, as the
  // presence tests and the functions have the same type in each row, so a mismatched test would
  // drop good messages or let an absent payload through.
  RMessageWrapper::RMessageType kind;
  bool (RMessageWrapper::*has)() const;
  void (*run)(const GameScene& scene, const RMessageWrapper& envelope);
};

// Searched from the top, and the first row with the kind wins, so a second row for the same kind
// would never run. The lambdas capture nothing, which lets them be stored as plain function
// pointers.
const RoomRow kRoomRows[] = {
    {RMessageWrapper::RPlayerJoin, &RMessageWrapper::has_playjoin,
     [](const GameScene& s, const RMessageWrapper& e) {
       forward(s, "onPlayerEnter", e.playjoin(), &BaseGameLayer::onPlayerEnter);
     }},
    {RMessageWrapper::RBeginCardResult, &RMessageWrapper::has_begincardresult,
     [](const GameScene& s, const RMessageWrapper& e) {
       forward(s, "onBeginGame", e.begincardresult(), &BaseGameLayer::onBeginGame);
     }},
    {RMessageWrapper::RPlayerLeave, &RMessageWrapper::has_playleave,
     [](const GameScene& s, const RMessageWrapper& e) {
       forward(s, "onPlayerLeave", e.playleave(), &BaseGameLayer::onPlayerLeave);
     }},
    {RMessageWrapper::RRobActionResult, &RMessageWrapper::has_robactionresult,
     [](const GameScene& s, const RMessageWrapper& e) {
       forward(s, "onRobResult", e.robactionresult(), &BaseGameLayer::onRobResult);
     }},
    {RMessageWrapper::RRobEndResult, &RMessageWrapper::has_robendresult,
     [](const GameScene& s, const RMessageWrapper& e) {
       forward(s, "onRobEndResult", e.robendresult(), &BaseGameLayer::onRobEndResult);
     }},
    {RMessageWrapper::RCardActionResult, &RMessageWrapper::has_cardactionresult,
     [](const GameScene& s, const RMessageWrapper& e) {
       forward(s, "onCardActionResult", e.cardactionresult(), &BaseGameLayer::onCardActionResult);
     }},
    {RMessageWrapper::RCardEndResult, &RMessageWrapper::has_cardendresult,
     [](const GameScene& s, const RMessageWrapper& e) {
       // The log name follows the message while the handler is onEndGame, so search the log for
       // onCardEndResult.
       forward(s, "onCardEndResult", e.cardendresult(), &BaseGameLayer::onEndGame);
     }},
    {RMessageWrapper::RReconnectResult, &RMessageWrapper::has_reconnectresult,
     [](const GameScene& s, const RMessageWrapper& e) {
       forward(s, "onReconnectResult", e.reconnectresult(), &BaseGameLayer::onReconnectResult);
     }},
    {RMessageWrapper::RRobotNotify, &RMessageWrapper::has_robotnotify,
     [](const GameScene& s, const RMessageWrapper& e) {
       forward(s, "onRobotNotify", e.robotnotify(), &BaseGameLayer::onRobotNotify);
     }},
    {RMessageWrapper::RDuboResult, &RMessageWrapper::has_duboresult,
     [](const GameScene& s, const RMessageWrapper& e) {
       forward(s, "onDuboResult", e.duboresult(), &BaseGameLayer::onDuboResult);
     }},
    {RMessageWrapper::RDoubleResult, &RMessageWrapper::has_doubleresult,
     [](const GameScene& s, const RMessageWrapper& e) {
       forward(s, "onDoubleResult", e.doubleresult(), &BaseGameLayer::onDoubleResult);
     }},
    {RMessageWrapper::RDizhuChupai, &RMessageWrapper::has_dizhuchupai,
     [](const GameScene& s, const RMessageWrapper& e) {
       forward(s, "onDizhuchupai", e.dizhuchupai(), &BaseGameLayer::onDizhuchupai);
     }},
    {RMessageWrapper::RGameMessage, &RMessageWrapper::has_gamemessage,
     [](const GameScene& s, const RMessageWrapper& e) {
       forward(s, "onGameMessage", e.gamemessage(), &BaseGameLayer::onGameMessage);
     }},
    {RMessageWrapper::RCardTypeSelect, &RMessageWrapper::has_cardtypeselect,
     [](const GameScene& s, const RMessageWrapper& e) {
       forward(s, "onSelectCardType", e.cardtypeselect(), &BaseGameLayer::onSelectCardType);
     }},
};

}  // namespace

void GameScene::update(float) {
  std::unique_ptr<GameEvent> event;
  // Held messages go out before the queue is read. With three held when the slide ends, the next
  // three frames deliver those, and anything queued meanwhile, connection reports included, waits
  // until the fourth.
  if (!m_bSlide && !m_heldTableEvents.empty()) {
    event = std::move(m_heldTableEvents.front());
    m_heldTableEvents.pop_front();
  } else {
    // Takes ownership of the pointer from the queue, so the event is deleted on each way out of
    // this method unless it is moved into the held list.
    event.reset(EventManager::sharedEventManager()->out());
  }
  if (!event) return;
  // While sliding, the event has come from the queue, never from the held list, so a held message
  // is not put back behind later ones. Lobby and local events are not held, so a disconnect report
  // can run ahead of table messages that came before it.
  if (m_bSlide && event->getGameEventType() == kEventRoom) {
    // The answer to a start tapped on the arriving layer must reach that layer, not the one
    // leaving.
    if (m_heldTableEvents.size() < kMaxHeldTableEvents) {
      // One event is taken per frame, so a slide of 30 frames holds 30 messages at most; starting
      // from an empty list, the limit matters only after 256 frames. At the limit the newest
      // message is dropped and the earlier ones keep their order.
      m_heldTableEvents.push_back(std::move(event));
    } else {
      engine::log("table message during the slide beyond %zu held ones, dropped",
                  kMaxHeldTableEvents);
    }
    return;
  }
  // The event dies when update returns, so handlers get references valid for this call alone and
  // must copy what they want to keep.
  dispatch(*event);
}

// An event whose message pointer for its type is null is passed over without a log line, as is an
// event of another type.
void GameScene::dispatch(const GameEvent& event) {
  switch (event.getGameEventType()) {
    case kEventRoom:
      if (event.getRoomMessage() != nullptr) dispatchRoom(*event.getRoomMessage());
      break;
    case kEventMaster:
      if (event.getMasterMessage() != nullptr) dispatchMaster(*event.getMasterMessage());
      break;
    case kEventLocal:
      if (event.getGameMessage() != nullptr)
        dispatchLocal(event.getGameMessage()->getMessageType());
      break;
  }
}

void GameScene::dispatchRoom(const RMessageWrapper& envelope) {
  const int kind = envelope.messagetype();
  // Handled ahead of the table because the answer concerns the scene too: it may have to close the
  // connection and offer the way back even when no table layer is current.
  if (kind == RMessageWrapper::REnterResult) {
    if (!envelope.has_enterresult()) {
      engine::log("table message %d without its payload, dropped", kind);
      return;
    }
    onEnterResult(envelope.enterresult());
    return;
  }
  for (const RoomRow& row : kRoomRows) {
    if (row.kind != kind) continue;
    // An unset protobuf submessage reads as a default instance, so without this test the handler
    // would act on zeros and empty lists as if the server had sent them.
    if (!(envelope.*row.has)()) {
      engine::log("table message %d without its payload, dropped", kind);
      return;
    }
    row.run(*this, envelope);
    return;
  }
  // The request kinds and the auto-play reports (8, 17) are not for the client.
}

void GameScene::onEnterResult(const protocol::REnterResult& result) {
  // There is no default case, so a result type not listed here changes nothing and leaves a
  // waiting indicator as it is.
  switch (result.enterresulttype()) {
    case protocol::REnterResult_REnterResultType_ROOMFULL:
      engine::log("onRoomFull");
      refuseEntry(kRoomFullText, true, true);
      break;
    case protocol::REnterResult_REnterResultType_ROOMOK:
      engine::log("onRoomEnter");
      if (BaseGameLayer* table = getTableLayer()) {
        // The waiting indicator goes before the table takes in the result, so onRoomEnter starts
        // from a table that no longer waits.
        table->removeLoading();
        table->onRoomEnter(result);
      }
      break;
    case protocol::REnterResult_REnterResultType_ROOMERROR:
      refuseEntry(kRoomErrorText, true, true);
      break;
    case protocol::REnterResult_REnterResultType_ROOMLOWSCORE:
      refuseEntry(kLowScoreText, true, true);
      break;
    case protocol::REnterResult_REnterResultType_ROOMTABLEFULL:
      engine::log("onRoomTableFull");
      // The one refusal that keeps the connection and the player at the table: quit and toHall are
      // both false, so OK merely closes the box. The start button is updated after the waiting
      // indicator has gone.
      refuseEntry(BaseGameLayer::kTextMatchingFailed, false, false);
      if (BaseGameLayer* table = getTableLayer()) table->updateButtonStart();
      break;
    case protocol::REnterResult_REnterResultType_ROOMHIGHTSCORE:
      refuseEntry(kHighScoreText, true, true);
      break;
  }
}

void GameScene::refuseEntry(const char* text, bool quit, bool toHall) {
  // The close is requested first, which sets m_bQuitRequested before the loss report can be read
  // from the queue in a later frame. The message comes last and is shown with or without a table
  // layer.
  if (quit) quitRoom();
  if (BaseGameLayer* table = getTableLayer()) table->removeLoading();
  showMessage(text, toHall ? &GameScene::hallCallback : nullptr);
}

void GameScene::dispatchMaster(const MMessageWrapper& envelope) {
  const int kind = envelope.messagetype();
  // Returns void, so a case can log the drop and leave in one return statement. The kind is
  // captured by value for the log line.
  const auto absent = [kind] {
    engine::log("lobby message %d without its payload, dropped", kind);
  };
  DataManager* data = DataManager::sharedDataManager();
  switch (kind) {
    case MMessageWrapper::MRoomListResult:
      if (!envelope.has_roomlistresult()) return absent();
      data->onRoominfo(envelope.roomlistresult());
      break;
    case MMessageWrapper::MChargeOrderResult:
      if (!envelope.has_chargeorderresult()) return absent();
      onChargeOrderResult(envelope.chargeorderresult());
      break;
    case MMessageWrapper::MChargeResult:
      if (!envelope.has_chargeresult()) return absent();
      engine::log("MMessageWrapper_MMessageType_MChargeResult");
      // The client state takes the charge before the table redraws its coins. This case leaves the
      // waiting dots alone; they go through onRemoveLoading.
      data->onCharge(envelope.chargeresult());
      // The coins on show follow the charge at once.
      if (BaseGameLayer* table = getTableLayer()) table->refreshCoin();
      break;
    case MMessageWrapper::MFuliResult:
      if (!envelope.has_fuliresult()) return absent();
      // Goes through the same helper as the table messages, so it is dropped when no table layer
      // is current. It is not held during a slide, since update holds table-server events alone.
      forward(*this, "onFuliResult", envelope.fuliresult(), &BaseGameLayer::onFuliResult);
      break;
    case MMessageWrapper::MTradeRoomCreateRep:
      if (!envelope.has_traderoomcreaterep()) return absent();
      data->setTradeRoomId(static_cast<int32_t>(envelope.traderoomcreaterep().id()));
      break;
    // Other lobby messages are dropped here and deleted with their event; they are not kept for
    // the lobby scene that follows.
    default:
      break;
  }
}

// These events carry just a kind, so there is no payload to check. The three room reports answer
// the connect started in onEnter, or tell of its later loss.
void GameScene::dispatchLocal(int kind) {
  switch (kind) {
    case kMsgMasterDisconnected:
      onMasterDisconnected();
      break;
    case kMsgRoomConnected:
      onConnected();
      break;
    case kMsgRoomDisconnected:
      onConnectNone();
      break;
    case kMsgRoomConnectFailed:
      onConnectFailed();
      break;
    // Ends the wait that doCharge began, which for the Apple channel outlasts the order result.
    case kMsgRemoveChargeLoading:
      onRemoveLoading();
      break;
    default:
      break;  // kMsgBackToHall among them: the table has its own ways back
  }
}
