// Feeds random sequences of lobby envelopes, local messages, table envelopes, frames and the
// scene's own actions to a lobby scene on the stepped engine, with the core's screens and the
// lobby's screens registered. Checks that nothing crashes or misuses memory, and after
// every frame that the current screen is a child of the scene, that at rest at most one screen
// is shown (the current one), and that the lost-connection box is never shown twice.
//
// Input: operations, each one byte, low three bits the kind:
//   0 a local message (kind byte, body string)          1 a lobby answer from a template
//   2 a lobby envelope from raw bytes (length byte)     3 a table envelope
//   4 frames (count byte)                               5 a scene action (action byte, value byte)
//   6 a tap on a named button (name byte)              7 a new lobby scene (start byte)
// A string is a length byte followed by that many bytes. Values are read as far as bytes remain.
// LOBBY_FUZZ_LOG=1 in the environment shows the scene's log lines.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "MasterMessage.pb.h"
#include "RoomMessage.pb.h"
#include "core/CoreScreens.h"
#include "core/DataManager.h"
#include "core/DialogSupport.h"
#include "core/EventManager.h"
#include "core/FunctionFactory.h"
#include "core/GameEvent.h"
#include "core/HostBridge.h"
#include "core/LoadingLayer.h"
#include "core/MainScene.h"
#include "core/NetworkManager.h"
#include "core/ScreenRegistry.h"
#include "core/StartLayer.h"
#include "core/VisibleRect.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/ResetAll.h"
#include "lobby/LobbyRegistration.h"
#include "lobby/ActivityListLayer.h"
#include "lobby/BaseHallLayer.h"
#include "lobby/BaseInfoLayer.h"
#include "lobby/HelpLayer.h"
#include "lobby/LoginFormLayer.h"
#include "lobby/LoginQQLayer.h"
#include "lobby/MessageListLayer.h"
#include "lobby/RankListLayer.h"
#include "platform/analytics/MtaServiceCC.h"
#include "platform/secrets/SecretStore.h"
#include "tests/core/support/QuietHostBridge.h"

namespace {

using protocol::MMessageWrapper;

// Runs one lobby scene per input: the entry point resets the shared singletons, builds a Session
// and decodes operations from Input until the bytes run out. Envelopes and messages only join the
// EventManager queue, to be taken during later frames, while scene actions and taps act at once.
// checkScreens follows each frame, action and tap, and a failed check aborts the process. The
// temporary folder lasts for the whole process, but its writable part is emptied around each
// input.
constexpr float kDesignWidth = 1024.f;
constexpr float kDesignHeight = 768.f;
// A fixed step rather than measured time; the kSettleFrames steps below span about 0.67 s of
// engine time.
constexpr float kFrameSeconds = 1.f / 60.f;
// Enough frames for any slide to end.
constexpr int kSettleFrames = 40;

// Unlike assert, abort is not compiled out under NDEBUG, so the checks hold in every build.
void check(bool condition) {
  if (!condition) std::abort();
}

std::string& temporaryFolder() {
  static std::string folder;
  return folder;
}

void removeTemporaryFolder() {
  // With an error code remove_all reports a failure instead of throwing, which matters in an exit
  // handler, where an escaping exception would terminate the process.
  std::error_code ec;
  std::filesystem::remove_all(temporaryFolder(), ec);
}

void makeTemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lobby-fuzz-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs a writable buffer, and afterwards
  // pattern holds the real path.
  check(::mkdtemp(pattern.data()) != nullptr);
  // Touching the static string before atexit is what keeps the handler valid: exit runs in reverse
  // order, so the folder is removed before the string holding its path is destroyed.
  temporaryFolder() = pattern;
  std::atexit(removeTemporaryFolder);
}

// Reads the input's bytes; past the end every value is 0 and every string empty.
class Input {
 public:
  // Keeps the pointer without copying, so the bytes must outlive this object.
  Input(const std::uint8_t* data, std::size_t size) : m_pData(data), m_iSize(size) {}
  [[nodiscard]] bool done() const { return m_iPos >= m_iSize; }
  std::uint8_t byte() { return done() ? 0 : m_pData[m_iPos++]; }
  // The first byte ends up highest, and bytes past the end count as zeros: with only 01 02 left,
  // value goes 0x01, 0x0102, 0x010200, 0x01020000.
  std::uint32_t u32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | byte();
    return value;
  }
  std::string text() {
    std::size_t length = byte();
    // m_iPos never passes m_iSize, so the subtraction cannot wrap. A length byte of 200 with 5
    // bytes left gives a string of those 5.
    if (length > m_iSize - m_iPos) length = m_iSize - m_iPos;
    std::string out(reinterpret_cast<const char*>(m_pData + m_iPos), length);
    m_iPos += length;
    return out;
  }

 private:
  const std::uint8_t* m_pData;
  std::size_t m_iSize;
  std::size_t m_iPos = 0;
};

