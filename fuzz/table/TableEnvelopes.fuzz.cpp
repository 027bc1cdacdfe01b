// Feeds a table scene in the middle of a hand (the own landlord's turn, see the table workload)
// a sequence of table envelopes read from the input: every kind the scene takes, with hostile
// field values (seats, counts and multipliers outside their ranges, card ids outside 1..54 and
// repeated, long card lists, absent payloads), mixed with time passing, connection reports,
// lobby messages and taps. One frame runs after each step. Checks that nothing crashes, misuses
// memory or leaks; everything is torn down after each input.
//
// Input: a byte stream read front to back; a missing byte reads as 0, so every input is a
// valid program. At most kMaxSteps steps are read.
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/workloads/TableHandWorkload.h"
#include "core/EventManager.h"
#include "core/FunctionFactory.h"
#include "core/NetworkManager.h"
#include "core/VisibleRect.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/GLView.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/ResetAll.h"
#include "table/TableParts.h"
#include "zvk/ZVKDirector.h"

namespace {

using protocol::RMessageWrapper;

// Each step reads at least its kind byte, so a short input ends sooner; the cap bounds a long one.
// A step can pass five seconds of table time, so 200 steps stay near 1000 simulated seconds.
constexpr int kMaxSteps = 200;

// Aborts instead of using assert, so the checks also hold in builds that define NDEBUG, and the
// fuzzer sees a failed one as a crash.
void check(bool condition) {
  if (!condition) std::abort();
}

// Empty until makeTemporaryFolder fills it. Being a function-local static, the string is built on
// the first call, which fixes when it is destroyed at exit.
std::string& temporaryFolder() {
  static std::string folder;
  return folder;
}

// Runs as an exit handler, where an escaping exception would end in std::terminate; the error_code
// overload reports a failed removal without throwing.
void removeTemporaryFolder() {
  std::error_code ec;
  std::filesystem::remove_all(temporaryFolder(), ec);
}

// mkdtemp gives a folder no other process shares; the records' store file goes there.
void makeTemporaryFolder() {
  // mkdtemp needs six trailing X characters and overwrites them in place, so the string must be
  // writable and afterwards holds the real folder name.
  std::string pattern = (std::filesystem::temp_directory_path() / "table-fuzz-XXXXXX").string();
  check(::mkdtemp(pattern.data()) != nullptr);
  temporaryFolder() = pattern;
  std::filesystem::create_directories(pattern + "/resources");
  std::filesystem::create_directories(pattern + "/writable");
  // Registered after temporaryFolder() has built its static string. Exit work runs in reverse
  // order, so the handler still finds the string alive; registering it before the first call would
  // turn that round.
  std::atexit(removeTemporaryFolder);
}

// Drops the state held in process-wide singletons. It runs at both ends of an input: before, so
// the first input starts like later ones, and after, so nothing is carried over. Whatever
// setUpEngine installs must be installed again after this call.
void resetEverything() {
  EventManager::sharedEventManager()->clear();
  DataManager::purgeDataManager();
  NetworkManager::purgeNetworkManager();
  fn::FunctionFactory::getInstance()->clear();
  installTableParts(TableParts{});
  zvk::ZVKDirector::reset();
  engine::testing::resetAllSingletons();
  VisibleRect::resetCache();
}

// Needs the temporary folder to exist and resetEverything to have run just before, as it fills in
// what that call clears.
void setUpEngine() {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setWritablePath(temporaryFolder() + "/writable");
  files->setResourceRoots({temporaryFolder() + "/resources"});
  files->setSearchPaths({});
  engine::GLView* view =
      engine::GLView::createWithRect("fuzz", engine::Rect(0.f, 0.f, 1024.f, 768.f));
  view->setDesignResolutionSize(1024.f, 768.f, engine::ResolutionPolicy::FIXED_HEIGHT);
  engine::Director::getInstance()->setOpenGLView(view);
  // The lookup asks for the data manager at each call instead of capturing a pointer, which would
  // dangle once resetEverything purges the manager.
  NetworkManager::sharedNetworkManager()->setRoomLookup(
      [](int number) { return DataManager::sharedDataManager()->getRoominfoByType(number); });
  table_workloads::cacheTableViewFrames();
  table_workloads::cacheTableLayerFrames();
  table_workloads::addTableRooms();
}

// The input as a stream of choices.
class Reader {
 public:
  // Keeps only a pointer to the caller's bytes, so a Reader must not outlive the fuzz call that
  // made it.
  Reader(const uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

  [[nodiscard]] bool done() const { return m_at >= m_size; }
  // Past the end this gives 0 without moving or touching the data, so a step cut short still
  // finishes: flags turn false, counts 0 and value() 0.
  uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
  bool flag() { return (byte() & 1) != 0; }

  /// Mostly the values that matter at the table's edges, sometimes four raw bytes.
  int32_t value() {
    // The low four bits pick the case, while the seat comes from the whole byte, so each seat can
    // be reached: 0 gives seat 0, 16 gives 1 and 17 gives 2. Cases 3 and 4 lie just outside the
    // seats, 9 and 10 on either side of the last card id. Only remainders 14 and 15 read four more
    // bytes.
    const uint8_t b = byte();
    switch (b % 16) {
      case 0:
      case 1:
      case 2:
        return b % 3;  // a real seat
      case 3:
        return -1;
      case 4:
        return 3;
      case 5:
        return INT32_MIN;
      case 6:
        return INT32_MAX;
      case 7:
        return 20;
      case 8:
        return 21;
      case 9:
        return 54;
      case 10:
        return 55;
      case 11:
        return 17;
      case 12:
        return 0;
      case 13:
        return -(1 << 20);
      default: {
        // Built unsigned, as shifting into the sign bit of a signed value is the risk here. The
        // first byte is the highest: 0, 0, 1, 2 gives 258.
        uint32_t raw = 0;
        for (int i = 0; i < 4; ++i) raw = (raw << 8) | byte();
        return static_cast<int32_t>(raw);
      }
    }
  }
  int64_t wide() {
    // Half the flags give the own player's id, so messages about that player come up often.
    // Otherwise the value is widened before the multiplication: 3 gives 3000009, and even
    // INT32_MIN gives about -2.1e15, which fits in 64 bits.
    return flag() ? table_workloads::kOwnUserId : static_cast<int64_t>(value()) * 1000003;
  }

  /// A card id, mostly a real one.
  int card() {
    // A byte divisible by 4 takes a value() instead, which may be no card at all. Others map to
    // 1..54: 53 gives 54 and 54 gives 1. Nothing remembers earlier cards, so repeats occur, and a
    // list the input cuts short is filled up with id 0.
    const uint8_t b = byte();
    return b % 4 == 0 ? value() : b % 54 + 1;
  }
  void cards(google::protobuf::RepeatedField<int32_t>* out) {
    // Appends 0 to 31 cards to what the field already holds; it does not clear it first.
    const int count = byte() % 32;
    for (int i = 0; i < count; ++i) out->Add(card());
  }
  void cards(protocol::RCards* out) { cards(out->mutable_card()); }
  std::string text() {
    std::string s;
    // Up to seven raw bytes, so the text may contain NUL or be invalid UTF-8.
    const int length = byte() % 8;
    for (int i = 0; i < length; ++i) s.push_back(static_cast<char>(byte()));
    return s;
  }

 private:
  const uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_at = 0;
};

void fillPlayer(Reader& in, protocol::RPlayerJoin* player) {
  // The fields are drawn independently, so two players may claim one seat or the own player's id.
  player->set_positionid(in.value());
  player->set_userid(in.wide());
  player->set_nickname(in.text());
  player->set_score(in.wide());
  player->set_sex(in.value());
  player->set_wincount(in.value());
  player->set_runcount(in.value());
  player->set_totalcount(in.value());
}

void fillPlayers(Reader& in, protocol::ROtherPlayer* players) {
  // Up to three entries, one more than the seats left beside the own player.
  const int count = in.byte() % 4;
  for (int i = 0; i < count; ++i) fillPlayer(in, players->add_player());
}

// One table envelope of the kind picked; its payload is left out now and then.
RMessageWrapper tableEnvelope(Reader& in) {
  // The pick is a remainder of the table's length, so adding or moving an entry changes what saved
  // inputs mean. A new kind also needs its own case below, or it falls to the default and gets the
  // payload of RPlayerAuto.
  static const RMessageWrapper::RMessageType kKinds[] = {
      RMessageWrapper::REnterResult,      RMessageWrapper::RPlayerJoin,
      RMessageWrapper::RBeginCardResult,  RMessageWrapper::RPlayerLeave,
      RMessageWrapper::RRobActionResult,  RMessageWrapper::RRobEndResult,
      RMessageWrapper::RCardActionResult, RMessageWrapper::RCardEndResult,
      RMessageWrapper::RReconnectResult,  RMessageWrapper::RRobotNotify,
      RMessageWrapper::RDuboResult,       RMessageWrapper::RDoubleResult,
      RMessageWrapper::RDizhuChupai,      RMessageWrapper::RGameMessage,
      RMessageWrapper::RCardTypeSelect,   RMessageWrapper::RPlayerAuto};
  const RMessageWrapper::RMessageType kind = kKinds[in.byte() % (sizeof kKinds / sizeof kKinds[0])];
  RMessageWrapper e = table_workloads::envelope(kind);
  // A missing byte reads as 0, so an input that ends right after the kind also gives a bare
  // envelope.
  if (in.byte() % 16 == 0) return e;  // no payload
  switch (kind) {
    case RMessageWrapper::REnterResult: {
      auto* m = e.mutable_enterresult();
      // Limited to 1..6 rather than drawn from value(), since the result is cast to an enum: byte
      // 0 gives 1 and 5 gives 6.
      m->set_enterresulttype(
          static_cast<protocol::REnterResult_REnterResultType>(in.byte() % 6 + 1));
      m->set_tableid(in.value());
      m->set_positionid(in.value());
      m->set_userid(in.wide());
      fillPlayers(in, m->mutable_otherplayer());
      m->set_dubo(in.value());
      break;
    }
    case RMessageWrapper::RPlayerJoin:
      fillPlayer(in, e.mutable_playjoin());
      break;
    case RMessageWrapper::RBeginCardResult:
      in.cards(e.mutable_begincardresult()->mutable_cards());
      break;
    case RMessageWrapper::RPlayerLeave:
      e.mutable_playleave()->set_positionid(in.value());
      break;
    case RMessageWrapper::RRobActionResult: {
      auto* m = e.mutable_robactionresult();
      m->set_positionid(in.value());
      m->set_rob(in.flag());
      m->set_isend(in.flag());
      break;
    }
    case RMessageWrapper::RRobEndResult: {
      auto* m = e.mutable_robendresult();
      m->set_robendtype(in.flag() ? protocol::RRobEndResult_RRobEndType_ROB_OK
                                  : protocol::RRobEndResult_RRobEndType_ROB_FAIL);
      if (in.flag()) m->set_robpositionid(in.value());
      // mutable_dipai() makes the field present even when the count drawn is 0, so the scene can
      // meet it absent, empty or filled.
      if (in.flag()) in.cards(m->mutable_dipai());
      if (in.flag()) m->set_dipaibet(in.value());
      break;
    }
    case RMessageWrapper::RCardActionResult: {
      auto* m = e.mutable_cardactionresult();
      m->set_positionid(in.value());
      m->set_tableid(in.value());
      m->set_cardactiontype(in.flag() ? protocol::RCardActionResult_RCardActionType_CARD_CHU
                                      : protocol::RCardActionResult_RCardActionType_CARD_PASS);
      // True for one byte in eight, so most plays leave the hand going.
      m->set_end(in.byte() % 8 == 0);
      m->set_isfirstcard(in.flag());
      if (in.flag()) in.cards(m->mutable_cardchu());
      // One byte in four leads to a hostile value, the rest to a second byte reduced to 0..13. The
      // type is drawn apart from the cards, so the two may disagree.
      m->set_cardtype(in.byte() % 4 == 0 ? in.value() : in.byte() % 14);
      break;
    }
    case RMessageWrapper::RCardEndResult: {
      auto* m = e.mutable_cardendresult();
      const int leaves = in.byte() % 4;
      for (int i = 0; i < leaves; ++i) {
        auto* leave = m->add_leavecard();
        leave->set_positionid(in.value());
        in.cards(leave->mutable_cards());
      }
      const int scores = in.byte() % 4;
      for (int i = 0; i < scores; ++i) {
        auto* score = m->add_scoreend();
        score->set_positionid(in.value());
        score->set_score(in.value());
        score->set_wintype(
            static_cast<protocol::RCardEndResult_RScoreEnd_RCardWinType>(in.byte() % 4 + 1));
        // Left unset for about half the entries, so a total that is absent is met as well as one
        // that is 0.
        if (in.flag()) score->set_totalscore(in.wide());
      }
      m->set_dzpos(in.value());
      break;
    }
    case RMessageWrapper::RReconnectResult: {
      auto* m = e.mutable_reconnectresult();
      m->set_reconnectresulttype(in.flag()
                                     ? protocol::RReconnectResult_RReconnectResultType_TABLENOROB
                                     : protocol::RReconnectResult_RReconnectResultType_TABLEROBBED);
      m->set_tableid(in.value());
      m->set_positionid(in.value());
      fillPlayers(in, m->mutable_otherplayer());
      // Both actions are created and filled first, and the previous one may be cleared afterwards.
      // Their bytes are read either way, so flipping the clearing flag does not shift the rest of
      // the stream.
      for (auto* action : {m->mutable_lastrobaction(), m->mutable_lastprevrobaction()}) {
        action->set_positionid(in.value());
        action->set_rob(in.flag());
      }
      if (in.flag()) m->clear_lastprevrobaction();
      for (auto* action : {m->mutable_lastcardaction(), m->mutable_lastprevcardaction()}) {
        action->set_positionid(in.value());
        if (in.flag()) in.cards(action->mutable_cards());
      }
      // Clears the last action but keeps the previous one, giving a history with a gap at its
      // newest end.
      if (in.flag()) m->clear_lastcardaction();
      if (in.flag()) m->set_waitactionpositionid(in.value());
      in.cards(m->mutable_mycards());
      const int leaves = in.byte() % 4;
      for (int i = 0; i < leaves; ++i) {
        auto* leave = m->add_othercardleave();
        leave->set_positionid(in.value());
        leave->set_cardleave(in.value());
      }
      if (in.flag()) in.cards(m->mutable_dipai());
      if (in.flag()) m->set_dzpositionid(in.value());
      // The first flag decides whether the field is present, the second its value.
      if (in.flag()) m->set_hasjiaodizhu(in.flag());
      m->set_dubo(in.value());
      m->set_jiabei(in.flag());
      if (in.flag()) m->set_dipaibet(in.value());
      break;
    }
    case RMessageWrapper::RRobotNotify:
      e.mutable_robotnotify()->set_userid(in.wide());
      break;
    case RMessageWrapper::RDuboResult:
      e.mutable_duboresult()->set_dubo(in.value());
      break;
    case RMessageWrapper::RDoubleResult:
      e.mutable_doubleresult()->set_positionid(in.value());
      e.mutable_doubleresult()->set_doubled(in.flag());
      break;
    case RMessageWrapper::RDizhuChupai:
      e.mutable_dizhuchupai()->set_positionid(in.value());
      break;
    case RMessageWrapper::RGameMessage: {
      auto* m = e.mutable_gamemessage();
      m->set_userid(in.wide());
      m->set_content(in.text());
      m->set_contentidx(in.value());
      m->set_gender(in.value());
      m->set_sender(in.text());
      break;
    }
    case RMessageWrapper::RCardTypeSelect: {
      const int readings = in.byte() % 4;
      // The payload is created inside the loop, so zero readings leave it absent, not empty.
      for (int i = 0; i < readings; ++i) in.cards(e.mutable_cardtypeselect()->add_cardchu());
      break;
    }
    default:
      // Serves RPlayerAuto, the one entry of kKinds without a case of its own.
      e.mutable_playauto()->set_positionid(in.value());
      break;
  }
  return e;
}

void lobbyMessage(Reader& in) {
  protocol::MMessageWrapper e;
  switch (in.byte() % 4) {
    case 0:
      e.set_messagetype(protocol::MMessageWrapper::MChargeResult);
      e.mutable_chargeresult()->set_score(in.wide());
      break;
    case 1:
      e.set_messagetype(protocol::MMessageWrapper::MFuliResult);
      e.mutable_fuliresult()->set_count(in.value());
      break;
    case 2:
      e.set_messagetype(protocol::MMessageWrapper::MChargeOrderResult);
      e.mutable_chargeorderresult()->set_success(in.flag());
      e.mutable_chargeorderresult()->set_paychannel(in.value());
      break;
    default:
      e.set_messagetype(protocol::MMessageWrapper::MTradeRoomCreateRep);
      if (in.flag()) e.mutable_traderoomcreaterep()->set_id(in.wide());
      break;
  }
  // The event gets a heap copy, because the local message ends with this call while the event
  // waits in the queue.
  EventManager::sharedEventManager()->in(new GameEvent(new protocol::MMessageWrapper(e)));
}

// Half the kind bytes give a table envelope and an eighth each go to time, local reports, lobby
// messages and taps. The message cases only queue; the frame at the end gives the scene a turn
// before the next step adds more.
void step(Reader& in) {
  engine::Director* director = engine::Director::getInstance();
  switch (in.byte() % 8) {
    case 0:
    case 1:
    case 2:
    case 3:
      table_workloads::queueRoom(tableEnvelope(in));
      break;
    case 4:  // time passes: up to five seconds in steps of a quarter second
      table_workloads::stepFor(0.25f * static_cast<float>(in.byte() % 21), 0.25f);
      break;
    case 5: {
      static const EGameMessageType kLocal[] = {kMsgMasterDisconnected,  kMsgRoomConnected,
                                                kMsgRoomDisconnected,    kMsgRoomConnectFailed,
                                                kMsgRemoveChargeLoading, kMsgBackToHall};
      table_workloads::queueLocal(kLocal[in.byte() % (sizeof kLocal / sizeof kLocal[0])]);
      break;
    }
    case 6:
      lobbyMessage(in);
      break;
    default: {  // a tap somewhere: the table's buttons and cards take it
      // Scales a byte to the 1024 by 768 design area: 255 gives 1020 across and 765 up, so taps
      // stay inside it on a grid of 4 by 3 units.
      const engine::Vec2 point(static_cast<float>(in.byte()) * 4.f,
                               static_cast<float>(in.byte()) * 3.f);
      engine::EventDispatcher* dispatcher = director->getEventDispatcher();
      // Both phases go out at the same point with the same touch id and no frame between them, so
      // a step never leaves a touch open.
      dispatcher->dispatchTouch(engine::TouchPhase::BEGAN, 0, point);
      dispatcher->dispatchTouch(engine::TouchPhase::ENDED, 0, point);
      break;
    }
  }
  director->mainLoop(table_workloads::kFrameSeconds);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Done once per process: the folder is shared by later inputs and removed at exit, while the
  // engine state is rebuilt each time.
  static bool initialised = [] {
    engine::setLogSink([](const std::string&) {});
    makeTemporaryFolder();
    return true;
  }();
  (void)initialised;

  resetEverything();
  setUpEngine();
  // The scene must be running before playToMidHand can bring it to the point where fuzzed steps
  // begin.
  check(table_workloads::runTableScene() != nullptr);
  table_workloads::playToMidHand();

  Reader in(data, size);
  // An empty input takes no step, yet still goes through set-up, the opening of the hand and
  // teardown.
  for (int i = 0; i < kMaxSteps && !in.done(); ++i) step(in);

  // Teardown happens inside the call, so a leak check made after the input does not count live
  // singletons as lost memory.
  resetEverything();
  return 0;
}
