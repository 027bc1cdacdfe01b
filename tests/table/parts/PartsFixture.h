// The fixture of the tests of the parts around the cards: the table fixture with the real bar,
// figures and players' displays installed in place of the recorders, the frames they draw at
// known sizes, the top bar's layout from the assets, a clock the test sets, and helpers that
// seat two opponents, write emoticon files and read back what the table sent.
#pragma once

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RoomMessage.pb.h"
#include "table/TableClock.h"
#include "table/TableRegistration.h"
#include "tests/platform/GifWriter.h"
#include "tests/table/layers/TableFixture.h"
#include "zvk/ZVKComponent.h"

namespace parts_test {

/// The sizes the fixture gives the parts' pictures (points).
inline constexpr float kFigureSize = 100.f;  // boy, girl, roles, moods
inline constexpr float kReadySize = 60.f;
inline constexpr float kBubbleWidth = 300.f;
inline constexpr float kBubbleHeight = 100.f;
inline constexpr float kPanelWidth = 700.f;  // table_bk.png
inline constexpr float kPanelHeight = 500.f;
inline constexpr float kInnerWidth = 664.f;  // msg_bg2.png
inline constexpr float kInnerHeight = 464.f;
inline constexpr float kTabWidth = 600.f;  // msg_table_s.png: the list is 600 x 380
inline constexpr float kTabHeight = 440.f;
inline constexpr float kCloudSize = 140.f;
inline constexpr float kButtonSize = 80.f;

/// The user ids of the two opponents the fixture seats (the left one's does not fit 32 bits).
inline constexpr int64_t kLeftUserId = 0x100000007LL;
inline constexpr int64_t kRightUserId = 8;

class PartsTest : public table_test::TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    installDefaultTableParts();
    cacheFrames();
    loadLayout("layout/game_top.zvk");
    setClock(std::time_t{1'700'000'001});
  }

  void TearDown() override {
    TableClock::setSource(nullptr);
    TableTest::TearDown();
  }

  static void cacheFrames() {
    using table_workloads::cacheFrame;
    for (const char* name : {"boy.png", "girl.png"}) cacheFrame(name, kFigureSize, kFigureSize);
    cacheFrame("hand.png", kReadySize, kReadySize);
    cacheFrame("msg_tipbg.png", kBubbleWidth, kBubbleHeight);
    cacheFrame("msg_tipbg_right.png", kBubbleWidth, kBubbleHeight);
    cacheFrame("tab_bk.png", 760.f, 460.f);
    cacheFrame("table_bk.png", kPanelWidth, kPanelHeight);
    cacheFrame("msg_bg2.png", kInnerWidth, kInnerHeight);
    cacheFrame("msg_table_s.png", kTabWidth, kTabHeight);
    cacheFrame("msgtable.png", 260.f, 56.f);
    cacheFrame("changyongyu.png", 120.f, 40.f);
    cacheFrame("biaoqing.png", 80.f, 40.f);
    cacheFrame("line.png", 300.f, 2.f);
    cacheFrame("game_top_bg.png", 1024.f, 72.f);
    cacheFrame("gamejingdian.png", 300.f, 60.f);
    cacheFrame("gamelaizi.png", 300.f, 60.f);
    for (const char* button : {"chat", "robot", "option", "quit"}) {
      cacheFrame(std::string("btn_game_") + button + ".png", kButtonSize, kButtonSize);
      cacheFrame(std::string("btn_game_") + button + "_hover.png", kButtonSize, kButtonSize);
    }
    for (int k = 1; k <= 7; ++k) {
      char name[32];
      std::snprintf(name, sizeof name, "cloud_%02d.png", k);
      cacheFrame(name, kCloudSize, kCloudSize);
    }
    for (const char* set : {"dizhu_normal", "dizhu_smile", "dizhu_cry", "nongming_normal",
                            "nongming_smile", "nongming_cry", "fdizhu_normal", "fdizhu_smile",
                            "fdizhu_cry", "fnongming_normal", "fnongming_smile", "fnongming_cry"}) {
      for (int k = 1; k <= 5; ++k) {
        char name[48];
        std::snprintf(name, sizeof name, "%s%02d.png", set, k);
        cacheFrame(name, kFigureSize, kFigureSize);
      }
    }
  }

  void loadLayout(const std::string& path) {
    std::ifstream file(std::string(DDZ_ASSETS_DIR) + "/" + path);
    ASSERT_TRUE(file.good()) << path;
    std::stringstream text;
    text << file.rdbuf();
    writeResource(path, text.str());
  }

  static void setClock(std::time_t seconds) {
    static std::time_t now = 0;
    now = seconds;
    TableClock::setSource([] { return now; });
  }

  /// Emoticon files exp1.gif .. exp<count>.gif: 40 x 40 with two frames of 0.1 s.
  void writeEmoticons(int count) {
    const std::string bytes =
        platform::testing::writeGif(40, 40,
                                    {platform::testing::solidFrame(40, 40, 1, 10),
                                     platform::testing::solidFrame(40, 40, 2, 10)});
    ASSERT_FALSE(bytes.empty());
    for (int n = 1; n <= count; ++n) writeResource("exp" + std::to_string(n) + ".gif", bytes);
  }

  /// A player joining `seat` (nickname, sex, coins, user id).
  static protocol::RPlayerJoin joining(int seat, const std::string& nickname, int sex,
                                       int64_t coins, int64_t userid) {
    protocol::RPlayerJoin player;
    player.set_positionid(seat);
    player.set_userid(userid);
    player.set_nickname(nickname);
    player.set_score(coins);
    player.set_sex(sex);
    player.set_wincount(3);
    player.set_runcount(1);
    player.set_totalcount(8);
    return player;
  }

  /// A layer seated at seat 1 with the left opponent at seat 0 ("左家", a woman) and the right
  /// one at seat 2 ("右家", a man).
  NormalGameLayer* seatedLayer() {
    NormalGameLayer* layer = addLayer();
    protocol::REnterResult result;
    result.set_positionid(1);
    result.set_tableid(9);
    result.set_dubo(1);
    result.mutable_otherplayer();
    layer->onRoomEnter(result);
    layer->onPlayerEnter(joining(0, "左家", 1, 5000, kLeftUserId));
    layer->onPlayerEnter(joining(2, "右家", 0, 7000, kRightUserId));
    return layer;
  }

  static protocol::RGameMessage chat(int64_t userid, int index, int gender) {
    protocol::RGameMessage message;
    message.set_userid(userid);
    message.set_content("");
    message.set_contentidx(index);
    message.set_gender(gender);
    message.set_sender("someone");
    return message;
  }

  /// What a popup factory registered by registerCountingPopup was asked.
  struct SPopupCalls {
    int made = 0;
    SPopupRequest last;
  };
  /// Registers popup `id` as a plain layer, counting into `calls` (which must outlive it).
  static void registerCountingPopup(int id, SPopupCalls& calls) {
    ScreenRegistry::getInstance()->registerPopup(
        id, [&calls](const SPopupRequest& request) -> engine::Layer* {
          ++calls.made;
          calls.last = request;
          return engine::Layer::create();
        });
  }

  /// The table messages sent of `kind`.
  [[nodiscard]] std::vector<protocol::RMessageWrapper> sentOfKind(
      protocol::RMessageWrapper::RMessageType kind) const {
    std::vector<protocol::RMessageWrapper> found;
    for (const auto& e : sentRoom()) {
      if (e.messagetype() == kind) found.push_back(e);
    }
    return found;
  }
};

}  // namespace parts_test