// A 64-bit wire value from 32 input bits moved up by `shift`, negative ones included.
int64_t wide(std::uint32_t bits, int shift) {
  // Shifting as unsigned avoids signed overflow; a bit that lands on bit 63 makes the result
  // negative. The shift must stay below 64.
  return static_cast<int64_t>(static_cast<std::uint64_t>(bits) << shift);
}

// Callers give the envelope up here: none of them deletes it, and the raw-bytes operation releases
// its unique_ptr first. Nothing is handled yet, so several envelopes can pile up before a frame.
void queue(MMessageWrapper* envelope) {
  EventManager::sharedEventManager()->in(new GameEvent(envelope));
}

MMessageWrapper* envelopeOf(protocol::MMessageWrapper_MMessageType type) {
  auto* envelope = new MMessageWrapper();
  envelope->set_messagetype(type);
  return envelope;
}

// A lobby answer of one of the types the scene takes, with its values from the input; now and
// then without its payload.
MMessageWrapper* templateAnswer(Input& in) {
  // Each read from `in` is part of the input format: adding, removing or reordering one changes
  // what already collected inputs do from that point on.
  const std::uint8_t which = in.byte();
  MMessageWrapper* e = nullptr;
  // Cases 0 to 15 fill in a payload; remainders 16 and 17 reach the default, so roughly one answer
  // in nine has an arbitrary type.
  switch (which % 18) {
    case 0:
      e = envelopeOf(protocol::MMessageWrapper_MMessageType_MVersionValidResult);
      e->mutable_versionvalidresult()->set_versionresulttype(
          in.byte() & 1 ? protocol::MVersionValidResult_MVersionResultType_VERSIONCORRECT
                        : protocol::MVersionValidResult_MVersionResultType_VERSIONERROR);
      break;
    case 1: {
      e = envelopeOf(protocol::MMessageWrapper_MMessageType_MLoginResult);
      protocol::MLoginResult* result = e->mutable_loginresult();
      const std::uint8_t flags = in.byte();
      result->set_loginresulttype(flags & 1
                                      ? protocol::MLoginResult_MLoginResultType_LOGINOK
                                      : protocol::MLoginResult_MLoginResultType_LOGININCORRECT);
      // The flag bits are independent, so an accepted login can arrive without user info and a
      // refused one with it.
      if (flags & 2) {
        protocol::MLoginResult_MUserInfo* info = result->mutable_userinfo();
        // Bit 2 moves the range down to reach negative ids: u32 0 becomes -2147483647 and
        // 0xFFFFFFFF becomes 2147483648. Without it ids run from 0 to 4294967295, so both ranges
        // go beyond a 32-bit int.
        info->set_userid(static_cast<int64_t>(in.u32()) - (flags & 4 ? 0x7FFFFFFF : 0));
        info->set_nickname(in.text());
        info->set_score(in.u32());
        info->set_sex(in.byte());
        info->set_wincount(in.byte());
        info->set_runcount(in.byte());
        info->set_totalcount(in.byte());
        if (flags & 8) info->set_avatar(in.text());
        info->set_gain(in.byte());
      }
      break;
    }
    case 2: {
      e = envelopeOf(protocol::MMessageWrapper_MMessageType_MProductResult);
      protocol::MProductResult* product = e->mutable_productresult();
      product->set_showwithdraw(in.byte() & 1);
      product->set_withdrawtitle(in.text());
      product->set_showcharge(in.byte() & 1);
      break;
    }
    case 3: {
      e = envelopeOf(protocol::MMessageWrapper_MMessageType_MRoomListResult);
      // Gives 0 to 8 rooms. The payload is only created inside the loop, so 0 rooms sends an
      // envelope with no room list at all, not an empty one.
      const int rooms = in.byte() % 9;
      for (int i = 0; i < rooms; ++i) {
        protocol::MRoomListResult_MRoomInfo* room = e->mutable_roomlistresult()->add_roomlist();
        room->set_roomid(in.byte());
        room->set_roomname(in.text());
        room->set_minscore(0);
        room->set_maxscore(0);
        room->set_ticket(0);
        room->set_roomtype(in.byte() & 1 ? protocol::AREA_LAIZI : protocol::AREA_NORMAL);
        room->set_bet(1);
        room->set_fenshu("");
        room->set_fengding("");
        room->set_maxperscore(0);
        room->set_nowusers(0);
        room->set_roomip("127.0.0.1");
        // The cast lets ports fall outside the valid range, negative ones included: 0xFFFFFFFF
        // becomes -1.
        room->set_roomport(static_cast<int>(in.u32()));
      }
      break;
    }
    case 4: {
      e = envelopeOf(protocol::MMessageWrapper_MMessageType_MChargeOrderResult);
      protocol::MChargeOrderResult* result = e->mutable_chargeorderresult();
      result->set_success(in.byte() & 1);
      result->set_paychannel(in.byte() % 3);
      result->set_goodid(in.byte());
      result->set_orderno(in.text());
      result->set_goodname(in.text());
      result->set_money(static_cast<int>(in.u32()));
      break;
    }
    case 5:
      e = envelopeOf(protocol::MMessageWrapper_MMessageType_MChargeResult);
      e->mutable_chargeresult()->set_orderno(in.text());
      e->mutable_chargeresult()->set_success(in.byte() & 1);
      e->mutable_chargeresult()->set_score(wide(in.u32(), in.byte() % 32));
      break;
    case 6:
      e = envelopeOf(protocol::MMessageWrapper_MMessageType_MFuliResult);
      e->mutable_fuliresult()->set_userid(1);
      e->mutable_fuliresult()->set_count(static_cast<int>(in.u32()));
      break;
    case 7: {
      e = envelopeOf(protocol::MMessageWrapper_MMessageType_MMessageResponse);
      protocol::MMessageResponse* answer = e->mutable_messageresponse();
      answer->set_type(in.byte() % 3);
      // Read separately from the number of messages added below, so the announced count and the
      // list can disagree, and the count can be negative.
      answer->set_newcount(static_cast<int>(in.u32()));
      const int count = in.byte() % 4;
      for (int i = 0; i < count; ++i) {
        protocol::MMessageResponse_MMessage* m = answer->add_message();
        m->set_title(in.text());
        m->set_content(in.text());
        m->set_type(in.byte());
        m->set_userid(1);
        m->set_senderid(in.u32());
        // Shifts go up to 39, so ids can be negative as well as large: bits 0x80000000 shifted by
        // 32 give the lowest 64-bit value.
        m->set_id(wide(in.u32(), in.byte() % 40));
        m->set_status(in.byte() % 4);
        if (in.byte() & 1) m->set_sendtime(in.text());
      }
      break;
    }
    case 8: {
      e = envelopeOf(protocol::MMessageWrapper_MMessageType_MNoticeResponse);
      const int count = in.byte() % 4;
      // Marks the payload as present before the loop, so a count of 0 sends an empty notice list
      // rather than none.
      e->mutable_noticeresponse();
      for (int i = 0; i < count; ++i) {
        protocol::MNoticeResponse_MNotice* notice = e->mutable_noticeresponse()->add_notice();
        notice->set_content(in.text());
        notice->set_type(in.byte() % 3);
        notice->set_source(in.text());
      }
      break;
    }
    case 9:
      e = envelopeOf(protocol::MMessageWrapper_MMessageType_MTradeRoomCreateRep);
      // The id outgrows 32 bits from input 4096 on, as 4096 << 20 is 4294967296, yet it stays
      // positive, since the top input bit lands on bit 51.
      e->mutable_traderoomcreaterep()->set_id(wide(in.u32(), 20));
      e->mutable_traderoomcreaterep()->set_status(0);
      break;
    case 10: {
      e = envelopeOf(protocol::MMessageWrapper_MMessageType_MTradeRoomListRep);
      // Independent of the 0 to 2 rooms added below, so the scene also meets totals that do not
      // match the list.
      e->mutable_traderoomlistrep()->set_count(static_cast<int>(in.u32()));
      const int count = in.byte() % 3;
      for (int i = 0; i < count; ++i) {
        protocol::MTradeRoomListRep_MTradeRoom* room =
            e->mutable_traderoomlistrep()->add_traderoom();
        room->set_name(in.text());
        room->set_peer("");
        room->set_password(in.text());
        room->set_amount(static_cast<int>(in.u32()));
        room->set_status(0);
        room->set_id(static_cast<int>(in.u32()));
      }
      break;
    }
    case 11:
      e = envelopeOf(protocol::MMessageWrapper_MMessageType_MSmsMessageRep);
      e->mutable_smsmessagerep()->set_verifycode(in.text());
      break;
    case 12:
      e = envelopeOf(protocol::MMessageWrapper_MMessageType_MActiveGetRep);
      e->mutable_activegetrep()->set_igold(static_cast<int>(in.u32()));
      break;
    case 13: {
      e = envelopeOf(protocol::MMessageWrapper_MMessageType_MUserPropsRep);
      protocol::MUserPropsRep* props = e->mutable_userpropsrep();
      props->set_userid(1);
      props->set_usertype(static_cast<int>(in.u32()));
      props->set_servicetype(static_cast<int>(in.u32()));
      props->set_serviceexpiredate(wide(in.u32(), 24));
      props->set_adprovider(in.byte());
      break;
    }
    case 14:
      e = envelopeOf(protocol::MMessageWrapper_MMessageType_MProfileChangeResult);
      e->mutable_profilechangeresult()->set_userid(1);
      e->mutable_profilechangeresult()->set_success(in.byte() & 1);
      break;
    case 15:
      e = envelopeOf(protocol::MMessageWrapper_MMessageType_MActiveListRep);
      // Calling the accessor is enough to mark an empty payload as present, which differs from an
      // envelope that carries only its type.
      e->mutable_activelistrep();
      break;
    default:
      // Any type at all, without a payload.
      e = envelopeOf(static_cast<protocol::MMessageWrapper_MMessageType>(1 + in.byte() % 56));
      // Returns before the payload-dropping byte is read, as there is no payload here to drop.
      return e;
  }
  // Only the value 0xFF drops the payload. An input that has run out reads 0 here, so its last
  // answer stays whole.
  if (in.byte() == 0xFF) {
    // The type kept, the payload gone.
    const protocol::MMessageWrapper_MMessageType type = e->messagetype();
    // Clear also resets the message type, which is why it is saved first and set again afterwards.
    e->Clear();
    e->set_messagetype(type);
  }
  return e;
}

