// The catalogue of activities, the list answer and the rewards.
#include "devserver/lobby/Activities.h"

#include "devserver/ServerLog.h"
#include "devserver/lobby/LobbyClock.h"
#include "devserver/lobby/LobbyServices.h"
#include "devserver/lobby/LobbySession.h"
#include "devserver/lobby/Refusal.h"
#include "devserver/store/Store.h"

#include "MasterMessage.pb.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace devserver {

namespace {

using W = protocol::MMessageWrapper;
using ERepeat = ActivityDefinition::ERepeat;
using EMeasure = ActivityDefinition::EMeasure;

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kOnceDay = 0;  // the claim "day" of a reward taken once
// An entry is ready when its target is reached and its reward is not yet taken; any other measured
// entry that is not taken is sent as 0.
constexpr int kStatusReady = 1;
constexpr int kStatusTaken = 2;

// Scans the catalogue in order, so the first entry with a given id wins and ids have to stay
// unique. The pointer leads into the static catalogue and stays valid after the call.
const ActivityDefinition* findActivity(int id) {
  for (const ActivityDefinition& activity : activityCatalog()) {
    if (activity.id == id) return &activity;
  }
  return nullptr;
}

// Reads the counter from the account passed in, so the result is as fresh as that copy. An
// activity without a measure yields 0.
int64_t measured(const ActivityDefinition& activity, const Account& account) {
  switch (activity.measure) {
    case EMeasure::kHandsPlayed:
      return account.totalCount;
    case EMeasure::kHandsWon:
      return account.winCount;
    case EMeasure::kNone:
      break;
  }
  return 0;
}

// The claim day of `activity` at `now`: one per day, or the one day of a reward taken once.
int64_t claimDay(const ActivityDefinition& activity, int64_t now) {
  // Whole days since the epoch, so a new day starts at midnight UTC, not local midnight. The + 1
  // keeps daily values above kOnceDay for any time from 1970 on: 172799 gives 1 + 1 = 2, and
  // 172800 gives 3.
  return activity.repeat == ERepeat::kDaily ? now / kSecondsPerDay + 1 : kOnceDay;
}

// Compares the stored claim day with the one a claim made at `now` would get. Both sides must come
// from claimDay, which handleActiveGet also passes to the store.
bool taken(LobbyServices& services, int64_t userId, const ActivityDefinition& activity,
           int64_t now) {
  const std::optional<int64_t> last = services.store.lastClaimDay(userId, activity.id);
  // No stored claim means not taken; the test on `last` must come first, because an empty optional
  // may not be dereferenced.
  return last && *last == claimDay(activity, now);
}

}  // namespace

const std::vector<ActivityDefinition>& activityCatalog() {
  // Fields are positional, and omitted trailing ones keep the struct's defaults: activity 5 has no
  // reward and kNever, so handleActiveGet refuses it. Claims are stored under the id, so giving an
  // id to another activity would carry the old claims over to it.
  static const std::vector<ActivityDefinition> catalog{
      {1, 1, "新手任务", "完成3局游戏", "", 2000, ERepeat::kOnce, EMeasure::kHandsPlayed, 3},
      {2, 2, "胜利达人", "赢得5局游戏", "", 5000, ERepeat::kOnce, EMeasure::kHandsWon, 5},
      {3, 9, "看视频领金币", "每天看一段视频", "admob", 500, ERepeat::kDaily},
      {4, 0, "官方网站", "每天访问一次官网", "http://127.0.0.1/", 300, ERepeat::kDaily},
      {5, 8, "绑定手机", "绑定手机号码，用手机号码登录", ""},
      {6, 6, "分享给好友", "每天分享一次给微信好友", "", 1000, ERepeat::kDaily},
  };
  return catalog;
}

