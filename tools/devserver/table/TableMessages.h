// The envelopes the table server sends, one builder per kind, so every field a client reads is
// filled in one place. Pure; any thread.
#pragma once

#include "devserver/table/WildcardPlays.h"
#include "table/model/OwnHand.h"

#include "RoomMessage.pb.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace devserver {

struct TablePlayer;

/// A seated player with its seat, for the lists of REnterResult and RReconnectResult.
struct SeatedPlayer {
  int seat = 0;
  const TablePlayer* player = nullptr;  ///< not null
};

using TableEnvelope = protocol::RMessageWrapper;

/// REnterResult with a refusal (any type but ROOMOK), nothing else filled.
[[nodiscard]] TableEnvelope makeEnterRefusal(protocol::REnterResult::REnterResultType type);
/// REnterResult ROOMOK: the table, the own seat and user, the open-hand multiplier applied and
/// the players already seated.
[[nodiscard]] TableEnvelope makeEnterOk(int tableId, int seat, int64_t userId, int dubo,
                                        const std::vector<SeatedPlayer>& others);
/// Fills the players of REnterResult or RReconnectResult.
void fillOtherPlayers(const std::vector<SeatedPlayer>& others, protocol::ROtherPlayer& out);
[[nodiscard]] TableEnvelope makePlayerJoin(const SeatedPlayer& seated);
[[nodiscard]] TableEnvelope makePlayerLeave(int seat, int64_t userId, int tableId);

/// RBeginCardResult: a seat's 17 cards.
[[nodiscard]] TableEnvelope makeBeginCard(int64_t userId, int tableId, int seat, CardSpan cards);
/// RRobActionResult: `nextSeat` is written while the asking goes on (not at the end).
[[nodiscard]] TableEnvelope makeRobAction(int seat, int tableId, bool rob, bool isEnd,
                                          std::optional<int> nextSeat);
/// RRobEndResult ROB_FAIL: nobody called; the cards are dealt again.
[[nodiscard]] TableEnvelope makeRobFailed(int tableId);
/// RRobEndResult ROB_OK: the landlord, the bottom cards, the multiplier so far and the
/// bottom-card multiplier; in a wildcard room the wild rank id `laizi` too.
[[nodiscard]] TableEnvelope makeRobFixed(int tableId, int landlord, CardSpan bottom, int bet,
                                         int bottomBet, std::optional<int> laizi = std::nullopt);
[[nodiscard]] TableEnvelope makeDuboResult(int dubo);
[[nodiscard]] TableEnvelope makeDoubleResult(int seat, bool doubled);
[[nodiscard]] TableEnvelope makeDizhuChupai(int landlord);
/// RCardActionResult. `cardsLeft` goes into `tableid`, where the client reads the cards the
/// seat holds after the play; a pass has no cards and no card type.
[[nodiscard]] TableEnvelope makeCardAction(int seat, int cardsLeft, bool pass, bool end, bool leads,
                                           CardSpan cards, int serverCardType);
/// RCardTypeSelect: the readings a seat chooses from, each as pairs (the id counted, the own
/// card it comes from) in play order.
[[nodiscard]] TableEnvelope makeTypeSelect(int seat, int tableId,
                                           const std::vector<WildcardReading>& readings);
[[nodiscard]] TableEnvelope makeRobotNotify(int64_t userId);
[[nodiscard]] TableEnvelope makePlayerAuto(int seat, int64_t userId, int tableId, bool entered);
/// RGameMessage as relayed: the sender as the table knows it, no free text.
[[nodiscard]] TableEnvelope makeGameMessage(const TablePlayer& sender, int contentIdx);

}  // namespace devserver
