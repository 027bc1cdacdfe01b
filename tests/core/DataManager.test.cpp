// DataManager: construction defaults, fills from server messages, room lookups, lists, account
// kinds, the avatar and its bounds, and the stored settings (credentials never in the plain store
// or the log).
#include "core/DataManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/device/Device.h"
#include "engine/storage/UserDefault.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "tests/core/support/ClientStateFixture.h"

namespace {

using Lines = std::vector<std::string>;

// Tests reach the store through data(), which builds it on first use and again after a purge. The
// helpers make real picture files and read raw files back, so that decoding and what lies on disk
// are checked and not only the values in memory.
class DataManagerTest : public testing_support::ClientStateFixture {
 protected:
  // PNG bytes of a width x height opaque picture, made with the engine's own writer.
  std::string pngBytes(int width, int height) {
    // Four bytes per pixel, all 0xFF, give opaque white. The cast comes first so that the whole
    // product is computed as size_t.
    std::vector<uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0xFF);
    auto* image = new engine::Image();
    EXPECT_TRUE(image->initWithRawData(rgba.data(), rgba.size(), width, height));
    // Every call overwrites the same file, which is harmless because the bytes are read back and
    // returned by value before the next call.
    const std::string path = writablePath() + "picture.png";
    EXPECT_TRUE(image->saveToFile(path, false));
    image->release();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The default avatar as a resource, so the texture cache can load it.
  void provideDefaultAvatar() { writeResource("avatar.png", pngBytes(3, 3)); }

