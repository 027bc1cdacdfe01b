// The lobby schema: every message and enum against the generated descriptors, the envelope's
// kinds, and the bytes the generated classes write and accept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MasterMessage.pb.h"
#include "SchemaCheck.h"

namespace {

using namespace schema_check;

// Written out from the lobby message tables: declaration order, number, label, type, name.
const std::vector<MessageRow> kMessages = {
    {"MVersionValid",
     {
         {1, kReq, "int32", "version"},
     }},
    {"MVersionValidResult",
     {
         {1, kReq, "MVersionValidResult.MVersionResultType", "versionresulttype"},
     }},
    {"MLogin",
     {
         {1, kReq, "string", "username"},
         {2, kReq, "string", "password"},
     }},
    {"MLoginResult",
     {
         {1, kReq, "MLoginResult.MLoginResultType", "loginresulttype"},
         {2, kOpt, "MLoginResult.MUserInfo", "userinfo"},
     }},
    {"MLoginResult.MUserInfo",
     {
         {1, kReq, "int64", "userid"},
         {2, kReq, "string", "nickname"},
         {3, kReq, "int64", "score"},
         {4, kReq, "int32", "sex"},
         {5, kReq, "int64", "wincount"},
         {6, kReq, "int64", "runcount"},
         {7, kReq, "int64", "totalcount"},
         {8, kOpt, "bytes", "avatar"},
         {9, kOpt, "int32", "days"},
         {10, kOpt, "int32", "day1"},
         {11, kOpt, "int32", "day2"},
         {12, kOpt, "int32", "day3"},
         {13, kOpt, "int32", "day4"},
         {14, kOpt, "int32", "day5"},
         {15, kOpt, "int32", "day6"},
         {16, kOpt, "int32", "day7"},
         {17, kOpt, "int32", "gain"},
     }},
    {"MScore",
     {
         {1, kReq, "int64", "userid"},
     }},
    {"MScoreResult",
     {
         {1, kReq, "int64", "userid"},
         {2, kReq, "int64", "score"},
     }},
    {"MProfile",
     {
         {1, kReq, "int64", "userid"},
     }},
    {"MProfileResult",
     {
         {1, kReq, "int64", "userid"},
         {2, kReq, "bool", "success"},
         {3, kOpt, "float", "winrate"},
         {4, kOpt, "int64", "totalmatches"},
     }},
    {"MProfileChange",
     {
         {1, kReq, "int64", "userid"},
         {2, kOpt, "string", "nickname"},
         {3, kOpt, "int32", "sex"},
         {4, kOpt, "string", "username"},
         {5, kOpt, "string", "password"},
         {6, kOpt, "string", "mobile"},
     }},
    {"MProfileChangeResult",
     {
         {1, kReq, "int64", "userid"},
         {2, kReq, "bool", "success"},
         {3, kOpt, "string", "nickname"},
         {4, kOpt, "int32", "sex"},
         {5, kOpt, "string", "username"},
         {6, kOpt, "string", "password"},
         {7, kOpt, "string", "mobile"},
     }},
    {"MUpdateAvatar",
     {
         {1, kReq, "int64", "userid"},
         {2, kReq, "bytes", "avatar"},
     }},
    {"MSmsMessageReq",
     {
         {1, kReq, "string", "mobile"},
     }},
    {"MSmsMessageRep",
     {
         {1, kReq, "string", "verifyCode"},
     }},
    {"MUserPropsReq",
     {
         {1, kReq, "int64", "userId"},
     }},
    {"MUserPropsRep",
     {
         {1, kReq, "int64", "userId"},
         {2, kReq, "int32", "userType"},
         {3, kReq, "int32", "serviceType"},
         {4, kReq, "int64", "serviceExpireDate"},
         {5, kRep, "MUserPropsRep.MUserProps", "userProps"},
         {6, kReq, "int32", "adProvider"},
     }},
    {"MUserPropsRep.MUserProps",
     {
         {1, kReq, "string", "title"},
         {2, kReq, "int32", "type"},
         {3, kReq, "int64", "expireDate"},
     }},
    {"MRoomList",
     {
         {1, kReq, "int64", "userid"},
     }},
    {"MRoomListResult",
     {
         {1, kRep, "MRoomListResult.MRoomInfo", "roomlist"},
     }},
    {"MRoomListResult.MRoomInfo",
     {
         {1, kReq, "int32", "roomid"},
         {2, kReq, "string", "roomname"},
         {3, kReq, "int32", "minscore"},
         {4, kReq, "int32", "maxscore"},
         {5, kReq, "int32", "ticket"},
         {6, kReq, "MRoomType", "roomtype"},
         {7, kReq, "int32", "bet"},
         {8, kReq, "string", "fenshu"},
         {9, kReq, "string", "fengding"},
         {10, kReq, "int32", "maxperscore"},
         {11, kReq, "int32", "nowusers"},
         {12, kReq, "string", "roomip"},
         {13, kReq, "int32", "roomport"},
     }},
    {"MRoomUpdate",
     {
         {1, kReq, "int64", "userid"},
     }},
    {"MRoomUpdateResult",
     {
         {1, kRep, "MRoomUpdateResult.MRoomUpdateInfo", "roomupdatelist"},
     }},
    {"MRoomUpdateResult.MRoomUpdateInfo",
     {
         {1, kReq, "int32", "roomid"},
         {2, kReq, "int32", "nowusers"},
         {3, kReq, "string", "roomip"},
         {4, kReq, "int32", "roomport"},
     }},
    {"MHistory",
     {
         {1, kReq, "int64", "userid"},
         {2, kReq, "int32", "page"},
         {3, kReq, "int32", "pagesize"},
     }},
    {"MHistoryResult",
     {
         {1, kReq, "int64", "userid"},
         {2, kReq, "int32", "count"},
         {3, kReq, "int32", "page"},
         {4, kReq, "int32", "pagesize"},
         {5, kOpt, "MHistoryResult.MHistoryRecord", "historyrecord"},
     }},
    {"MHistoryResult.MHistoryRecord",
     {
         {1, kRep, "MHistoryResult.MHistoryRecordEntity", "record"},
     }},
    {"MHistoryResult.MHistoryRecordEntity",
     {
         {1, kReq, "int32", "roomid"},
         {4, kReq, "int32", "bet"},
         {7, kReq, "int64", "score"},
         {8, kReq, "int32", "wintype"},
         {9, kReq, "string", "date"},
         {10, kReq, "string", "time"},
         {11, kReq, "int32", "dubo"},
         {12, kReq, "bool", "jiabei"},
         {13, kReq, "int32", "dipaibet"},
         {14, kReq, "bool", "spring"},
         {15, kReq, "int32", "bombs"},
     }},
    {"MRank",
     {
         {1, kReq, "int64", "userid"},
     }},
    {"MRankResult",
     {
         {1, kReq, "int64", "userid"},
         {2, kReq, "int64", "chargescores"},
         {3, kReq, "string", "scorerank"},
         {4, kReq, "string", "chargerank"},
     }},
    {"MScoreRank",
     {
         {1, kReq, "int64", "userid"},
         {2, kReq, "int32", "page"},
         {3, kReq, "int32", "pagesize"},
     }},
    {"MScoreRankResult",
     {
         {1, kReq, "int64", "userid"},
         {2, kReq, "int32", "count"},
         {3, kReq, "int32", "page"},
         {4, kReq, "int32", "pagesize"},
         {5, kOpt, "MScoreRankResult.MScoreRankRecord", "scorerankrecord"},
         {6, kOpt, "string", "updatetime"},
     }},
    {"MScoreRankResult.MScoreRankRecord",
     {
         {1, kRep, "MScoreRankResult.MScoreRankRecordEntity", "record"},
     }},
    {"MScoreRankResult.MScoreRankRecordEntity",
     {
         {1, kReq, "string", "nickname"},
         {2, kReq, "int64", "score"},
         {3, kOpt, "bytes", "avatar"},
         {4, kOpt, "int32", "gender"},
         {5, kReq, "int64", "userId"},
         {6, kReq, "int32", "rank"},
     }},
    {"MChargeRank",
     {
         {1, kReq, "int64", "userid"},
         {2, kReq, "int32", "page"},
         {3, kReq, "int32", "pagesize"},
     }},
    {"MChargeRankResult",
     {
         {1, kReq, "int64", "userid"},
         {2, kReq, "int32", "count"},
         {3, kReq, "int32", "page"},
         {4, kReq, "int32", "pagesize"},
         {5, kOpt, "MChargeRankResult.MChargeRankRecord", "chargerankrecord"},
         {6, kOpt, "string", "updatetime"},
     }},
    {"MChargeRankResult.MChargeRankRecord",
     {
         {1, kRep, "MChargeRankResult.MChargeRankRecordEntity", "record"},
     }},
    {"MChargeRankResult.MChargeRankRecordEntity",
     {
         {1, kReq, "string", "nickname"},
         {2, kReq, "int64", "chargescores"},
         {3, kOpt, "bytes", "avatar"},
     }},
    {"MMessageRequest",
     {
         {1, kReq, "int64", "lastId"},
         {2, kReq, "int32", "type"},
     }},
    {"MMessageResponse",
     {
         {1, kRep, "MMessageResponse.MMessage", "message"},
         {2, kReq, "int32", "newCount"},
         {3, kReq, "int32", "type"},
     }},
    {"MMessageResponse.MMessage",
     {
         {1, kReq, "string", "title"},
         {2, kReq, "string", "content"},
         {3, kReq, "int32", "type"},
         {4, kReq, "int64", "userId"},
         {5, kReq, "int64", "senderId"},
         {6, kOpt, "string", "senderName"},
         {7, kOpt, "int64", "senderScore"},
         {8, kOpt, "string", "args"},
         {9, kReq, "int64", "id"},
         {10, kReq, "int32", "status"},
         {11, kOpt, "string", "sendtime"},
     }},
    {"MMessageUpdateRequest",
     {
         {1, kReq, "int64", "id"},
         {2, kReq, "int32", "status"},
     }},
    {"MNoticeRequest", {}},
    {"MNoticeResponse",
     {
         {1, kRep, "MNoticeResponse.MNotice", "notice"},
     }},
    {"MNoticeResponse.MNotice",
     {
         {1, kReq, "string", "content"},
         {2, kReq, "int32", "type"},
         {3, kReq, "string", "source"},
     }},
    {"MNoticeCreateRequest",
     {
         {1, kReq, "string", "content"},
         {2, kReq, "int32", "type"},
         {3, kReq, "string", "source"},
     }},
    {"MNoticeCreateResponse",
     {
         {1, kReq, "int64", "id"},
         {2, kReq, "int32", "status"},
     }},
    {"MTradeRoomCreateReq",
     {
         {1, kReq, "string", "name"},
         {2, kOpt, "string", "peer"},
         {3, kOpt, "string", "password"},
         {4, kReq, "int32", "amount"},
     }},
    {"MTradeRoomCreateRep",
     {
         {1, kReq, "int64", "id"},
         {2, kReq, "int32", "status"},
     }},
    {"MTradeRoomListReq",
     {
         {1, kOpt, "string", "name"},
     }},
    {"MTradeRoomListRep",
     {
         {1, kReq, "int32", "count"},
         {2, kRep, "MTradeRoomListRep.MTradeRoom", "tradeRoom"},
     }},
    {"MTradeRoomListRep.MTradeRoom",
     {
         {1, kReq, "string", "name"},
         {2, kReq, "string", "peer"},
         {3, kReq, "string", "password"},
         {4, kReq, "int32", "amount"},
         {5, kReq, "int32", "status"},
         {6, kReq, "int32", "id"},
     }},
    {"MTradeRoomStatusReq",
     {
         {1, kReq, "int32", "id"},
         {2, kReq, "int32", "status"},
     }},
    {"MTradeRoomStatusRep",
     {
         {1, kReq, "int32", "id"},
         {2, kReq, "int32", "status"},
     }},
    {"MChargeOrder",
     {
         {1, kReq, "int64", "userid"},
         {2, kReq, "int32", "goodid"},
         {3, kReq, "string", "orderno"},
         {4, kReq, "int32", "money"},
         {5, kReq, "int64", "score"},
         {6, kReq, "string", "goodname"},
         {7, kReq, "int32", "paychannel"},
     }},
    {"MChargeOrderResult",
     {
         {1, kReq, "bool", "success"},
         {2, kOpt, "string", "goodname"},
         {3, kOpt, "int32", "goodid"},
         {4, kOpt, "int32", "money"},
         {5, kOpt, "string", "orderno"},
         {6, kOpt, "int32", "paychannel"},
     }},
    {"MCharge",
     {
         {1, kReq, "string", "orderno"},
         {2, kReq, "int32", "quantity"},
         {5, kOpt, "string", "receipt"},
     }},
    {"MChargeResult",
     {
         {1, kReq, "string", "orderno"},
         {5, kReq, "int64", "score"},
         {2, kReq, "bool", "success"},
         {3, kOpt, "MChargeResult.MChargeRecord", "chargerecord"},
     }},
    {"MChargeResult.MChargeRecord",
     {
         {1, kRep, "MChargeResult.MChargeRecordEntity", "record"},
     }},
    {"MChargeResult.MChargeRecordEntity",
     {
         {1, kReq, "string", "date"},
         {2, kReq, "string", "time"},
         {3, kReq, "int32", "money"},
         {4, kReq, "int32", "paychannel"},
         {5, kReq, "int32", "score"},
     }},
    {"MScoreHelp",
     {
         {1, kReq, "int64", "userid"},
     }},
    {"MScoreHelpResult",
     {
         {1, kReq, "int64", "userid"},
         {2, kReq, "bool", "success"},
         {3, kOpt, "int32", "score"},
     }},
    {"MProduct",
     {
         {1, kReq, "bool", "product"},
     }},
    {"MProductResult",
     {
         {1, kReq, "bool", "showwithdraw"},
         {2, kReq, "string", "withdrawtitle"},
         {3, kOpt, "bytes", "withdrawcontent"},
         {4, kReq, "bool", "showcharge"},
         {5, kOpt, "bytes", "chargecontent"},
     }},
    {"MFuliResult",
     {
         {1, kReq, "int64", "userid"},
         {2, kReq, "int32", "count"},
     }},
    {"MGainGiftReq",
     {
         {1, kReq, "int32", "type"},
     }},
    {"MActiveListReq",
     {
         {1, kReq, "int64", "userId"},
     }},
    {"MActiveListRep",
     {
         {1, kRep, "MActiveListRep.MActive", "mactive"},
     }},
    {"MActiveListRep.MActive",
     {
         {1, kReq, "string", "sTitle"},
         {2, kReq, "string", "mero"},
         {3, kReq, "int32", "itype"},
         {4, kReq, "int32", "igold"},
         {5, kReq, "string", "startime"},
         {6, kReq, "string", "overtime"},
         {7, kReq, "int32", "active_id"},
         {8, kReq, "int32", "ivalue"},
         {9, kOpt, "int32", "status"},
         {10, kOpt, "int32", "progress"},
         {11, kOpt, "int32", "id"},
         {12, kReq, "string", "url"},
     }},
    {"MActiveGetReq",
     {
         {1, kReq, "int32", "activeid"},
         {2, kReq, "int64", "userId"},
     }},
    {"MActiveGetRep",
     {
         {1, kReq, "int32", "igold"},
     }},
    {"MActiveUpdateReq",
     {
         {1, kReq, "int32", "type"},
         {2, kReq, "int64", "userId"},
         {3, kReq, "int32", "value"},
     }},
    {"MActiveUpdateRep", {}},
};
// Enum values start at 1 in these rows, so none of them has a zero value, and an unset field reads
// the first value listed instead. Row order therefore matters as well as the numbers. Names are
// qualified by the enclosing message, as in MLoginResult.MLoginResultType, while MRoomType stands
// at file level and has no prefix. The envelope's own kind enum has no row here; kKinds covers it.
const std::vector<EnumRow> kEnums = {
    {"MVersionValidResult.MVersionResultType", {{"VERSIONCORRECT", 1}, {"VERSIONERROR", 2}}},
    {"MLoginResult.MLoginResultType", {{"LOGINOK", 1}, {"LOGININCORRECT", 2}}},
    {"MRoomType", {{"AREA_NORMAL", 1}, {"AREA_LAIZI", 2}, {"AREA_TWO", 3}}},
};
// A row ties together a kind value, the message it announces, the envelope field carrying that
// message and the field's number. Field 1 of the envelope is messagetype, so payload numbers run
// one ahead of the kinds: MLogin is kind 27 in field 28. From kind 15 on, the field number is 16
// or more and its tag takes two bytes, for example 16 << 3 | 2 = 130, written 82 01. A new kind
// needs a row here and a new count in the envelope test.
const std::vector<KindRow> kKinds = {
    {1, "MVersionValid", "versionvalid", 2},
    {2, "MVersionValidResult", "versionvalidresult", 3},
    {3, "MRoomList", "roomlist", 4},
    {4, "MRoomListResult", "roomlistresult", 5},
    {5, "MRoomUpdate", "roomupdate", 6},
    {6, "MRoomUpdateResult", "roomupdateresult", 7},
    {7, "MScore", "score", 8},
    {8, "MScoreResult", "scoreresult", 9},
    {9, "MProfile", "profile", 10},
    {10, "MProfileResult", "profileresult", 11},
    {11, "MProfileChange", "profilechange", 12},
    {12, "MProfileChangeResult", "profilechangeresult", 13},
    {13, "MHistory", "history", 14},
    {14, "MHistoryResult", "historyresult", 15},
    {15, "MChargeOrder", "chargeorder", 16},
    {16, "MChargeOrderResult", "chargeorderresult", 17},
    {17, "MCharge", "charge", 18},
    {18, "MChargeResult", "chargeresult", 19},
    {19, "MRank", "rank", 20},
    {20, "MRankResult", "rankresult", 21},
    {21, "MScoreRank", "scorerank", 22},
    {22, "MScoreRankResult", "scorerankresult", 23},
    {23, "MChargeRank", "chargerank", 24},
    {24, "MChargeRankResult", "chargerankresult", 25},
    {25, "MScoreHelp", "scorehelp", 26},
    {26, "MScoreHelpResult", "scorehelpresult", 27},
    {27, "MLogin", "login", 28},
    {28, "MLoginResult", "loginresult", 29},
    {29, "MUpdateAvatar", "updateavatar", 30},
    {30, "MProduct", "product", 31},
    {31, "MProductResult", "productresult", 32},
    {32, "MFuliResult", "fuliresult", 33},
    {33, "MMessageRequest", "messageRequest", 34},
    {34, "MMessageResponse", "messageResponse", 35},
    {35, "MNoticeRequest", "noticeRequest", 36},
    {36, "MNoticeResponse", "noticeResponse", 37},
    {37, "MNoticeCreateRequest", "noticeCreateRequest", 38},
    {38, "MNoticeCreateResponse", "noticeCreateResponse", 39},
    {39, "MMessageUpdateRequest", "messageUpdateRequest", 40},
    {40, "MTradeRoomCreateReq", "tradeRoomCreateReq", 41},
    {41, "MTradeRoomCreateRep", "tradeRoomCreateRep", 42},
    {42, "MTradeRoomListReq", "tradeRoomListReq", 43},
    {43, "MTradeRoomListRep", "tradeRoomListRep", 44},
    {44, "MTradeRoomStatusReq", "tradeRoomStatusReq", 45},
    {45, "MTradeRoomStatusRep", "tradeRoomStatusRep", 46},
    {46, "MSmsMessageReq", "smsMessageReq", 47},
    {47, "MSmsMessageRep", "smsMessageRep", 48},
    {48, "MGainGiftReq", "gainGiftReq", 49},
    {49, "MActiveListReq", "activeListReq", 50},
    {50, "MActiveListRep", "activeListRep", 51},
    {51, "MActiveGetReq", "activeGetReq", 52},
    {52, "MActiveGetRep", "activeGetRep", 53},
    {53, "MActiveUpdateReq", "activeUpdateReq", 54},
    {54, "MActiveUpdateRep", "activeUpdateRep", 55},
    {55, "MUserPropsReq", "userPropsReq", 56},
    {56, "MUserPropsRep", "userPropsRep", 57},
};

// The wrapper's descriptor serves as a way in: file() leads from it to the descriptor of the whole
// schema file, so the other messages can be found by name without including anything more.
TEST(MasterMessageSchema, EveryMessageFieldMatchesTheTables) {
  // MMessageWrapper has no row in kMessages, so its name is handed over separately. Its payload
  // fields are checked against kKinds in the envelope test below.
  checkMessages(protocol::MMessageWrapper::descriptor()->file(), kMessages, "MMessageWrapper");
}

TEST(MasterMessageSchema, EveryEnumMatchesTheTables) {
  // The kind enum is named apart from kEnums because its values are listed in kKinds. Repeating
  // them in both tables would give two lists to keep in step.
  checkEnums(protocol::MMessageWrapper::descriptor()->file(), kEnums,
             "MMessageWrapper.MMessageType");
}

TEST(MasterMessageSchema, EnvelopeHasOnePayloadPerKindNumberedKindPlusOne) {
  // ASSERT ends the test when the count is off, so the per-row check below never runs over a table
  // of the wrong length. Adding a kind means raising this number together with the table.
  ASSERT_EQ(kKinds.size(), 56u);  // kinds 1..56 without gaps
  // The count alone would let a duplicated kind hide a missing one, so each row is also tied to
  // its position: index 26 must hold kind 27. The cast keeps the comparison between two signed
  // integers.
  for (size_t i = 0; i < kKinds.size(); ++i) EXPECT_EQ(kKinds[i].kind, static_cast<int>(i) + 1);
  // This check takes the envelope's message descriptor rather than the file descriptor, since it
  // concerns the fields of that one message and the enum nested in it.
  checkEnvelope(protocol::MMessageWrapper::descriptor(), "MMessageWrapper.MMessageType", kKinds);
}

TEST(MasterMessageSchema, FileOptions) {
  // Options of this sort do not reach the serialized bytes, so none of the wire tests below would
  // notice if one of them changed. This comparison is what catches it.
  checkFileOptions(protocol::MMessageWrapper::descriptor()->file(),
                   "com.corvane.game.vyx.master.protocol", "MasterMessage");
}

// In proto2 an enum field with no explicit default reads the first value declared in its enum.
// Reordering an enum would therefore change what readers see for an absent field, even with all
// the numbers left as they were.
TEST(MasterMessageDefaults, UnsetEnumsReadTheirFirstValue) {
  protocol::MMessageWrapper envelope;
  // An empty envelope reads as kind 1 although nothing was set. The getter cannot tell the two
  // apart; has_messagetype() can.
  EXPECT_EQ(envelope.messagetype(), protocol::MMessageWrapper_MMessageType_MVersionValid);
  // Reading through an absent payload is allowed: the getter returns the shared default instance
  // and does not create the payload in the envelope.
  EXPECT_EQ(envelope.loginresult().loginresulttype(),
            protocol::MLoginResult_MLoginResultType_LOGINOK);
  EXPECT_EQ(envelope.roomlistresult().roomlist_size(), 0);
  // The room entry is built on its own because the empty list checked above has no element to read
  // from.
  protocol::MRoomListResult_MRoomInfo room;
  // MRoomType is declared at file level, so its constants sit directly in the namespace. Constants
  // of nested enums carry the names of the enclosing message and enum as a prefix.
  EXPECT_EQ(room.roomtype(), protocol::AREA_NORMAL);
}

// --- Golden bytes, worked out by hand from the wire rules (tag = number << 3 | wire type). ---

TEST(MasterMessageWire, VersionCheckEnvelope) {
  protocol::MMessageWrapper envelope;
  // Calling mutable_versionvalid() creates the payload and marks it present. The kind is not
  // derived from that, so messagetype has to be set separately on the next line.
  envelope.mutable_versionvalid()->set_version(8);
  // The kind is set after the payload yet comes first in the bytes, because output follows field
  // numbers and messagetype is field 1.
  envelope.set_messagetype(protocol::MMessageWrapper_MMessageType_MVersionValid);
  // 08 01: messagetype 1; 12 02: field 2, two bytes; 08 08: version 8.
  EXPECT_EQ(envelope.SerializeAsString(), bytes({0x08, 0x01, 0x12, 0x02, 0x08, 0x08}));
}

TEST(MasterMessageWire, ChargeResultIsWrittenInFieldNumberOrder) {
  // Parsers take fields in any order, so a different output order would still be readable. The
  // test pins the exact bytes the generated class writes, and neither declaration order nor the
  // order of the setters may influence them.
  protocol::MChargeResult result;  // declared 1, 5, 2, 3; set in yet another order
  // Nothing is put into the record, but asking for the mutable pointer already makes it present.
  // That is why a tag and a zero length appear in the output. MChargeRecord has only a repeated
  // field, so an empty one counts as complete.
  result.mutable_chargerecord();
  result.set_success(true);
  // Field 5 was declared second but has the highest number, so it is written last: 5 << 3 | 0 =
  // 40, the 28 in the expected bytes.
  result.set_score(300);
  result.set_orderno("A");
  // 0A 01 41: orderno "A"; 10 01: success; 1A 00: empty chargerecord;
  // 28 AC 02: score 300 = 0b10'0101100 -> 0x2C|0x80, 0x02.
  EXPECT_EQ(result.SerializeAsString(),
            bytes({0x0A, 0x01, 0x41, 0x10, 0x01, 0x1A, 0x00, 0x28, 0xAC, 0x02}));
}

// An int32 is widened to 64 bits before encoding, and 64 bits in groups of seven need ten bytes.
// Declaring the field as sint32 would shrink -1 to one byte but would no longer agree with peers
// using int32, so this also guards the field's type.
TEST(MasterMessageWire, NegativeSexTravelsAsTenByteVarint) {
  protocol::MProfileChange change;
  change.set_userid(1);
  change.set_nickname("x");
  change.set_sex(-1);
  // 18: field 3 varint; -1 sign-extended to 64 bits is nine 0xFF groups and a final 0x01.
  const std::string expected = bytes({0x08, 0x01, 0x12, 0x01, 0x78, 0x18, 0xFF, 0xFF, 0xFF, 0xFF,
                                      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
  // The same byte string is used in both directions: first as the expected output, then as input
  // to a fresh object. An encoder and decoder sharing one mistake could not pass by merely
  // agreeing with each other.
  EXPECT_EQ(change.SerializeAsString(), expected);
  protocol::MProfileChange back;
  ASSERT_TRUE(back.ParseFromString(expected));
  // Decoding keeps the low 32 bits of the 64-bit value, which gives -1 again.
  EXPECT_EQ(back.sex(), -1);
}

// A partial write skips the check for required fields, so a login lacking its password still goes
// out. The missing field contributes no bytes at all, not even an empty string.
TEST(MasterMessageWire, UnsetRequiredFieldIsStillWritten) {
  protocol::MLogin login;
  login.set_username("a");  // password left unset
  std::string out;
  // SerializePartialToString is used here because the ordinary serializers expect every required
  // field to be set. The receiving side is stricter: a plain ParseFromString rejects a login with
  // only a username, as the envelope cases below show.
  ASSERT_TRUE(login.SerializePartialToString(&out));
  EXPECT_EQ(out, bytes({0x0A, 0x01, 0x61}));
}

// One row of the parse table, pairing raw input with the result expected from ParseFromString.
struct ParseCase {
  // Printed through SCOPED_TRACE when a row fails, since the raw bytes alone would not tell which
  // case it was.
  const char* what;
  // A std::string carries its length, so zero bytes such as the one in 08 00 are kept; a C string
  // would end there. The member shares its name with the bytes() helper, which causes no clash
  // because the rows are built outside the struct's scope.
  std::string bytes;
  // False covers both malformed input and well-formed input that leaves a required field unset, at
  // the top level or in a nested message that is present.
  bool parses;
};

TEST(MasterMessageWire, EnvelopeParseAcceptsListedKindsOnly) {
  // An unlisted kind such as 57 is not a wire error by itself. The parser sets the value aside as
  // unknown, messagetype stays unset, and the missing required field then fails the parse, just as
  // it does for empty input. Payloads are optional, so kinds 1 and 56 pass alone. In the complete
  // login, length 06 covers two strings of three bytes each; the truncated row promises six bytes
  // and delivers one.
  const std::vector<ParseCase> cases = {
      {"kind 1", bytes({0x08, 0x01}), true},
      {"kind 56", bytes({0x08, 0x38}), true},
      {"kind 57 is not listed", bytes({0x08, 0x39}), false},
      {"kind 0 is not listed", bytes({0x08, 0x00}), false},
      {"no kind at all", bytes({}), false},
      // E2 01: field 28 (MLogin) = 28 << 3 | 2 = 226; an empty payload lacks both required fields.
      {"payload without its required fields", bytes({0x08, 0x1B, 0xE2, 0x01, 0x00}), false},
      {"payload with only a username", bytes({0x08, 0x1B, 0xE2, 0x01, 0x03, 0x0A, 0x01, 0x61}),
       false},
      {"complete login", bytes({0x08, 0x1B, 0xE2, 0x01, 0x06, 0x0A, 0x01, 0x61, 0x12, 0x01, 0x62}),
       true},
      // EA 01: field 29 (MLoginResult); 08 01: LOGINOK; 12 02 08 05: a user info with only userid.
      {"nested message without its required fields",
       bytes({0x08, 0x1C, 0xEA, 0x01, 0x06, 0x08, 0x01, 0x12, 0x02, 0x08, 0x05}), false},
      {"truncated payload", bytes({0x08, 0x1B, 0xE2, 0x01, 0x06, 0x0A}), false},
  };
  // Each row gets a new envelope, and EXPECT lets the loop carry on after a mismatch, so one run
  // reports all failing rows.
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.what);
    protocol::MMessageWrapper envelope;
    EXPECT_EQ(envelope.ParseFromString(c.bytes), c.parses);
  }
}

// A kind does not oblige the sender to include its payload, and parsing does not check that the
// two agree. Code that dispatches on messagetype has to ask for the payload's presence itself.
TEST(MasterMessageWire, KindWithoutPayloadReadsDefaults) {
  protocol::MMessageWrapper envelope;
  ASSERT_TRUE(envelope.ParseFromString(bytes({0x08, 0x1C})));  // kind 28, MLoginResult, no payload
  EXPECT_EQ(envelope.messagetype(), protocol::MMessageWrapper_MMessageType_MLoginResult);
  EXPECT_FALSE(envelope.has_loginresult());
  // LOGINOK is merely the default of an absent payload here, not an answer from the sender. Only
  // has_loginresult() separates the two.
  EXPECT_EQ(envelope.loginresult().loginresulttype(),
            protocol::MLoginResult_MLoginResultType_LOGINOK);
  EXPECT_FALSE(envelope.loginresult().has_userinfo());
  // Two levels are absent at this point, and the chained getters still work because each returns a
  // default instance. Required fields such as userid and optional ones such as days read alike:
  // zero or an empty string.
  EXPECT_EQ(envelope.loginresult().userinfo().userid(), 0);
  EXPECT_EQ(envelope.loginresult().userinfo().nickname(), "");
  EXPECT_EQ(envelope.loginresult().userinfo().days(), 0);
}

TEST(MasterMessageWire, UnlistedEnumValueLeavesTheFieldUnsetAndFailsTheParse) {
  const std::string wire = bytes({0x08, 0x03});  // versionresulttype 3 is not listed
  protocol::MVersionValidResult result;
  // The bytes are well formed, but the value 3 does not count as setting versionresulttype. That
  // field is required, so the full parse reports failure.
  EXPECT_FALSE(result.ParseFromString(wire));
  // The partial parse checks only the wire format and therefore succeeds on the same input. It
  // clears the object first, so nothing left by the failed attempt is kept; otherwise the unknown
  // value could be written back twice.
  ASSERT_TRUE(result.ParsePartialFromString(wire));
  EXPECT_FALSE(result.has_versionresulttype());
  // The value is kept as an unrecognised field and written back.
  EXPECT_EQ(result.SerializePartialAsString(), wire);
}

TEST(MasterMessageWire, UnknownFieldSurvivesACopy) {
  // 48 07: field 9, varint 7 - not in MLogin's schema.
  const std::string wire = bytes({0x0A, 0x01, 0x61, 0x12, 0x01, 0x62, 0x48, 0x07});
  // Field 9 is kept in the message's unknown field set, which lets a program built on an older
  // schema pass on data it does not understand. Unknown fields are written after the known ones,
  // and here field 9 came last in the input too, so the output can equal the input byte for byte.
  protocol::MLogin login;
  ASSERT_TRUE(login.ParseFromString(wire));
  EXPECT_EQ(login.username(), "a");
  // The copy constructor and CopyFrom are separate ways to copy, so both are tried. Either one
  // losing the unknown field would shorten the output by the two bytes 48 07.
  const protocol::MLogin copy(login);
  protocol::MLogin copied;
  copied.CopyFrom(login);
  EXPECT_EQ(copy.SerializeAsString(), wire);
  EXPECT_EQ(copied.SerializeAsString(), wire);
}

TEST(MasterMessageWire, LastValueOfASingularFieldWins) {
  // Two versions in one message: 08 07 then 08 08.
  protocol::MVersionValid valid;
  // The repeated tag is not an error: 7 is stored first and then overwritten by 8. The same rule
  // makes joining two encoded messages act as a merge in which the later scalar values win.
  ASSERT_TRUE(valid.ParseFromString(bytes({0x08, 0x07, 0x08, 0x08})));
  EXPECT_EQ(valid.version(), 8);
}

}  // namespace
