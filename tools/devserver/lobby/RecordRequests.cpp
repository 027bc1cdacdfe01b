// Paging the game record and the rankings.
#include "devserver/lobby/RecordRequests.h"

#include "devserver/lobby/LobbyClock.h"
#include "devserver/lobby/LobbyServices.h"
#include "devserver/lobby/LobbySession.h"
#include "devserver/lobby/Refusal.h"
#include "devserver/store/Store.h"

#include "MasterMessage.pb.h"

#include <cstdint>

namespace devserver {

namespace {

using W = protocol::MMessageWrapper;

constexpr int kMaxHistoryPage = 20;
constexpr int kMaxRankingPage = 50;

// Pages of `size` needed for `total` lines.
int pagesFor(int64_t total, int size) {
  // Rounds up: 41 lines at 20 a page give 60 / 20 = 3 pages, 40 give 59 / 20 = 2, and 0 give none.
  // `size` must be at least 1, which both handlers check before they call.
  const int64_t pages = (total + size - 1) / size;
  // The result is an int, so a larger 64-bit quotient is capped instead of being cut to a wrong
  // number.
  return pages > INT32_MAX ? INT32_MAX : static_cast<int>(pages);
}

}  // namespace

void handleHistory(LobbySession& session, const W& envelope, LobbyServices& services) {
  const protocol::MHistory& request = envelope.history();
  if (!checkSender(session, envelope, services, request.userid())) return;
  // These bounds keep the divisor in pagesFor above zero and the offset below from going negative.
  // MHistory has no failure answer, so a refusal here shows only in the log.
  if (request.page() < 1 || request.pagesize() < 1 || request.pagesize() > kMaxHistoryPage) {
    refuseRequest(session, envelope, services,
                  "page " + std::to_string(request.page()) + " of " +
                      std::to_string(request.pagesize()) + " lines (pages from 1, 1 to " +
                      std::to_string(kMaxHistoryPage) + " lines)");
    return;
  }
  const int64_t userId = session.userId();
  const int size = request.pagesize();
  W answer;
  answer.set_messagetype(W::MHistoryResult);
  protocol::MHistoryResult& result = *answer.mutable_historyresult();
  result.set_userid(userId);
  result.set_count(pagesFor(services.store.countHistory(userId), size));
  result.set_page(request.page());
  result.set_pagesize(size);
  // Page 3 of 20 lines skips (3 - 1) * 20 = 40 lines. The cast comes before the multiplication so
  // that a very large page number does not overflow an int.
  const std::vector<HistoryEntry> lines =
      services.store.findHistory(userId, static_cast<int64_t>(request.page() - 1) * size, size);
  // Calling mutable_historyrecord() is enough to mark the field as present, so an empty page must
  // not reach it.
  if (!lines.empty()) {
    protocol::MHistoryResult_MHistoryRecord& records = *result.mutable_historyrecord();
    for (const HistoryEntry& line : lines) {
      protocol::MHistoryResult_MHistoryRecordEntity& entity = *records.add_record();
      entity.set_roomid(line.roomId);
      entity.set_bet(line.bet);
      entity.set_score(line.score);
      entity.set_wintype(line.winType);
      entity.set_date(localDate(line.at));
      entity.set_time(localTime(line.at));
      entity.set_dubo(line.dubo);
      entity.set_jiabei(line.doubled);
      entity.set_dipaibet(line.bottomBet);
      entity.set_spring(line.spring);
      entity.set_bombs(line.bombs);
    }
  }
  session.sendLobby(answer);
}

void handleScoreRank(LobbySession& session, const W& envelope, LobbyServices& services) {
  const protocol::MScoreRank& request = envelope.scorerank();
  // checkSender does not fit here: the request's `userid` holds a ranking number, not an account,
  // so only the login itself can be checked.
  if (session.userId() == 0) {
    refuseRequest(session, envelope, services, "not logged in");
    return;
  }
  const int64_t kind = request.userid();
  // `kind` comes from the client and is later cast to RankKind, so its range has to be settled
  // first.
  if (kind < 0 || kind >= kRankKinds || request.page() < 1 || request.pagesize() < 1 ||
      request.pagesize() > kMaxRankingPage) {
    refuseRequest(session, envelope, services,
                  "ranking " + std::to_string(kind) + ", page " + std::to_string(request.page()) +
                      " of " + std::to_string(request.pagesize()) + " (rankings 0 to " +
                      std::to_string(kRankKinds - 1) + ", pages from 1, 1 to " +
                      std::to_string(kMaxRankingPage) + " accounts)");
    return;
  }
  const int size = request.pagesize();
  const int64_t offset = static_cast<int64_t>(request.page() - 1) * size;
  W answer;
  answer.set_messagetype(W::MScoreRankResult);
  protocol::MScoreRankResult& result = *answer.mutable_scorerankresult();
  result.set_userid(kind);
  result.set_count(pagesFor(services.store.countAccounts(), size));
  result.set_page(request.page());
  result.set_pagesize(size);
  result.set_updatetime(localDate(nowSeconds()) + " " + localTime(nowSeconds()));
  // Unlike the history answer, this creates the record list even when no account falls on the
  // page.
  protocol::MScoreRankResult_MScoreRankRecord& records = *result.mutable_scorerankrecord();
  // Places run on across pages: page 2 of 50 starts from offset 50, so its first account gets rank
  // 51. Accounts with equal values still get different ranks.
  int64_t place = offset;
  for (const RankEntry& entry :
       services.store.findRanking(static_cast<RankKind>(kind), offset, size)) {
    protocol::MScoreRankResult_MScoreRankRecordEntity& entity = *records.add_record();
    entity.set_nickname(entry.nickname);
    entity.set_score(entry.value);
    entity.set_gender(entry.sex);
    entity.set_userid(entry.userId);
    entity.set_rank(static_cast<int>(++place));
  }
  session.sendLobby(answer);
}

}  // namespace devserver