  // Returns the file byte for byte; a file that cannot be opened gives an empty string.
  static std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  bool logMentions(const std::string& text) const { return logContains(text); }
};

// --- Life ---

TEST_F(DataManagerTest, ConstructionLogsOnceAndPurgeBuildsAFreshStore) {
  // The score marks this particular store, so that finding 0 after the purge shows a new one was
  // built and not the old one reused.
  data()->getPlayerinfo()->score = 42;
  data();
  EXPECT_EQ(logCount("Data Manager Init"), 1u);
  DataManager::purgeDataManager();
  EXPECT_EQ(logCount("Data Manager Destroy"), 1u);
  EXPECT_EQ(data()->getPlayerinfo()->score, 0);
  EXPECT_EQ(logCount("Data Manager Init"), 2u);
}

TEST_F(DataManagerTest, CoinPacksAreExactlyTheNineListed) {
  struct Pack {
    int key, goodid;
    const char* name;
    const char* price;
    int money;
    long long score;
  };
  // Packs 5..7 grant 290000, 390000 and 590000 coins, more than their names say.
  const Pack packs[] = {
      {1, 101, "1万金", "¥1.5", 150, 10000},     {2, 102, "5万金", "¥6", 600, 50000},
      {3, 103, "8.8万金", "¥10", 1000, 88000},   {4, 104, "15万金", "¥16", 1600, 150000},
      {5, 105, "20万金", "¥23", 2300, 290000},   {6, 106, "30万金", "¥32", 3200, 390000},
      {7, 107, "50万金", "¥56", 5600, 590000},   {8, 108, "88万金", "¥88", 8800, 880000},
      {9, 109, "100万金", "¥98", 9800, 1000000},
  };
  // The size is checked first, so a tenth pack would fail here even though the loop looks only at
  // the listed keys.
  ASSERT_EQ(data()->getGoodinfos()->size(), 9u);
  for (const Pack& p : packs) {
    SCOPED_TRACE(p.key);
    const SGoodinfo* good = data()->getGoodinfoById(p.key);
    ASSERT_NE(good, nullptr);
    // The lookup must return the address of the entry in the map and not of a copy.
    EXPECT_EQ(good, &data()->getGoodinfos()->at(p.key));
    EXPECT_EQ(good->goodid, p.goodid);
    EXPECT_EQ(good->goodname, p.name);
    EXPECT_EQ(good->price, p.price);
    // The money value is the price in hundredths: ¥1.5 is 150 and ¥98 is 9800. Text and number are
    // stored separately, so a price change has to touch both.
    EXPECT_EQ(good->money, p.money);
    EXPECT_EQ(good->score, p.score);
  }
  // 0 and 10 lie just outside the keys 1 to 9. 101 is the goodid of the first pack, which shows
  // that the lookup goes by key and not by goodid; an unknown key gives null.
  for (int key : {0, 10, -1, 101}) EXPECT_EQ(data()->getGoodinfoById(key), nullptr) << key;
}

TEST_F(DataManagerTest, TwelvePhrasesInTheirIndexOrder) {
  const std::vector<std::string>& phrases = data()->getPhrases();
  // The size together with entries 0, 7, 8 and 11 pins both ends and a pair in the middle, so a
  // phrase inserted or dropped among them shifts something that is checked.
  ASSERT_EQ(phrases.size(), 12u);
  EXPECT_EQ(phrases[0], "不要吵了不要吵了，专心玩游戏吧");
  EXPECT_EQ(phrases[7], "你们MM还是GG");
  EXPECT_EQ(phrases[8], "交个朋友吧，能告诉我你的联系方法吗");
  EXPECT_EQ(phrases[11], "怎么又断网，网络怎么这么差");
}

TEST_F(DataManagerTest, EverythingElseStartsEmpty) {
  // Nothing has been received yet, so each getter must give a usable empty value. The exception is
  // the avatar, which is null until a picture or the default has been loaded.
  DataManager* d = data();
  EXPECT_EQ(d->getPlayerinfo()->userid, 0);
  EXPECT_TRUE(d->getPlayerinfo()->nickname.empty());
  EXPECT_FALSE(d->getProductinfo()->showcharge);
  EXPECT_EQ(d->getAvatarTexture(), nullptr);
  EXPECT_EQ(d->getRoomCount(), 0u);
  EXPECT_TRUE(d->getAllMessages().empty());
  EXPECT_TRUE(d->getNotices(0).empty());
  EXPECT_TRUE(d->getTradeRooms().empty());
  EXPECT_EQ(d->getMaxMessageId(), 0);
  EXPECT_EQ(d->getNewMessages(), 0);
  EXPECT_EQ(d->getTradeRoomId(), 0);
  EXPECT_TRUE(d->getSmsMessage().empty());
}

// --- Fills from server messages ---

TEST_F(DataManagerTest, PlayerinfoCopiesItsFieldsAndLeavesTheOthers) {
  // The message below has no picture, which makes onPlayerinfo load the default; the file must
  // exist by then or the texture would be null.
  provideDefaultAvatar();
  SPlayerinfo* p = data()->getPlayerinfo();
  // These three fields are not part of the message. They are set beforehand so that the checks at
  // the end can tell "left alone" from "reset to empty".
  p->username = "来宾123";
  p->rank = 4;
  p->adProvider = 2;
  protocol::MLoginResult_MUserInfo info;
  info.set_userid(5000000000LL);  // needs more than 32 bits
  info.set_nickname("阿福");
  info.set_score(7000000000LL);
  info.set_sex(1);
  info.set_wincount(10);
  info.set_runcount(2);
  info.set_totalcount(30);
  info.set_days(3);
  info.set_gain(1);
  info.set_day1(100);
  info.set_day2(200);
  info.set_day3(300);
  info.set_day4(400);
  info.set_day5(500);
  info.set_day6(600);
  info.set_day7(700);
  data()->onPlayerinfo(info);
  EXPECT_EQ(p->userid, 5000000000LL);
  EXPECT_EQ(p->nickname, "阿福");
  EXPECT_EQ(p->score, 7000000000LL);
  EXPECT_EQ(p->sex, 1);
  EXPECT_EQ(p->wincount, 10);
  EXPECT_EQ(p->runcount, 2);
  EXPECT_EQ(p->totalcount, 30);
  EXPECT_EQ(p->days, 3);
  EXPECT_EQ(p->gain, 1);
  // All seven days are compared in one go, with a distinct value for each, so two swapped days
  // cannot go unnoticed.
  EXPECT_EQ((std::vector<int>{p->day1, p->day2, p->day3, p->day4, p->day5, p->day6, p->day7}),
            (std::vector<int>{100, 200, 300, 400, 500, 600, 700}));
  EXPECT_EQ(p->username, "来宾123");
  EXPECT_EQ(p->rank, 4);
  EXPECT_EQ(p->adProvider, 2);
  // No picture in the message: the cached default.
  EXPECT_EQ(data()->getAvatarTexture(),
            engine::TextureCache::getInstance()->addImage("avatar.png"));
}

TEST_F(DataManagerTest, PlayerinfoWithAPictureMakesItsTexture) {
  protocol::MLoginResult_MUserInfo info;
  info.set_userid(1);
  info.set_nickname("n");
  info.set_score(0);
  info.set_sex(0);
  info.set_wincount(0);
  info.set_runcount(0);
  info.set_totalcount(0);
  // Unequal sides, 5 by 4, so that swapping width and height would be seen.
  info.set_avatar(pngBytes(5, 4));
  data()->onPlayerinfo(info);
  ASSERT_NE(data()->getAvatarTexture(), nullptr);
  EXPECT_EQ(data()->getAvatarTexture()->getPixelsWide(), 5);
  EXPECT_EQ(data()->getAvatarTexture()->getPixelsHigh(), 4);
}

TEST_F(DataManagerTest, ProductinfoCopiesAndLogs) {
  protocol::MProductResult result;
  result.set_showwithdraw(true);
  result.set_withdrawtitle("adA adB");
  // The zero byte in the middle proves that the text is copied by its length: a copy through a C
  // string would stop after "c".
  result.set_withdrawcontent(std::string("c\0d", 3));
  result.set_showcharge(false);
  result.set_chargecontent("charge");
  data()->onProductinfo(result);
  const SProductinfo* product = data()->getProductinfo();
  EXPECT_TRUE(product->showwithdraw);
  EXPECT_EQ(product->withdrawtitle, "adA adB");
  EXPECT_EQ(product->withdrawcontent, std::string("c\0d", 3));
  EXPECT_FALSE(product->showcharge);
  EXPECT_EQ(product->chargecontent, "charge");
  // The flags are logged as 0 and 1, and the text at the end of the line is the withdraw title;
  // the content with its zero byte stays out of the log.
  EXPECT_EQ(logCount("onProductinfo showcharge0 showwithdraw1 withdrawcontent adA adB"), 1u);
}

TEST_F(DataManagerTest, RoominfoCopiesEveryFieldAndMapsTheKinds) {
  protocol::MRoomListResult list;
  // The ids arrive as 3, 1, 2, so a lookup by position would give the wrong room. The helper
  // derives several fields from the id, which is why room 3 is expected to have the name room3, a
  // minimum of 30 and a maximum of 300.
  addRoom(list, 3, 9001, protocol::AREA_TWO, "a.example");
  addRoom(list, 1, 9002, protocol::AREA_NORMAL);
  addRoom(list, 2, 9003, protocol::AREA_LAIZI);
  data()->onRoominfo(list);
  EXPECT_EQ(logCount("onRoominfo"), 1u);
  ASSERT_EQ(data()->getRoomCount(), 3u);
  const SRoominfo* r = data()->getRoominfoById(3);
  EXPECT_EQ(r->roomid, 3);
  EXPECT_EQ(r->roomname, "room3");
  EXPECT_EQ(r->minscore, 30);
  EXPECT_EQ(r->maxscore, 300);
  EXPECT_EQ(r->ticket, 3);
  EXPECT_EQ(r->bet, 5);
  EXPECT_EQ(r->fenshu, "fs");
  EXPECT_EQ(r->fengding, "fd");
  EXPECT_EQ(r->maxperscore, 7);
  EXPECT_EQ(r->nowusers, 11);
  EXPECT_EQ(r->roomip, "a.example");
  EXPECT_EQ(r->roomport, 9001);
  // AREA_NORMAL 1 -> 0, AREA_LAIZI 2 -> 1, AREA_TWO 3 -> 2.
  EXPECT_EQ(r->type, kRoomTwo);
  EXPECT_EQ(data()->getRoominfoById(1)->type, kRoomNormal);
  EXPECT_EQ(data()->getRoominfoById(2)->type, kRoomLaizi);
  // A request would show up as a frame on the recording bridge.
  EXPECT_TRUE(m_bridge->getMasterFrames().empty());  // rooms known: no request
}

TEST_F(DataManagerTest, ARepeatedRoomIdKeepsItsFirstEntry) {
  protocol::MRoomListResult list;
  addRoom(list, 4, 1000);
  // Same id, different port: the port tells which entry survived. The second one is dropped and
  // does not overwrite the first.
  addRoom(list, 4, 2000);
  data()->onRoominfo(list);
  EXPECT_EQ(data()->getRoomCount(), 1u);
  EXPECT_EQ(data()->getRoominfoById(4)->roomport, 1000);
}

TEST_F(DataManagerTest, TwoRoomListsLeaveExactlyTheSecond) {
  protocol::MRoomListResult first;
  addRoom(first, 1, 1);
  addRoom(first, 2, 2);
  protocol::MRoomListResult second;
  addRoom(second, 7, 7);
  data()->onRoominfo(first);
  // A room list replaces the previous one as a whole and is not merged into it; merging would
  // leave three rooms.
  data()->onRoominfo(second);
  EXPECT_EQ(data()->getRoomCount(), 1u);
  EXPECT_EQ(data()->getRoominfoById(1)->roomid, 7);  // 1 is gone: the lowest (only) room answers
}

TEST_F(DataManagerTest, RoomUpdateChangesKnownRoomsOnly) {
  protocol::MRoomListResult list;
  addRoom(list, 1, 100);
  data()->onRoominfo(list);
  protocol::MRoomUpdateResult update;
  auto* known = update.add_roomupdatelist();
  known->set_roomid(1);
  known->set_nowusers(99);
  known->set_roomip("b.example");
  known->set_roomport(200);
  // Room 2 was not in the list. An update carries only users, address and port, so adding it would
  // create a room without name or limits; it is skipped and the count stays at 1.
  auto* unknown = update.add_roomupdatelist();
  unknown->set_roomid(2);
  unknown->set_nowusers(1);
  unknown->set_roomip("c.example");
  unknown->set_roomport(300);
  data()->onRoomUpdate(update);
  EXPECT_EQ(logCount("onRoomUpdate"), 1u);
  EXPECT_EQ(data()->getRoomCount(), 1u);
  const SRoominfo* r = data()->getRoominfoById(1);
  EXPECT_EQ(r->nowusers, 99);
  EXPECT_EQ(r->roomip, "b.example");
  EXPECT_EQ(r->roomport, 200);
  EXPECT_EQ(r->roomname, "room1");  // the rest stays
}

TEST_F(DataManagerTest, ChargeSetsTheCoins) {
  protocol::MChargeResult result;
  result.set_orderno("o");
  // 123456789012 does not fit into 32 bits, so a narrowing on the way would change it. The score
  // in the message is the new total and replaces the old one; it is not added to it.
  result.set_score(123456789012LL);
  result.set_success(true);
  data()->onCharge(result);
  EXPECT_EQ(data()->getPlayerinfo()->score, 123456789012LL);
}

// --- Room lookups ---

TEST_F(DataManagerTest, LookupWithNoRoomsAsksForTheListAndAnswersTheEmptyRecord) {
  data()->getPlayerinfo()->userid = 4294967301LL;  // 2^32 + 5: the request carries all 64 bits
  const SRoominfo* r = data()->getRoominfoById(3);
  // Callers get a record and not null even when no room is known, so they can read it at once; id
  // 0, port 0 and an empty address mark it as the placeholder.
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->roomid, 0);
  EXPECT_EQ(r->roomport, 0);
  EXPECT_TRUE(r->roomip.empty());
  EXPECT_EQ(r->type, kRoomNormal);
  const auto sent = sentMasterEnvelopes();
  // One lookup sends exactly one request, and it carries the user id from the player record, which
  // must therefore be filled in first.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].messagetype(), protocol::MMessageWrapper_MMessageType_MRoomList);
  EXPECT_EQ(sent[0].roomlist().userid(), 4294967301LL);
}

