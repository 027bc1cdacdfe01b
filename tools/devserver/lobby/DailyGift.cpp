// The series as the login shows it, and the claim.
#include "devserver/lobby/DailyGift.h"

#include "devserver/ServerLog.h"
#include "devserver/lobby/LobbyServices.h"
#include "devserver/lobby/LobbySession.h"
#include "devserver/lobby/LobbySettings.h"
#include "devserver/lobby/Refusal.h"
#include "devserver/store/DailyGiftStore.h"

#include "MasterMessage.pb.h"

#include <ctime>

namespace devserver {

namespace {

constexpr int kClaimType = 1;

}  // namespace

int64_t daysFromCivil(int year, int month, int day) {
  // Years counted from March, so the leap day ends a year; 400-year eras of 146097 days.
  const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
  // Division in C++ rounds towards zero, so negative years are shifted first to round down. For y
  // = -1 this gives -400 / 400 = -1, which leaves yearOfEra at 399, inside 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yearOfEra = y - era * 400;
  // Months count from March as 0, and (153 * m + 2) / 5 gives the days before month m: April, m =
  // 1, gives 31 and May, m = 2, gives 61.
  const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // For 1970-01-01, y is 1969, era 4, yearOfEra 369 and dayOfYear 306, so dayOfEra is 135080. Then
  // 584388 + 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;  // 719468: days from 0000-03-01 to 1970-01-01
}

// Goes through the local date instead of dividing the seconds by 86400, so the day changes at
// local midnight and not at midnight UTC. tm_year counts from 1900 and tm_mon from 0, hence the
// two corrections.
int64_t localCalendarDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return daysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void fillDailyGift(protocol::MLoginResult_MUserInfo& info, LobbyServices& services,
                   int64_t userId) {
  // The seven amounts are set before the state is read, so the client gets them even when the
  // state is missing. GiftCoins must hold at least seven values.
  const GiftCoins& coins = services.settings.dailyGiftCoins;
  info.set_day1(coins[0]);
  info.set_day2(coins[1]);
  info.set_day3(coins[2]);
  info.set_day4(coins[3]);
  info.set_day5(coins[4]);
  info.set_day6(coins[5]);
  info.set_day7(coins[6]);
  const std::optional<DailyGiftState> state =
      services.dailyGifts.stateOn(userId, services.settings.today());
  if (!state) {
    info.set_days(0);
    info.set_gain(0);
    return;
  }
  info.set_days(state->day);
  info.set_gain(state->pending ? 1 : 0);
}

void handleGainGift(LobbySession& session, const protocol::MMessageWrapper& envelope,
                    LobbyServices& services) {
  if (session.userId() == 0) {
    refuseRequest(session, envelope, services, "not logged in");
    return;
  }
  const int type = envelope.gaingiftreq().type();
  if (type != kClaimType) {
    refuseRequest(session, envelope, services,
                  "type " + std::to_string(type) + " is not a daily gift");
    return;
  }
  // Claims through the same today() and amounts that fillDailyGift announces, so both must keep
  // using one source. The store alone decides whether a gift waits; an empty result covers a gift
  // taken already.
  const std::optional<GiftClaim> claim = services.dailyGifts.claim(
      session.userId(), services.settings.today(), services.settings.dailyGiftCoins);
  if (!claim) {
    refuseRequest(session, envelope, services,
                  "no daily gift waits for user " + std::to_string(session.userId()));
    return;
  }
  services.log.write(session.label() + ": user " + std::to_string(session.userId()) +
                     " took the day-" + std::to_string(claim->day) + " gift of " +
                     std::to_string(claim->amount) + " coins, now " + std::to_string(claim->coins));
}

}  // namespace devserver