const char* const kButtonNames[] = {"classic", "laizi", "activities", "logout", "back",   "ok",
                                    "yes",     "no",    "guest",      "weixin", "account"};

// Depth first, parent before children, returning the first match. Visibility is not considered, so
// a hidden button can be found, and of two nodes with the same name the earlier in child order
// wins.
engine::Node* findNamed(engine::Node* root, const std::string& name) {
  if (root->getName() == name) return root;
  for (engine::Node* child : root->getChildren()) {
    if (engine::Node* found = findNamed(child, name)) return found;
  }
  return nullptr;
}

// The full screens the registry opens as children of the lobby scene.
bool isScreen(engine::Node* node) {
  // The casts also accept derived classes, and a null node gives false, which checkScreens relies
  // on. A screen class not listed here would go uncounted, so new full screens need a line of
  // their own.
  return dynamic_cast<StartLayer*>(node) != nullptr ||
         dynamic_cast<LoadingLayer*>(node) != nullptr ||
         dynamic_cast<BaseHallLayer*>(node) != nullptr ||
         dynamic_cast<LoginFormLayer*>(node) != nullptr ||
         dynamic_cast<LoginQQLayer*>(node) != nullptr ||
         dynamic_cast<HelpLayer*>(node) != nullptr ||
         dynamic_cast<BaseInfoLayer*>(node) != nullptr ||
         dynamic_cast<ActivityListLayer*>(node) != nullptr ||
         dynamic_cast<MessageListLayer*>(node) != nullptr ||
         dynamic_cast<RankListLayer*>(node) != nullptr;
}

