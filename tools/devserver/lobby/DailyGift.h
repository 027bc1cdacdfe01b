// The daily gift: what the login answer announces of it, and the claim (MGainGiftReq), which the
// schema gives no answer; the coins come back with the next count the lobby sends.
#pragma once

#include "devserver/lobby/LobbyHandler.h"

#include <cstdint>

namespace protocol {
class MLoginResult_MUserInfo;
}

namespace devserver {

/// Days from 1970-01-01 to the date (`month` 1..12), negative before it; proleptic Gregorian.
[[nodiscard]] int64_t daysFromCivil(int year, int month, int day);

/// Fills the series fields of a login answer: the day reached, the seven days' coins and `gain`
/// 1 while today's gift waits, else 0. A state that cannot be read announces no gift.
void fillDailyGift(protocol::MLoginResult_MUserInfo& info, LobbyServices& services, int64_t userId);

/// `MGainGiftReq`: takes today's gift for the logged-in account (type 1 only); refused, with a
/// log line, before a login, for another type, or when today's gift was taken already.
void handleGainGift(LobbySession& session, const protocol::MMessageWrapper& envelope,
                    LobbyServices& services);

}  // namespace devserver
