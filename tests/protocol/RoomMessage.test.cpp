// The table schema: every message and enum against the generated descriptors, the envelope's
// kinds, and the bytes the generated classes write and accept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoomMessage.pb.h"
#include "SchemaCheck.h"

namespace {

using namespace schema_check;

// Copies the repeated field into a plain vector, keeping order and duplicates, so a test can
// compare the whole list at once and a failure prints both lists. It takes RCards only;
// RBeginCardResult holds its numbers directly in a repeated int32 and is converted by hand where
// it is tested.
std::vector<int> cards(const protocol::RCards& list) {
  return {list.card().begin(), list.card().end()};
}

// Written out from the table message tables: declaration order, number, label, type, name.
const std::vector<MessageRow> kMessages = {
    {"RCards",
     {
         {1, kRep, "int32", "card"},
     }},
    {"REnterRequest",
     {
         {1, kReq, "int64", "userid"},
         {2, kReq, "int32", "dubo"},
         {3, kOpt, "int32", "peerid"},
     }},
    {"REnterResult",
     {
         {1, kReq, "REnterResult.REnterResultType", "enterresulttype"},
         {2, kOpt, "int32", "tableid"},
         {3, kOpt, "int32", "positionid"},
         {4, kOpt, "int64", "userid"},
         {5, kOpt, "ROtherPlayer", "otherplayer"},
         {6, kOpt, "int32", "dubo"},
     }},
    {"ROtherPlayer",
     {
         {1, kRep, "RPlayerJoin", "player"},
     }},
    {"RPlayerJoin",
     {
         {1, kReq, "int32", "positionid"},
         {2, kReq, "int64", "userid"},
         {3, kReq, "string", "nickname"},
         {4, kReq, "int64", "score"},
         {5, kReq, "int32", "sex"},
         {6, kReq, "int64", "wincount"},
         {7, kReq, "int64", "runcount"},
         {8, kReq, "int64", "totalcount"},
     }},
    {"RPlayerLeave",
     {
         {1, kReq, "int32", "positionid"},
         {2, kReq, "int64", "userid"},
         {3, kReq, "int32", "tableid"},
     }},
    {"RBeginCardResult",
     {
         {1, kReq, "int64", "userid"},
         {2, kReq, "int32", "tableid"},
         {3, kReq, "int32", "positionid"},
         {4, kRep, "int32", "cards"},
     }},
    {"RRobRequest",
     {
         {1, kReq, "int32", "positionid"},
         {2, kReq, "int32", "tableid"},
         {3, kReq, "bool", "rob"},
     }},
    {"RRobActionResult",
     {
         {1, kReq, "int32", "positionid"},
         {3, kReq, "int32", "tableid"},
         {4, kReq, "bool", "rob"},
         {5, kReq, "bool", "isend"},
         {6, kOpt, "int32", "nextpositionid"},
     }},
    {"RRobEndResult",
     {
         {1, kReq, "int32", "tableid"},
         {2, kReq, "RRobEndResult.RRobEndType", "robendtype"},
         {3, kOpt, "int32", "robpositionid"},
         {5, kOpt, "RCards", "dipai"},
         {6, kOpt, "int32", "laizi"},
         {7, kOpt, "int32", "bet"},
         {8, kOpt, "int32", "dipaibet"},
     }},
    {"RDubo",
     {
         {1, kReq, "int32", "tableid"},
         {2, kReq, "int32", "positionid"},
         {3, kReq, "int32", "dubo"},
     }},
    {"RDuboResult",
     {
         {1, kReq, "int32", "dubo"},
     }},
    {"RDouble",
     {
         {1, kReq, "int32", "tableid"},
         {2, kReq, "int32", "positionid"},
         {3, kReq, "bool", "doubled"},
     }},
    {"RDoubleResult",
     {
         {1, kReq, "int32", "positionid"},
         {2, kReq, "bool", "doubled"},
     }},
    {"RDizhuChupai",
     {
         {1, kReq, "int32", "positionid"},
     }},
    {"RCardRequest",
     {
         {1, kReq, "int32", "positionid"},
         {2, kReq, "int32", "tableid"},
         {3, kReq, "RCardRequest.RCardRequestType", "cardrequesttype"},
         {4, kOpt, "RCards", "cardchu"},
     }},
    {"RCardActionResult",
     {
         {1, kReq, "int32", "positionid"},
         {2, kReq, "int32", "tableid"},
         {3, kReq, "RCardActionResult.RCardActionType", "cardactiontype"},
         {4, kReq, "bool", "end"},
         {5, kReq, "bool", "isfirstcard"},
         {6, kOpt, "RCards", "cardchu"},
         {7, kOpt, "int32", "cardtype"},
     }},
    {"RCardTypeSelect",
     {
         {1, kReq, "int32", "positionid"},
         {2, kReq, "int32", "tableid"},
         {3, kRep, "RCards", "cardchu"},
     }},
    {"RCardEndResult",
     {
         {1, kReq, "int32", "tableid"},
         {2, kRep, "RCardEndResult.RLeaveCard", "leavecard"},
         {3, kReq, "bool", "spring"},
         {4, kReq, "int32", "bomb"},
         {5, kReq, "int32", "bet"},
         {6, kRep, "RCardEndResult.RScoreEnd", "scoreend"},
         {7, kReq, "int32", "dzpos"},
     }},
    {"RCardEndResult.RLeaveCard",
     {
         {1, kReq, "int32", "positionid"},
         {2, kRep, "int32", "cards"},
     }},
    {"RCardEndResult.RScoreEnd",
     {
         {1, kReq, "int32", "positionid"},
         {2, kReq, "int32", "score"},
         {4, kReq, "RCardEndResult.RScoreEnd.RCardWinType", "wintype"},
         {5, kOpt, "int64", "totalScore"},
     }},
    {"RRobotRequest",
     {
         {1, kReq, "bool", "enter"},
     }},
    {"RRobotNotify",
     {
         {1, kReq, "int64", "userid"},
     }},
    {"RPlayerAuto",
     {
         {1, kReq, "int32", "positionid"},
         {2, kReq, "int64", "userid"},
         {3, kReq, "int32", "tableid"},
     }},
    {"RPlayerLeaveAuto",
     {
         {1, kReq, "int32", "positionid"},
         {2, kReq, "int64", "userid"},
         {3, kReq, "int32", "tableid"},
     }},
    {"RChangeTable",
     {
         {1, kReq, "int64", "userid"},
         {2, kReq, "int32", "dubo"},
     }},
    {"RReconnectResult",
     {
         {1, kReq, "RReconnectResult.RReconnectResultType", "reconnectresulttype"},
         {2, kOpt, "int32", "tableid"},
         {3, kOpt, "int32", "positionid"},
         {4, kOpt, "int64", "userid"},
         {5, kOpt, "ROtherPlayer", "otherplayer"},
         {6, kOpt, "RReconnectResult.RRobAction", "lastrobaction"},
         {7, kOpt, "RReconnectResult.RRobAction", "lastprevrobaction"},
         {8, kOpt, "RReconnectResult.RCardAction", "lastcardaction"},
         {9, kOpt, "RReconnectResult.RCardAction", "lastprevcardaction"},
         {10, kOpt, "int32", "waitactionpositionid"},
         {11, kReq, "RCards", "mycards"},
         {12, kRep, "RReconnectResult.RCardLeave", "othercardleave"},
         {13, kOpt, "RCards", "dipai"},
         {14, kOpt, "int32", "dzpositionid"},
         {15, kOpt, "int32", "bet"},
         {16, kOpt, "int32", "laizi"},
         {17, kOpt, "int32", "robcount"},
         {18, kOpt, "bool", "hasjiaodizhu"},
         {19, kReq, "int32", "dubo"},
         {20, kReq, "bool", "jiabei"},
         {21, kOpt, "int32", "dipaibet"},
     }},
    {"RReconnectResult.RRobAction",
     {
         {1, kReq, "int32", "positionid"},
         {2, kReq, "bool", "rob"},
     }},
    {"RReconnectResult.RCardAction",
     {
         {1, kReq, "int32", "positionid"},
         {2, kOpt, "RCards", "cards"},
     }},
    {"RReconnectResult.RCardLeave",
     {
         {1, kReq, "int32", "positionid"},
         {2, kReq, "int32", "cardleave"},
     }},
    {"RGameMessage",
     {
         {1, kReq, "int64", "userid"},
         {2, kReq, "string", "content"},
         {3, kReq, "int32", "contentIdx"},
         {4, kReq, "int32", "gender"},
         {5, kReq, "string", "sender"},
     }},
};
// CARD_CHU and CARD_PASS may appear twice because the two enums are nested in different messages,
// which keeps their names apart. The first value of each row is also what an unset field reads, so
// the order within a row is part of the contract.
const std::vector<EnumRow> kEnums = {
    {"REnterResult.REnterResultType",
     {{"ROOMFULL", 1},
      {"ROOMOK", 2},
      {"ROOMERROR", 3},
      {"ROOMLOWSCORE", 4},
      {"ROOMTABLEFULL", 5},
      {"ROOMHIGHTSCORE", 6}}},
    {"RRobEndResult.RRobEndType", {{"ROB_OK", 1}, {"ROB_FAIL", 2}}},
    {"RCardRequest.RCardRequestType", {{"CARD_CHU", 1}, {"CARD_PASS", 2}}},
    {"RCardActionResult.RCardActionType", {{"CARD_CHU", 1}, {"CARD_PASS", 2}}},
    {"RCardEndResult.RScoreEnd.RCardWinType",
     {{"DIZHU_WIN", 1}, {"DIZHU_LOSE", 2}, {"NONGMIN_WIN", 3}, {"NONGMIN_LOSE", 4}}},
    {"RReconnectResult.RReconnectResultType", {{"TABLENOROB", 1}, {"TABLEROBBED", 2}}},
};
// Kinds have gaps here, and the payload numbers inherit them: no kind 5 means no field 6. The
// field name cannot be derived from the message name, as RPlayerJoin travels in playjoin and RDubo
// in duborequest, so it is spelled out in each row. RCards and ROtherPlayer have no row because
// they occur inside other messages and are not sent as a payload of their own.
const std::vector<KindRow> kKinds = {
    {2, "REnterRequest", "enterrequest", 3},
    {3, "REnterResult", "enterresult", 4},
    {4, "RPlayerJoin", "playjoin", 5},
    {6, "RBeginCardResult", "begincardresult", 7},
    {8, "RPlayerAuto", "playauto", 9},
    {9, "RPlayerLeave", "playleave", 10},
    {10, "RRobActionResult", "robactionresult", 11},
    {11, "RRobEndResult", "robendresult", 12},
    {12, "RRobRequest", "robrequest", 13},
    {13, "RCardRequest", "cardrequest", 14},
    {14, "RCardActionResult", "cardactionresult", 15},
    {15, "RCardEndResult", "cardendresult", 16},
    {16, "RRobotRequest", "robotrequest", 17},
    {17, "RPlayerLeaveAuto", "playerleaveauto", 18},
    {18, "RReconnectResult", "reconnectresult", 19},
    {20, "RRobotNotify", "robotnotify", 21},
    {21, "RDubo", "duborequest", 22},
    {22, "RDuboResult", "duboresult", 23},
    {23, "RDouble", "doublerequest", 24},
    {24, "RDoubleResult", "doubleresult", 25},
    {25, "RDizhuChupai", "dizhuchupai", 26},
    {26, "RChangeTable", "changetable", 27},
    {27, "RGameMessage", "gameMessage", 28},
    {28, "RCardTypeSelect", "cardTypeSelect", 29},
};

TEST(RoomMessageSchema, EveryMessageFieldMatchesTheTables) {
  // The wrapper is named separately since kMessages does not list it; its payload fields are
  // compared with kKinds further down.
  checkMessages(protocol::RMessageWrapper::descriptor()->file(), kMessages, "RMessageWrapper");
}

TEST(RoomMessageSchema, EveryEnumMatchesTheTables) {
  // The kind enum is likewise passed by name, its values being held in kKinds and not in kEnums.
  checkEnums(protocol::RMessageWrapper::descriptor()->file(), kEnums,
             "RMessageWrapper.RMessageType");
}

TEST(RoomMessageSchema, EnvelopeHasOnePayloadPerKindNumberedKindPlusOne) {
  // The range 2..28 has 27 values, and three gaps leave 24. With gaps, a row's index does not give
  // its kind, so the count stands without a position check.
  ASSERT_EQ(kKinds.size(), 24u);  // 2..28 without 5, 7 and 19
  checkEnvelope(protocol::RMessageWrapper::descriptor(), "RMessageWrapper.RMessageType", kKinds);
  const google::protobuf::Descriptor* envelope = protocol::RMessageWrapper::descriptor();
  // These are the numbers that kinds 1, 5, 7 and 19 would have under the plus-one rule.
  // FindFieldByNumber returns null when no field has the number, so the loop fails as soon as one
  // of them is taken, and the streamed value tells which.
  for (int absent : {2, 6, 8, 20})
    EXPECT_EQ(envelope->FindFieldByNumber(absent), nullptr) << absent;
}

TEST(RoomMessageSchema, FileOptions) {
  // Neither option influences the encoded bytes, so the wire tests would pass even if one were
  // altered.
  checkFileOptions(protocol::RMessageWrapper::descriptor()->file(),
                   "com.corvane.game.vyx.room.socket.protocol", "RoomMessage");
}

TEST(RoomMessageDefaults, UnsetEnumsReadTheirFirstValue) {
  protocol::RMessageWrapper envelope;
  // The default is the first kind listed, which is 2 here, neither 0 nor 1. An envelope with no
  // kind thus looks like an enter request unless has_messagetype() is consulted.
  EXPECT_EQ(envelope.messagetype(), protocol::RMessageWrapper_RMessageType_REnterRequest);
  EXPECT_EQ(envelope.enterresult().enterresulttype(),
            protocol::REnterResult_REnterResultType_ROOMFULL);
  // An absent robendresult reads as ROB_OK, so a reader must establish that the payload is present
  // before acting on its type.
  EXPECT_EQ(envelope.robendresult().robendtype(), protocol::RRobEndResult_RRobEndType_ROB_OK);
  // RScoreEnd is nested in RCardEndResult and has an enum of its own. The generated names join
  // those levels with underscores, hence the long constant below.
  protocol::RCardEndResult_RScoreEnd score;
  EXPECT_EQ(score.wintype(), protocol::RCardEndResult_RScoreEnd_RCardWinType_DIZHU_WIN);
}

// --- Golden bytes, worked out by hand from the wire rules (tag = number << 3 | wire type). ---

TEST(RoomMessageWire, CardListsAreWrittenUnpackedWithTenByteNegatives) {
  // Without packing, every card repeats the tag 08. A card from 0 to 127 then costs two bytes and
  // a negative one eleven, which makes 13 bytes for this list.
  protocol::RCards list;
  list.add_card(5);
  list.add_card(-1);
  // 08 05: card 5; 08 then -1 sign-extended: nine 0xFF groups and 0x01.
  EXPECT_EQ(list.SerializeAsString(),
            bytes({0x08, 0x05, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}));
}

// A parser has to accept both encodings of a repeated number whichever one the schema selects for
// writing, so a peer may switch to packed lists without breaking this side.
TEST(RoomMessageWire, CardListsParsePackedUnpackedAndMixed) {
  struct Case {
    const char* what;
    // Held as std::string so that the length travels with the data and no byte value can end it
    // early.
    std::string wire;
  };
  // All three inputs describe the same list. In the mixed one, a packed run holding just 18 sits
  // between two single cards, and the elements are appended in the order they arrive, so the run
  // does not replace what came before it.
  const std::vector<Case> cases = {
      // One tag and one varint per card: 5, 18, -1.
      {"unpacked", bytes({0x08, 0x05, 0x08, 0x12, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                          0xFF, 0xFF, 0x01})},
      // 0A 0C: field 1 length-delimited, 1 + 1 + 10 = 12 bytes of varints.
      {"packed",
       bytes({0x0A, 0x0C, 0x05, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
      {"mixed", bytes({0x08, 0x05, 0x0A, 0x01, 0x12, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                       0xFF, 0xFF, 0x01})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    protocol::RCards list;
    // ASSERT leaves the whole test, not just this round of the loop, so a row that fails to parse
    // also hides the rows after it.
    ASSERT_TRUE(list.ParseFromString(c.wire));
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(cards(list), (std::vector<int>{5, 18, -1}));
  }
}

TEST(RoomMessageWire, DealIsWrittenUnpackedAndReadPacked) {
  protocol::RBeginCardResult deal;
  deal.set_userid(1);
  deal.set_tableid(2);
  // Position 0 equals the type's default but is still written as 18 00. In proto2 a field is
  // written because it was set, whatever its value, and this one is required.
  deal.set_positionid(0);
  deal.add_cards(3);
  deal.add_cards(4);
  // 08 01, 10 02, 18 00, then field 4 (tag 0x20) once per card.
  EXPECT_EQ(deal.SerializeAsString(),
            bytes({0x08, 0x01, 0x10, 0x02, 0x18, 0x00, 0x20, 0x03, 0x20, 0x04}));

  // The wire type in the tag tells the two forms apart: 4 << 3 | 0 = 0x20 for a single card and 4
  // << 3 | 2 = 0x22 for a packed run.
  protocol::RBeginCardResult packed;  // 22 02: field 4 length-delimited, two varints
  ASSERT_TRUE(
      packed.ParseFromString(bytes({0x08, 0x01, 0x10, 0x02, 0x18, 0x00, 0x22, 0x02, 0x03, 0x04})));
  EXPECT_EQ(std::vector<int>(packed.cards().begin(), packed.cards().end()),
            (std::vector<int>{3, 4}));
}

TEST(RoomMessageWire, ScoreEndSkipsFieldThreeAndSignExtendsTheScore) {
  protocol::RCardEndResult_RScoreEnd score;
  // The accessor is all lower case although the field is called totalScore, as the C++ generator
  // lowers the name. Setters run from the highest field to the lowest, so the ascending output
  // cannot stem from call order.
  score.set_totalscore(1000);
  score.set_wintype(protocol::RCardEndResult_RScoreEnd_RCardWinType_NONGMIN_LOSE);
  // A negative int32 takes ten bytes whatever its size, while the larger but positive totalScore
  // needs just two.
  score.set_score(-30);
  score.set_positionid(2);
  // 10 E2 FF..FF 01: -30 = ...FFE2, low group 0x62|0x80, then 57 one bits (8 x 0xFF, 0x01);
  // 20 04: wintype 4; 28 E8 07: totalScore 1000 = 7 * 128 + 0x68.
  EXPECT_EQ(score.SerializeAsString(),
            bytes({0x08, 0x02, 0x10, 0xE2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01,
                   0x20, 0x04, 0x28, 0xE8, 0x07}));
}

TEST(RoomMessageWire, PassRequestCarriesNoCardList) {
  protocol::RCardRequest pass;
  pass.set_positionid(1);
  pass.set_tableid(9);
  // The list is left untouched, so the output ends after field 3. Calling mutable_cardchu()
  // without adding a card would already append 22 00, an empty list that is present, and
  // has_cardchu() would then be true on the other side.
  pass.set_cardrequesttype(protocol::RCardRequest_RCardRequestType_CARD_PASS);
  EXPECT_EQ(pass.SerializeAsString(), bytes({0x08, 0x01, 0x10, 0x09, 0x18, 0x02}));
}

TEST(RoomMessageWire, EnvelopeParseAcceptsListedKindsOnly) {
  struct Case {
    const char* what;
    std::string wire;
    bool parses;
  };
  // Kind 29 is refused although the envelope does have a field 29: that field belongs to kind 28.
  // An unlisted enum value inside a payload leaves a required field unset and so fails the whole
  // envelope, not just the payload. The same completeness check covers a payload that does not
  // match the kind, which is why 52 00 fails while the full playleave passes.
  const std::vector<Case> cases = {
      {"kind 2", bytes({0x08, 0x02}), true},
      {"kind 28", bytes({0x08, 0x1C}), true},
      {"kind 1 is not listed", bytes({0x08, 0x01}), false},
      {"kind 5 is not listed", bytes({0x08, 0x05}), false},
      {"kind 7 is not listed", bytes({0x08, 0x07}), false},
      {"kind 19 is not listed", bytes({0x08, 0x13}), false},
      {"kind 29 is not listed", bytes({0x08, 0x1D}), false},
      // 22 02 08 07: enterresult (field 4) whose enterresulttype 7 is not listed.
      {"enter result of type 7", bytes({0x08, 0x03, 0x22, 0x02, 0x08, 0x07}), false},
      {"enter result ROOMOK", bytes({0x08, 0x03, 0x22, 0x02, 0x08, 0x02}), true},
      // 62 04: robendresult (field 12 = 98); tableid 1, ROB_FAIL, nothing optional.
      {"failed calling without optional fields",
       bytes({0x08, 0x0B, 0x62, 0x04, 0x08, 0x01, 0x10, 0x02}), true},
      {"calling end without its type", bytes({0x08, 0x0B, 0x62, 0x02, 0x08, 0x01}), false},
      // 52 06: playleave (field 10 = 82), complete, under messagetype 2: parsed, never read.
      {"payload of another kind",
       bytes({0x08, 0x02, 0x52, 0x06, 0x08, 0x01, 0x10, 0x02, 0x18, 0x03}), true},
      {"incomplete payload of another kind", bytes({0x08, 0x02, 0x52, 0x00}), false},
  };
  // Labels identify the failing row, and EXPECT allows the remaining rows to run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    protocol::RMessageWrapper envelope;
    EXPECT_EQ(envelope.ParseFromString(c.wire), c.parses);
  }
}

TEST(RoomMessageWire, FailedCallingReadsOptionalFieldsAsAbsent) {
  protocol::RMessageWrapper envelope;
  ASSERT_TRUE(envelope.ParseFromString(bytes({0x08, 0x0B, 0x62, 0x04, 0x08, 0x01, 0x10, 0x02})));
  // The reference points into the envelope, so it holds only as long as the envelope lives and is
  // not cleared or parsed into again.
  const protocol::RRobEndResult& end = envelope.robendresult();
  EXPECT_EQ(end.robendtype(), protocol::RRobEndResult_RRobEndType_ROB_FAIL);
  // Presence has to be asked for explicitly, because the getter would return 0 both for an absent
  // laizi and for one sent as 0.
  EXPECT_FALSE(end.has_laizi());
  EXPECT_FALSE(end.has_dipai());
  // An absent dipai reads as an empty list through the default instance, so its size can be taken
  // without checking for presence first.
  EXPECT_EQ(end.dipai().card_size(), 0);
  EXPECT_EQ(end.dipaibet(), 0);
}

TEST(RoomMessageWire, CopiedReadingKeepsItsCards) {
  protocol::RCardTypeSelect select;
  select.set_positionid(0);
  select.set_tableid(3);
  // The pointer refers to an element owned by select. It is used to fill in the cards and must not
  // be touched after select.Clear() below.
  protocol::RCards* reading = select.add_cardchu();
  for (int id : {5, 18, 7, 20}) reading->add_card(id);
  protocol::RCardTypeSelect kept;
  kept.CopyFrom(select);
  // Clearing the source after the copy shows that CopyFrom duplicated the nested lists; cards
  // shared with select would be gone from kept as well.
  select.Clear();
  // The size is asserted first because the next line reads element 0, which is valid only if there
  // is one.
  ASSERT_EQ(kept.cardchu_size(), 1);
  EXPECT_EQ(cards(kept.cardchu(0)), (std::vector<int>{5, 18, 7, 20}));
}

}  // namespace