// Sets up the view, the director and one engine scene, then keeps a single lobby below it. It
// holds plain pointers and deletes nothing itself, so it must be built after resetEverything and
// not be used after the next one.
class Session {
 public:
  Session() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // All file access is pointed below the temporary folder, so settings stored by the lobby land
    // where resetEverything can delete them.
    files->setWritablePath(temporaryFolder() + "/writable/");
    files->setResourceRoots({temporaryFolder() + "/resources"});
    files->setSearchPaths({});
    engine::GLView* view =
        engine::GLView::createWithRect("fuzz", engine::Rect(0.f, 0.f, kDesignWidth, kDesignHeight));
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                  engine::ResolutionPolicy::FIXED_HEIGHT);
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(view);
    // Comes after the new view has its design size, so nothing cached under the previous input's
    // view is carried over.
    VisibleRect::resetCache();
    m_pScene = engine::Scene::create();
    director->runWithScene(m_pScene);
    // Calls mainLoop directly instead of frame(), because checkScreens dereferences m_pLobby,
    // which is still null until restart runs.
    director->mainLoop(kFrameSeconds);
    restart(0);
  }

  void restart(int startId) {
    // Null only on the first call, from the constructor. Taking the old lobby out first keeps
    // findNamed from hitting its buttons. The event queue is not cleared, so events queued before
    // a restart are still waiting when the new lobby is added.
    if (m_pLobby != nullptr) m_pLobby->removeFromParent();
    m_pLobby = MainScene::create(startId);
    m_pScene->addChild(m_pLobby);
  }

  void frame() {
    engine::Director::getInstance()->mainLoop(kFrameSeconds);
    checkScreens();
  }

  void checkScreens() const {
    engine::Layer* current = m_pLobby->getCurrentLayer();
    // A null current layer is allowed, as act can set one; otherwise the layer must hang directly
    // below the lobby.
    check(current == nullptr || current->getParent() == m_pLobby);
    int screens = 0;
    int boxes = 0;
    for (engine::Node* child : m_pLobby->getChildren()) {
      if (isScreen(child)) ++screens;
      if (child->getTag() == MainScene::kDisconnectBoxTag) ++boxes;
    }
    check(boxes <= 1);
    // Two screens are accepted only while one slides out as the other slides in; the next check
    // tightens this to one at rest.
    check(screens <= 2);
    // With one screen counted, isScreen(current) proves it is the current one, because current was
    // already checked to be a child of the lobby. A null current fails here if a screen is still
    // shown.
    if (!m_pLobby->isSliding()) check(screens <= 1 && (screens == 0 || isScreen(current)));
  }

  void act(Input& in) {
    const std::uint8_t action = in.byte();
    // Read even for actions that ignore it, so a scene action takes three bytes whichever branch
    // it picks.
    const std::uint8_t value = in.byte();
    const int id = 99 + value % 31;  // 99..129: the table and its neighbours
    switch (action % 10) {
      case 0:
        m_pLobby->enterLayer(id);
        break;
      case 1:
        m_pLobby->backLayer(id);
        break;
      case 2:
        m_pLobby->doCharge(nullptr, dialog::valueData(value % 12));
        break;
      case 3:
        m_pLobby->doLogout(nullptr, nullptr);
        break;
      case 4:
        m_pLobby->doReConnect();
        break;
      case 5:
        // At rest, the check after the switch then passes only if no screen is left below the
        // lobby.
        m_pLobby->setCurrentLayer(nullptr);
        break;
      case 6:
        m_pLobby->doRatateBack();
        break;
      case 7:
        m_pLobby->doWithdraw(nullptr, dialog::valueData(value * 1000u));
        break;
      case 8:
        m_pLobby->setLoginForm(value % 4);
        break;
      default:
        m_pLobby->doLogin();
        break;
    }
    // No frame runs in between, so the scene has to satisfy the checks as soon as the call
    // returns, even with a slide just begun.
    checkScreens();
  }

  void press(Input& in) {
    // The table's size is computed, so names can be added, but that shifts the mapping: with 11
    // names, byte 13 gives 13 % 11 = 2, "activities".
    const char* name = kButtonNames[in.byte() % (sizeof kButtonNames / sizeof kButtonNames[0])];
    engine::Node* button = findNamed(m_pScene, name);
    // Activates the item directly, without touch positions or hit testing. If no node has the
    // name, the cast of null gives null and only the check runs. The item is not touched
    // afterwards, since its callback may have removed it.
    if (auto* item = dynamic_cast<engine::MenuItem*>(button)) item->activate();
    checkScreens();
  }

 private:
  engine::Scene* m_pScene = nullptr;
  MainScene* m_pLobby = nullptr;  // a child of the scene
};

