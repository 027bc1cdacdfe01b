// The value records of the client state: a player, the product settings, a room of the lobby's
// room list, a coin pack, a notice, an inbox message and a trade room. Plain values, copied
// freely; DataManager keeps the stored ones.
#pragma once

#include <cstdint>
#include <string>

/// A player: the own player in DataManager, the other seats at the table, rank rows elsewhere.
struct SPlayerinfo {
  int64_t userid = 0;
  int64_t score = 0;     // coins
  std::string username;  // account name; its prefix tells the account kind
  std::string nickname;  // name shown
  std::string spare;     // copied with the record, read by nothing
  int sex = 0;           // 1 female, anything else male
  int days = 0;          // daily-gift day index
  int gain = 0;          // non-zero while a daily gift waits to be collected
  int rank = 0;          // row position, set and read by the rankings screen only
  int day1 = 0;          // daily-gift amounts
  int day2 = 0;
  int day3 = 0;
  int day4 = 0;
  int day5 = 0;
  int day6 = 0;
  int day7 = 0;
  int64_t wincount = 0;
  int64_t runcount = 0;
  int64_t totalcount = 0;
  int userType = 0;  // from the user-properties answer, stored only
  int serviceType = 0;
  int adProvider = 0;  // picks the interstitial ad command
  int64_t serviceExpireDate = 0;
};

/// The product settings of the last product answer.
struct SProductinfo {
  bool showwithdraw = false;  // the lobby shows its wealth-ranking button
  std::string withdrawtitle;  // also the blank-separated list of ad command names
  std::string withdrawcontent;
  bool showcharge = false;  // offer charging
  std::string chargecontent;
};

/// Kinds of game a room plays.
enum ERoomKind { kRoomNormal = 0, kRoomLaizi = 1, kRoomTwo = 2 };

/// One room of the lobby's room list. The default record (all zero, texts empty) is what room
/// lookups answer while no room is known.
struct SRoominfo {
  int roomid = 0;
  int minscore = 0;
  int maxscore = 0;
  int nowusers = 0;
  int bet = 0;
  std::string fengding;
  std::string fenshu;
  int type = kRoomNormal;  // ERoomKind
  int maxperscore = 0;
  std::string roomname;
  std::string roomip;
  int roomport = 0;
  int ticket = 0;
};

/// A coin pack.
struct SGoodinfo {
  int goodid = 0;
  std::string goodname;
  std::string price;  // price as shown
  int money = 0;      // price in fen
  int64_t score = 0;  // coins granted
};

struct SNotice {
  std::string content;
  std::string source;
  int type = 0;  // 0 announcement, 1 trade message
};

/// An inbox message. Ids and the sender's score keep the server's full 64-bit values, so ids
/// past 2^31 neither collide nor turn negative.
struct SMessage {
  int64_t id = 0;
  int type = 0;
  int status = 0;  // below 2: listed
  std::string title;
  std::string content;
  std::string args;
  std::string senderName;
  std::string sendtime;
  int64_t senderId = 0;
  int64_t senderScore = 0;
};

/// A trade room. Its password is a credential of the room's owner and is not kept here.
struct STradeRoom {
  std::string name;
  int amount = 0;
  int64_t id = 0;
};