void handleActiveList(LobbySession& session, const W& envelope, LobbyServices& services) {
  if (!checkSender(session, envelope, services, envelope.activelistreq().userid())) return;
  const std::optional<Account> account = services.store.findAccount(session.userId());
  if (!account) {
    refuseRequest(session, envelope, services, "the account cannot be read");
    return;
  }
  // One reading of the clock serves the whole list, so all entries are judged against the same day
  // even if midnight passes during the loop.
  const int64_t now = nowSeconds();
  W answer;
  answer.set_messagetype(W::MActiveListRep);
  protocol::MActiveListRep& list = *answer.mutable_activelistrep();
  for (const ActivityDefinition& activity : activityCatalog()) {
    protocol::MActiveListRep_MActive& entry = *list.add_mactive();
    entry.set_stitle(activity.title);
    entry.set_mero(activity.description);
    entry.set_itype(activity.kind);
    entry.set_igold(activity.reward);
    entry.set_startime("2015-01-01");
    entry.set_overtime("2099-12-31");
    entry.set_active_id(activity.id);
    entry.set_ivalue(activity.target);
    entry.set_id(activity.id);
    entry.set_url(activity.url);
    // Progress and status are set for measured tasks only; the daily entries and the phone binding
    // go out with both fields unset.
    if (activity.measure != EMeasure::kNone) {
      // Progress stops at the target: 7 hands played against a target of 3 is sent as 3. The cap
      // also makes the cast to int below fit, since the target is an int.
      const int64_t progress = std::min<int64_t>(measured(activity, *account), activity.target);
      entry.set_progress(static_cast<int>(progress));
      // Taken is tested before ready, because a claimed task still has its target reached and
      // would otherwise show as ready again.
      entry.set_status(taken(services, account->userId, activity, now) ? kStatusTaken
                       : progress >= activity.target                   ? kStatusReady
                                                                       : 0);
    }
  }
  session.sendLobby(answer);
}

// Checks run from the cheapest fact to the binding one: sender, existence, reward, target, and
// last the claim in the store. Nothing is changed before claimActivity, so each earlier refusal
// leaves the account as it was.
void handleActiveGet(LobbySession& session, const W& envelope, LobbyServices& services) {
  const protocol::MActiveGetReq& request = envelope.activegetreq();
  if (!checkSender(session, envelope, services, request.userid())) return;
  const ActivityDefinition* activity = findActivity(request.activeid());
  const std::optional<Account> account = services.store.findAccount(session.userId());
  const std::string name = "activity " + std::to_string(request.activeid());
  if (activity == nullptr || !account) {
    refuseRequest(session, envelope, services, "no " + name);
    return;
  }
  if (activity->repeat == ERepeat::kNever || activity->reward <= 0) {
    refuseRequest(session, envelope, services, name + " gives no reward");
    return;
  }
  // The target is checked again here from the account just read, so the claim does not depend on
  // the status an earlier list showed. With 2 wins, activity 2 is refused as "at 2 of 5".
  if (activity->measure != EMeasure::kNone && measured(*activity, *account) < activity->target) {
    refuseRequest(session, envelope, services,
                  name + " is at " + std::to_string(measured(*activity, *account)) + " of " +
                      std::to_string(activity->target));
    return;
  }
  const int64_t now = nowSeconds();
  // The store decides whether this claim day is still free, and an empty result means it is not.
  // The same `now` supplies both the claim day and the claim time, so the two cannot fall on
  // different days.
  const std::optional<int64_t> coins = services.store.claimActivity(
      account->userId, activity->id, claimDay(*activity, now), activity->reward, now);
  if (!coins) {
    refuseRequest(session, envelope, services,
                  name + "'s reward is taken already" +
                      (activity->repeat == ERepeat::kDaily ? " today" : ""));
    return;
  }
  services.log.write(session.label() + ": user " + std::to_string(account->userId) + " took " +
                     std::to_string(activity->reward) + " coins from " + name);
  W answer;
  answer.set_messagetype(W::MActiveGetRep);
  // The wire holds 32 bits; a larger count is shown as the largest it can carry.
  answer.mutable_activegetrep()->set_igold(*coins > INT_MAX ? INT_MAX : static_cast<int>(*coins));
  session.sendLobby(answer);
}

}  // namespace devserver