TEST_F(DataManagerTest, TheEmptyRecordIsResetEachTimeItIsHandedOut) {
  // The placeholder is one shared object. The cast plays a caller that writes through the const
  // pointer; without the reset the port 77 would turn up in the next caller's answer.
  auto* written = const_cast<SRoominfo*>(data()->getRoominfoById(1));
  written->roomport = 77;  // a careless caller
  EXPECT_EQ(data()->getRoominfoById(1)->roomport, 0);
}

TEST_F(DataManagerTest, LookupByIdFallsBackToTheLowestRoom) {
  protocol::MRoomListResult list;
  // Added as 5, 2, 9: the fallback is the lowest id, 2, and neither the first to arrive nor the
  // last. Since rooms are known, a miss such as 4 or -1 does not send a request.
  addRoom(list, 5, 50);
  addRoom(list, 2, 20);
  addRoom(list, 9, 90);
  data()->onRoominfo(list);
  EXPECT_EQ(data()->getRoominfoById(9)->roomid, 9);
  EXPECT_EQ(data()->getRoominfoById(4)->roomid, 2);
  EXPECT_EQ(data()->getRoominfoById(-1)->roomid, 2);
  EXPECT_TRUE(m_bridge->getMasterFrames().empty());
}

TEST_F(DataManagerTest, LookupByKindDrawsOnlyOpenRoomsOfThatKind) {
  protocol::MRoomListResult list;
  // A port of 0 is what marks a room as closed.
  addRoom(list, 101, 0);  // closed: never drawn
  addRoom(list, 102, 10);
  addRoom(list, 103, 11);
  addRoom(list, 201, 12);  // another kind
  data()->onRoominfo(list);
  // A fixed seed makes the draws repeatable. With two open rooms and 200 draws, the chance that an
  // even draw would miss one of them is negligible.
  srand48(7);
  std::set<int> drawn;
  for (int i = 0; i < 200; ++i) drawn.insert(data()->getRoominfoByType(1)->roomid);
  EXPECT_EQ(drawn, (std::set<int>{102, 103}));
  // The log names every candidate on each lookup and not just the drawn room, so 102 appears 200
  // times although it is drawn only part of the time.
  EXPECT_EQ(logCount("valid room id 102"), 200u);
  EXPECT_EQ(logCount("valid room id 101"), 0u);
  EXPECT_EQ(logCount("room size 2"), 200u);
  EXPECT_TRUE(m_bridge->getMasterFrames().empty());
}