// Runs before each input, so it starts from a known state, and again after it, so what the input
// left behind is released within the same run.
void resetEverything() {
  EventManager::sharedEventManager()->clear();
  DataManager::purgeDataManager();  // its avatar goes while the texture cache is there
  engine::testing::resetAllSingletons();
  NetworkManager::purgeNetworkManager();
  fn::FunctionFactory::getInstance()->clear();
  platform::SecretStore::reset();
  Tencent::MtaServiceCC::clearRecordedCalls();
  // Stored settings from the last input must not steer this one.
  std::error_code ec;
  std::filesystem::remove_all(temporaryFolder() + "/writable", ec);
  // Unlike the removal above, these calls take no error code, so a folder that cannot be created
  // throws and ends the run.
  std::filesystem::create_directories(temporaryFolder() + "/writable");
  std::filesystem::create_directories(temporaryFolder() + "/resources");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Runs once per process and must come before the first resetEverything, which creates its
  // folders below the path set here.
  static bool initialised = [] {
    // LOBBY_FUZZ_LOG=1 shows the scene's log, to read what an input did.
    if (std::getenv("LOBBY_FUZZ_LOG") == nullptr) engine::setLogSink([](const std::string&) {});
    makeTemporaryFolder();
    // WeChat "installed", so the entry screen shows all three buttons.
    setHostBridge(std::make_shared<testing_support::QuietHostBridge>(
        std::map<std::string, std::string>{{"weixin", "true"}}));
    // Registered only once, so resetEverything must leave the screen registry alone, or later
    // inputs would find no screens.
    registerCoreScreens(*ScreenRegistry::getInstance());
    registerLobby(*ScreenRegistry::getInstance());
    return true;
  }();
  (void)initialised;

  resetEverything();
  {
    // The enclosing block ends the session before the final reset, so its raw pointers are out of
    // scope when their nodes go.
    Session session;
    Input in(data, size);
    // Each pass consumes at least the operation byte, so the loop ends for any input.
    while (!in.done()) {
      const std::uint8_t op = in.byte();
      // The upper five bits are ignored: 0x0C & 7 is 4, the same operation as 0x04.
      switch (op & 7) {
        case 0: {
          const auto kind = static_cast<EGameMessageType>(in.byte() % 22);
          EventManager::sharedEventManager()->in(new GameEvent(new GameMessage(kind, in.text())));
          break;
        }
        case 1:
          queue(templateAnswer(in));
          break;
        case 2: {
          const std::string bytes = in.text();
          // Owned here until accepted, so a refused envelope is freed. Partial parsing lets absent
          // required fields through without protobuf's error log, and IsInitialized then turns
          // them down.
          auto envelope = std::make_unique<MMessageWrapper>();
          // As the receive path takes them: complete envelopes only.
          if (envelope->ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size())) &&
              envelope->IsInitialized()) {
            queue(envelope.release());
          }
          break;
        }
        case 3: {
          auto* table = new protocol::RMessageWrapper();
          table->set_messagetype(protocol::RMessageWrapper_RMessageType_RDizhuChupai);
          table->mutable_dizhuchupai()->set_positionid(in.byte() % 3);
          EventManager::sharedEventManager()->in(new GameEvent(table));
          break;
        }
        case 4:
          // The count is read once and runs down to 0 inclusive, so byte 0 gives 1 frame and byte
          // 39 gives 40.
          for (int i = in.byte() % 40; i >= 0; --i) session.frame();
          break;
        case 5:
          session.act(in);
          break;
        case 6:
          session.press(in);
          break;
        default: {
          // The start ids other than 0 also lie in the 99..129 range that act uses. Byte 7 picks
          // index 7 % 5 = 2, so the new lobby starts at 107.
          const int starts[] = {0, 104, 107, 108, 125};
          session.restart(starts[in.byte() % 5]);
          break;
        }
      }
    }
    // Every queued event is taken, and every slide ends.
    for (int i = 0; i < kSettleFrames || EventManager::sharedEventManager()->size() > 0; ++i)
      session.frame();
  }
  resetEverything();
  return 0;
}