TEST_F(DataManagerTest, LookupByKindCountsTheRoomWhoseIdIsTheKind) {
  protocol::MRoomListResult list;
  addRoom(list, 2, 10);    // id equal to the kind
  addRoom(list, 199, 10);  // kind 1's range ends at 199
  addRoom(list, 300, 10);  // kind 3
  data()->onRoominfo(list);
  // Each of the two lookups has exactly one candidate, so the random draw cannot affect the
  // result. Room 2 counts for kind 2 by being equal to it, room 199 for kind 1 by its range.
  EXPECT_EQ(data()->getRoominfoByType(2)->roomid, 2);
  EXPECT_EQ(data()->getRoominfoByType(1)->roomid, 199);
}

TEST_F(DataManagerTest, LookupByKindWithNoOpenRoomAsksAndAnswersTheLowest) {
  protocol::MRoomListResult list;
  addRoom(list, 101, 0);
  addRoom(list, 250, 5);
  data()->onRoominfo(list);
  // Room 101 is of kind 1 but closed, and 250 is open but of another kind, so no candidate is
  // left. The lookup asks for a new list and meanwhile answers the lowest id, 101, even though it
  // is closed.
  EXPECT_EQ(data()->getRoominfoByType(1)->roomid, 101);
  EXPECT_EQ(logCount("room size 0"), 1u);
  ASSERT_EQ(sentMasterEnvelopes().size(), 1u);
  EXPECT_EQ(sentMasterEnvelopes()[0].messagetype(),
            protocol::MMessageWrapper_MMessageType_MRoomList);
}

TEST_F(DataManagerTest, LookupByKindAboveTenIsARoomIdWithoutARequest) {
  protocol::MRoomListResult list;
  addRoom(list, 101, 0);
  addRoom(list, 105, 0);  // a room id is answered even when closed
  data()->onRoominfo(list);
  // Above ten the argument is taken as a room id. 105 is found directly; 106 is unknown and falls
  // back to the lowest id, 101.
  EXPECT_EQ(data()->getRoominfoByType(105)->roomid, 105);
  EXPECT_EQ(data()->getRoominfoByType(106)->roomid, 101);
  EXPECT_TRUE(m_bridge->getMasterFrames().empty());
  // The line with the number of candidates is missing because the drawing step is skipped
  // altogether for such values.
  EXPECT_EQ(logCount("room size"), 0u);
}

TEST_F(DataManagerTest, LookupByKindAboveTenWithNoRoomsDoesNotAsk) {
  // This differs from getRoominfoById, which sends a request when there are no rooms; here the
  // empty record is answered silently. Routing this case through the other lookup would change
  // that.
  EXPECT_EQ(data()->getRoominfoByType(105)->roomid, 0);
  EXPECT_TRUE(m_bridge->getMasterFrames().empty());
}

// --- Lists ---

TEST_F(DataManagerTest, MessagesKeepTheirFullIdsAndTheHighestIsTracked) {
  const int64_t bigId = 4294967296LL + 5;  // 2^32 + 5: its low 32 bits (5) would collide with id 5
  // The second argument is the status and the fifth the type. The sender's id and score go past 32
  // bits, the score on the negative side, to catch narrowing and lost signs.
  data()->addMessage(5, 0, "t5", "c5", 1, 9000000000LL, "s", -8000000000LL, "a", "2026-01-01");
  data()->addMessage(bigId, 1, "tb", "cb", 2, 1, "s", 2, "", "");
  data()->addMessage(7, 2, "t7", "c7", 1, 1, "s", 2, "", "");  // status 2: stored, not listed
  EXPECT_EQ(data()->getMaxMessageId(), bigId);
  const std::vector<SMessage> all = data()->getAllMessages();
  // All three messages are kept in the order of arrival, whatever their status.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].senderId, 9000000000LL);
  EXPECT_EQ(all[0].senderScore, -8000000000LL);
  EXPECT_EQ(all[0].title, "t5");
  EXPECT_EQ(all[0].content, "c5");
  EXPECT_EQ(all[0].args, "a");
  EXPECT_EQ(all[0].sendtime, "2026-01-01");
  EXPECT_EQ(all[1].id, bigId);
  std::vector<int64_t> listed;
  // Statuses 0 and 1 are listed, 2 is not, so message 7 is missing here while getAllMessages still
  // has it.
  for (const SMessage& m : data()->getMessages()) listed.push_back(m.id);
  EXPECT_EQ(listed, (std::vector<int64_t>{5, bigId}));
  const std::vector<SMessage> typed = data()->getTypeMessages(1);
  // Messages 5 and 7 both have type 1, but only 5 is returned: the filter by type leaves out
  // status 2 as well.
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_EQ(typed[0].id, 5);
  data()->clearMessages();
  EXPECT_TRUE(data()->getAllMessages().empty());
  EXPECT_EQ(data()->getMaxMessageId(), bigId);  // the highest id seen survives the emptying
}

TEST_F(DataManagerTest, ASmallerIdDoesNotLowerTheHighest) {
  data()->addMessage(10, 0, "", "", 0, 0, "", 0, "", "");
  // The highest id starts at 0 and only rises: 10 lifts it, then 3 and -4 leave it alone.
  data()->addMessage(3, 0, "", "", 0, 0, "", 0, "", "");
  data()->addMessage(-4, 0, "", "", 0, 0, "", 0, "", "");
  EXPECT_EQ(data()->getMaxMessageId(), 10);
}

TEST_F(DataManagerTest, NoticesByTypeInOrder) {
  data()->addNotice("a", "sa", 0);
  data()->addNotice("b", "sb", 1);
  // Types are interleaved as 0, 1, 0, so the filter has to skip "b" and still keep "a" before "c".
  data()->addNotice("c", "sc", 0);
  const std::vector<SNotice> announcements = data()->getNotices(0);
  ASSERT_EQ(announcements.size(), 2u);
  EXPECT_EQ(announcements[0].content, "a");
  EXPECT_EQ(announcements[0].source, "sa");
  EXPECT_EQ(announcements[1].content, "c");
  EXPECT_EQ(data()->getNotices(1).size(), 1u);
  EXPECT_TRUE(data()->getNotices(2).empty());
  data()->clearNotices();
  EXPECT_TRUE(data()->getNotices(0).empty());
}

TEST_F(DataManagerTest, TradeRoomsKeepTheFullIdAndNoPassword) {
  data()->addTradeRoom(6000000000LL, "r", 500);
  // The current room id is independent of the list: 6000000001 matches no stored room and is kept
  // anyway. Both ids need more than 32 bits.
  data()->setTradeRoomId(6000000001LL);
  const std::vector<STradeRoom> rooms = data()->getTradeRooms();
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_EQ(rooms[0].id, 6000000000LL);
  EXPECT_EQ(rooms[0].name, "r");
  EXPECT_EQ(rooms[0].amount, 500);
  EXPECT_EQ(data()->getTradeRoomId(), 6000000001LL);
  data()->clearTradeRooms();
  EXPECT_TRUE(data()->getTradeRooms().empty());
}

// --- Names and account kinds ---

TEST_F(DataManagerTest, DisplayName) {
  const struct {
    const char* nickname;
    const char* shown;
  } cases[] = {
      {"张三_baidu", "张三"},
      {"a_baidu_baidu", "a"},              // cut at the first occurrence
      {"_baidu", "_baidu"},                // at the first character: whole
      {"_baiduX_baidu", "_baiduX_baidu"},  // the first occurrence decides
      {"plain", "plain"},
      {"", ""},
  };
  for (const auto& c : cases) {
    // The display name is worked out from the nickname at each call, so changing the field is
    // enough and there is no cached name to refresh.
    data()->getPlayerinfo()->nickname = c.nickname;
    EXPECT_EQ(data()->getDisplayName(), c.shown) << c.nickname;
  }
}

TEST_F(DataManagerTest, AccountKindsByPrefix) {
  const struct {
    const char* username;
    bool guest, weixin, mobile;
  } cases[] = {
      {"来宾0001", true, false, false}, {"访客9", true, false, false},
      {"微信abc", false, true, false},  {"手机138", false, false, true},
      {"alice", false, false, false},   {"", false, false, false},
      {"x来宾", false, false, false},   {"来", false, false, false},
  };
  for (const auto& c : cases) {
    // The kind follows from the start of the name alone. "x来宾" has the prefix in the wrong place,
    // and "来" is shorter than the prefix, which must give false and not read past the end.
    data()->getPlayerinfo()->username = c.username;
    EXPECT_EQ(data()->isGuestUser(), c.guest) << c.username;
    EXPECT_EQ(data()->isWeixinUser(), c.weixin) << c.username;
    EXPECT_EQ(data()->isMobileUser(), c.mobile) << c.username;
  }
}

TEST_F(DataManagerTest, StartWithLogsOnlyWhenBothTextsAreThere) {
  (void)DataManager::getStoredPassword();  // the stores' first-use lines are not the test's
  clearLog();
  // An empty text or an empty prefix is answered with false before anything is logged. Treating an
  // empty prefix as a match would make every name belong to every kind.
  EXPECT_FALSE(DataManager::startWith("", "a"));
  EXPECT_FALSE(DataManager::startWith("a", ""));
  EXPECT_TRUE(logLines().empty());
  EXPECT_TRUE(DataManager::startWith("abc", "ab"));
  // A prefix longer than the text cannot match, but both texts are present, so the comparison is
  // still logged.
  EXPECT_FALSE(DataManager::startWith("ab", "abc"));
  EXPECT_EQ(logLines(), (Lines{"startWith abc ab", "startWith ab abc"}));
}

// The account kinds are tested on the player's account name, which may be a credential itself.
TEST_F(DataManagerTest, StartWithNeverLogsAnAccountNameThatIsACredential) {
  // The masking compares against the stored credential, so the account has to be stored before the
  // names are tested.
  ASSERT_TRUE(DataManager::setStoredAccount("来宾abc", "来宾abc"));  // a guest: name = credential
  data();
  clearLog();
  data()->getPlayerinfo()->username = "来宾abc";
  // Only one line is logged for this call: the guest test stops at 来宾 once it matches and does not
  // go on to 访客.
  EXPECT_TRUE(data()->isGuestUser());
  // This name was not stored, so its masking comes from its own form: the leading 微信认证 stays
  // readable in the log and only the token after it is hidden.
  data()->getPlayerinfo()->username = "微信认证tok3n";
  EXPECT_TRUE(data()->isWeixinUser());
  data()->getPlayerinfo()->username = "手机138";  // a phone number is no credential
  EXPECT_TRUE(data()->isMobileUser());
  // "来宾abc" is 9 bytes of UTF-8; the WeChat credential "tok3n" 5.
  EXPECT_EQ(logLines(),
            (Lines{"startWith <hidden 9 bytes> 来宾", "startWith 微信认证<hidden 5 bytes> 微信",
                   "startWith 手机138 手机"}));
}

TEST_F(DataManagerTest, TableInnerIsThirtyOneOf1024OfTheVisibleWidth) {
  EXPECT_FLOAT_EQ(DataManager::getTableInner(), 31.f);  // 1024 x 31 / 1024
}

// --- Avatar ---

TEST_F(DataManagerTest, AvatarFallsBackToTheDefaultForEmptyOrUndecodableBytes) {
  provideDefaultAvatar();
  engine::Texture2D* fallback = engine::TextureCache::getInstance()->addImage("avatar.png");
  // The third input is a correct 8-byte PNG signature followed by two stray bytes. It looks like a
  // picture at first sight and fails only when decoded.
  for (const std::string& bytes :
       {std::string(), std::string("not a picture"), std::string("\x89PNG\r\n\x1a\nxx", 10)}) {
    // Loads a good picture before each bad one, so the default has to replace it actively;
    // otherwise a leftover default from the previous round would pass.
    data()->generateAvatar(pngBytes(2, 2));
    data()->generateAvatar(bytes);
    EXPECT_EQ(data()->getAvatarTexture(), fallback) << bytes.size();
  }
}

TEST_F(DataManagerTest, AvatarOverTheByteLimitIsRefusedBeforeDecoding) {
  provideDefaultAvatar();
  std::string big = pngBytes(2, 2);
  // The limit is 2 x 1024 x 1024 = 2097152 bytes and the padding goes one beyond it. The data
  // still starts with a complete 2 x 2 picture, so the width of 3 below shows that the size alone
  // caused the refusal.
  big.resize(DataManager::kMaxAvatarBytes + 1, '\0');  // a real header, padded past the limit
  data()->generateAvatar(big);
  EXPECT_EQ(data()->getAvatarTexture()->getPixelsWide(), 3);  // the default picture
  EXPECT_EQ(logCount("avatar refused: 2097153 bytes is over the limit of 2097152"), 1u);
  // A good picture still works afterwards.
  data()->generateAvatar(pngBytes(2, 2));
  EXPECT_EQ(data()->getAvatarTexture()->getPixelsWide(), 2);
}

TEST_F(DataManagerTest, AvatarOverThePixelLimitIsRefusedAndTheEngineLimitRestored) {
  provideDefaultAvatar();
  // The pixel limit is engine-wide. The avatar lowers it for its own decoding, so it must be put
  // back even when the decoding is refused, or later images elsewhere would be held to the
  // avatar's limit.
  const std::size_t engineLimit = engine::Image::getMaxPixelCount();
  data()->generateAvatar(pngBytes(1025, 1024));  // 1049600 pixels, over 1024 x 1024
  EXPECT_EQ(data()->getAvatarTexture()->getPixelsWide(), 3);
  EXPECT_EQ(logCount("over the limit of 1048576 pixels"), 1u);
  EXPECT_EQ(engine::Image::getMaxPixelCount(), engineLimit);
  // 1024 x 1024 = 1048576 equals the limit and is accepted; the bound is inclusive.
  data()->generateAvatar(pngBytes(1024, 1024));  // exactly at the limit
  EXPECT_EQ(data()->getAvatarTexture()->getPixelsWide(), 1024);
}

TEST_F(DataManagerTest, AvatarHoldsOneReferenceAndDropsItOnReplaceAndPurge) {
  provideDefaultAvatar();
  engine::Texture2D* fallback = engine::TextureCache::getInstance()->addImage("avatar.png");
  // Read and not assumed, so the checks below compare against whatever the cache itself holds.
  const unsigned cached = fallback->getReferenceCount();  // the cache's own
  data()->generateAvatar();
  EXPECT_EQ(fallback->getReferenceCount(), cached + 1);
  // Setting the same texture again must neither add a reference nor release it in between, when it
  // could be freed before being kept again.
  data()->generateAvatar();  // the same texture again: still one reference
  EXPECT_EQ(fallback->getReferenceCount(), cached + 1);
  data()->generateAvatar(pngBytes(2, 2));
  EXPECT_EQ(fallback->getReferenceCount(), cached);
  engine::Texture2D* own = data()->getAvatarTexture();
  // Keeps the texture alive past the purge so its count can still be read: one reference from the
  // store and one from the test make 2, and the purge takes the store's away.
  own->retain();
  EXPECT_EQ(own->getReferenceCount(), 2u);
  DataManager::purgeDataManager();
  EXPECT_EQ(own->getReferenceCount(), 1u);
  own->release();
}

TEST_F(DataManagerTest, AvatarWithoutTheDefaultFileIsNull) {
  // No default file was provided in this test. The good picture is loaded first to show that a
  // failed replacement ends in null and does not leave the previous avatar in place.
  data()->generateAvatar(pngBytes(2, 2));
  data()->generateAvatar("junk");
  EXPECT_EQ(data()->getAvatarTexture(), nullptr);
}

// --- Settings ---

TEST_F(DataManagerTest, VolumesDefaultToHalfAndAreStored) {
  EXPECT_FLOAT_EQ(data()->getMusicVolumn(), 0.5f);
  EXPECT_FLOAT_EQ(data()->getEffectVolumn(), 0.5f);
  data()->setMusicVolumn(0.25f);
  data()->setEffectVolumn(0.75f);
  EXPECT_FLOAT_EQ(engine::UserDefault::getInstance()->getFloatForKey("musicvolumn"), 0.25f);
  EXPECT_FLOAT_EQ(engine::UserDefault::getInstance()->getFloatForKey("effectvolumn"), 0.75f);
  // Both the store and the settings cache are dropped, so the values that follow can only come
  // from the file.
  DataManager::purgeDataManager();
  engine::UserDefault::reset();  // read back from the file
  EXPECT_FLOAT_EQ(data()->getMusicVolumn(), 0.25f);
  EXPECT_FLOAT_EQ(data()->getEffectVolumn(), 0.75f);
}

TEST_F(DataManagerTest, StoredVolumesAreReadAsGivenAndOnlyANonNumberAsTheDefault) {
  // 7 lies far outside the usual 0 to 1 and is still returned unchanged; only the text "nan",
  // which has no usable value, gives way to 0.5 and a log line.
  engine::UserDefault::getInstance()->setFloatForKey("musicvolumn", 7.f);
  engine::UserDefault::getInstance()->setStringForKey("effectvolumn", "nan");
  EXPECT_FLOAT_EQ(data()->getMusicVolumn(), 7.f);
  EXPECT_FLOAT_EQ(data()->getEffectVolumn(), 0.5f);
  EXPECT_EQ(logCount("stored effectvolumn is not a number; using 0.5"), 1u);
  EXPECT_EQ(logCount("stored musicvolumn"), 0u);
}

// The store keeps what the settings screen set; the players bound it where it reaches them.
TEST_F(DataManagerTest, SetVolumesAreStoredAsGivenAndBoundedByThePlayers) {
  data()->setMusicVolumn(1.5f);
  data()->setEffectVolumn(-2.f);
  EXPECT_FLOAT_EQ(data()->getMusicVolumn(), 1.5f);
  EXPECT_FLOAT_EQ(data()->getEffectVolumn(), -2.f);
  EXPECT_FLOAT_EQ(engine::UserDefault::getInstance()->getFloatForKey("musicvolumn"), 1.5f);
  EXPECT_FLOAT_EQ(engine::UserDefault::getInstance()->getFloatForKey("effectvolumn"), -2.f);
  engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
  // The bounds are applied in the player: 1.5 becomes 1 and -2 becomes 0. Code that uses the
  // stored value elsewhere has to expect it unbounded.
  audio->setBackgroundMusicVolume(data()->getMusicVolumn());
  audio->setEffectsVolume(data()->getEffectVolumn());
  EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.f);
  EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.f);

  data()->setMusicVolumn(0.3f);
  // A NaN is turned away at the setter and the previous value stays. It would slip through
  // ordinary range checks, because every ordered comparison with it is false.
  data()->setMusicVolumn(std::nanf(""));
  EXPECT_FLOAT_EQ(data()->getMusicVolumn(), 0.3f);
  EXPECT_EQ(logCount("volume refused: not a number"), 1u);
}

TEST_F(DataManagerTest, ShakeIsOnForAFreshInstallAndVibratesOnlyWhenOn) {
  EXPECT_TRUE(data()->getShake());
  data()->doShake();
  EXPECT_EQ(deviceRecord().vibrations, (std::vector<float>{0.5f}));
  data()->setShake(false);
  EXPECT_FALSE(data()->getShake());
  // The default passed here is true, so getting false proves that the value was really stored.
  EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("shake", true));
  data()->doShake();
  // Still one vibration, the one from before shaking was switched off.
  EXPECT_EQ(deviceRecord().vibrations.size(), 1u);
}

TEST_F(DataManagerTest, AccountSettingsDefaultToEmpty) {
  EXPECT_EQ(DataManager::getStoredUsername(), "");
  EXPECT_EQ(DataManager::getStoredPassword(), "");
  EXPECT_EQ(DataManager::getStoredMobile(), "");
  EXPECT_EQ(DataManager::getInputPassword(), "");
}

TEST_F(DataManagerTest, CredentialsGoToTheProtectedStoreNeverThePlainOneOrTheLog) {
  ASSERT_TRUE(DataManager::setStoredAccount("alice", "s3cr3t-pass"));
  DataManager::setStoredLoginType(1);
  DataManager::setStoredMobile("13800000000");
  // The password typed into the form is a separate credential with its own key, and it is
  // protected in the same way as the account's.
  ASSERT_TRUE(DataManager::setInputPassword("typed-pass"));
  engine::UserDefault* plain = engine::UserDefault::getInstance();
  EXPECT_EQ(plain->getStringForKey("username"), "alice");
  EXPECT_EQ(plain->getIntegerForKey("logintype"), 1);
  EXPECT_EQ(plain->getStringForKey("mobile"), "13800000000");
  EXPECT_FALSE(plain->hasKey("password"));
  EXPECT_FALSE(plain->hasKey("input_password"));
  // Checks the file itself as well as the keys, so a credential saved under some other key would
  // also be found.
  const std::string plainFile = fileText(engine::UserDefault::getFilePath());
  EXPECT_EQ(plainFile.find("s3cr3t-pass"), std::string::npos);
  EXPECT_EQ(plainFile.find("typed-pass"), std::string::npos);
  EXPECT_EQ(platform::SecretStore::getInstance()->getStringForKey("password"), "s3cr3t-pass");
  // A fresh process reads them back.
  platform::SecretStore::reset();
  // Drops the memory of both stores, so the reads below have to come from disk.
  engine::UserDefault::reset();
  EXPECT_EQ(DataManager::getStoredPassword(), "s3cr3t-pass");
  EXPECT_EQ(DataManager::getInputPassword(), "typed-pass");
  EXPECT_EQ(DataManager::getStoredUsername(), "alice");
  // Runs after the reads, so the log covers storing and loading alike.
  for (const std::string& line : logLines()) {
    EXPECT_EQ(line.find("s3cr3t-pass"), std::string::npos) << line;
    EXPECT_EQ(line.find("typed-pass"), std::string::npos) << line;
  }
}

TEST_F(DataManagerTest, LogoutEmptiesAccountCredentialPhoneAndTheFormsInput) {
  ASSERT_TRUE(DataManager::setStoredAccount("alice", "pw"));
  DataManager::setStoredMobile("138");
  DataManager::setInputUsername("alice");
  ASSERT_TRUE(DataManager::setInputPassword("typed"));
  DataManager::clearStoredAccount();
  EXPECT_EQ(DataManager::getStoredUsername(), "");
  EXPECT_EQ(DataManager::getStoredPassword(), "");
  EXPECT_EQ(DataManager::getStoredMobile(), "");
  EXPECT_EQ(DataManager::getInputUsername(), "");
  EXPECT_EQ(DataManager::getInputPassword(), "");
  // The two stores are emptied differently: the protected keys are removed outright, while the
  // plain ones stay with an empty text.
  EXPECT_FALSE(platform::SecretStore::getInstance()->hasKey("password"));
  EXPECT_FALSE(platform::SecretStore::getInstance()->hasKey("input_password"));
  EXPECT_TRUE(engine::UserDefault::getInstance()->hasKey("username"));  // stored as empty text
  // On disk at once, so a crash right after the logout cannot bring the account back.
  engine::UserDefault::reset();
  // The fallback "x" separates the two cases: an empty answer means the key is on disk with empty
  // text, while a missing key would give "x".
  EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("input_username", "x"), "");
}

// A guest's name is its credential, a WeChat name carries one: neither may sit in the plain file.
TEST_F(DataManagerTest, AnAccountNameThatIsACredentialIsStoredProtected) {
  struct Case {
    const char* name;
    const char* password;
  };
  // Two ways for a name to be a credential: the guest's equals its password, and the WeChat name
  // carries the token itself, so it counts even with an empty password.
  for (const Case& c : {Case{"来宾8812", "来宾8812"}, Case{"微信认证tok3n", ""}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(DataManager::setStoredAccount(c.name, c.password));
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("username"));
    // The key being absent is not enough; the name must not appear anywhere in the plain file
    // either.
    EXPECT_EQ(fileText(engine::UserDefault::getFilePath()).find(c.name), std::string::npos);
    platform::SecretStore::reset();
    engine::UserDefault::reset();
    EXPECT_EQ(DataManager::getStoredUsername(), c.name);
  }
  // A name that is no credential goes back to the plain store, and the protected copy goes.
  ASSERT_TRUE(DataManager::setStoredAccount("alice", "pw"));
  EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("username"), "alice");
  // If the protected copy stayed behind, the two stores would hold different names and a read
  // could return the old account.
  EXPECT_FALSE(platform::SecretStore::getInstance()->hasKey("username"));
  EXPECT_EQ(DataManager::getStoredUsername(), "alice");
}

TEST_F(DataManagerTest, APlainUsernameThatIsTheCredentialMovesToTheProtectedStore) {
  engine::UserDefault::getInstance()->setStringForKey("username", "来宾77");  // an older install
  // A name counts as a credential here because it equals the stored password. Both values are
  // written directly to the stores, since setStoredAccount would have put the name in the right
  // place at once.
  ASSERT_TRUE(platform::SecretStore::getInstance()->setStringForKey("password", "来宾77"));
  // Reading is what triggers the move: the getter returns the name and takes it out of the plain
  // store in the same call.
  EXPECT_EQ(DataManager::getStoredUsername(), "来宾77");
  EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("username"));
  EXPECT_EQ(fileText(engine::UserDefault::getFilePath()).find("来宾77"), std::string::npos);
  EXPECT_EQ(DataManager::getStoredUsername(), "来宾77");
  // The second read finds the name in the protected store and has nothing to move, so the line
  // appears once.
  EXPECT_EQ(logCount("moved the stored username into the protected store"), 1u);
}

TEST_F(DataManagerTest, APlainCredentialFromAnOlderInstallMovesToTheProtectedStore) {
  engine::UserDefault::getInstance()->setStringForKey("password", "old-pass");
  // The old value must come back from the very call that moves it; an empty answer on the first
  // read would look like a missing login.
  EXPECT_EQ(DataManager::getStoredPassword(), "old-pass");
  EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("password"));
  EXPECT_EQ(fileText(engine::UserDefault::getFilePath()).find("old-pass"), std::string::npos);
  EXPECT_EQ(logCount("moved the stored password into the protected store"), 1u);
  EXPECT_EQ(DataManager::getStoredPassword(), "old-pass");
  // Counted again after the second read: the move happens once, and later reads go straight to the
  // protected store.
  EXPECT_EQ(logCount("moved the stored password"), 1u);
}

TEST_F(DataManagerTest, AnOversizedCredentialIsRefusedAndTheOldOneKept) {
  ASSERT_TRUE(DataManager::setStoredAccount("alice", "good"));
  clearLog();
  EXPECT_FALSE(
      DataManager::setInputPassword(std::string(platform::SecretStore::kMaxValueBytes + 1, 'x')));
  EXPECT_EQ(logCount("could not keep the input_password credential"), 1u);
  // Nothing is stored in shortened form, and the account's own password, kept under another key,
  // is untouched.
  EXPECT_EQ(DataManager::getInputPassword(), "");
  EXPECT_EQ(DataManager::getStoredPassword(), "good");
  // A refusal leaves no lasting state: the next value of acceptable size is stored as usual.
  EXPECT_TRUE(DataManager::setInputPassword("fine"));
  EXPECT_EQ(DataManager::getInputPassword(), "fine");
}

}  // namespace
