// Settlement figures: outcome, coins, floating scores, ad and share commands.
#include "table/model/Settlement.h"

#include <algorithm>  // std::clamp, std::max
#include <limits>

#include "RoomMessage.pb.h"

namespace {

// Turns the figures of a settled hand into what the table shows, and builds the host commands for
// ads and sharing. Nothing is kept between calls; each function works from its arguments alone.
// The overload of getOwnCoinsAfterHand that takes a message entry only unpacks it and passes on to
// the plain one, which holds the rule. Coin sums go through addSaturated and then notBelowZero, so
// an overflow stops at an int64 limit and a debt shows as 0.
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

// a + b, saturated instead of overflowing.
int64_t addSaturated(int64_t a, int64_t b) {
  // Signed overflow is undefined, so the limit is tested before adding. kInt64Max - b cannot
  // overflow itself while b is positive, and the next test mirrors this for negative b.
  if (b > 0 && a > kInt64Max - b) return kInt64Max;
  if (b < 0 && a < kInt64Min - b) return kInt64Min;
  return a + b;
}

int64_t notBelowZero(int64_t coins) {
  return std::max<int64_t>(coins, 0);
}

// The trailing space is the only separator between the text and the image path that
// getShareCommand appends.
constexpr const char* kShareText = "云雀纸牌小馆 我在玩斗地主你也来玩吧 ";

}  // namespace

bool Settlement::isWin(int wintype) {
  return wintype == protocol::RCardEndResult_RScoreEnd::DIZHU_WIN ||
         wintype == protocol::RCardEndResult_RScoreEnd::NONGMIN_WIN;
}

int Settlement::getBalanceType(int wintype) {
  // The win types run 1..4 in the same order as the pictures 0..3.
  if (wintype < protocol::RCardEndResult_RScoreEnd::DIZHU_WIN ||
      wintype > protocol::RCardEndResult_RScoreEnd::NONGMIN_LOSE) {
    return -1;
  }
  // For NONGMIN_WIN this is 3 - 1 + 0 = 2, which is kBalanceNongminWin.
  return wintype - protocol::RCardEndResult_RScoreEnd::DIZHU_WIN + kBalanceDizhuWin;
}

CoinsAfterHand Settlement::getOwnCoinsAfterHand(int64_t coins, int score,
                                                std::optional<int64_t> totalScore, int maxperscore,
                                                bool landlord) {
  CoinsAfterHand after;
  // Presence decides, not the value: a sent total of 0 leaves the player with 0 coins, and `added`
  // stays 0 on this path.
  if (totalScore) {
    after.coins = notBelowZero(*totalScore);
    after.fromTotalScore = true;
    return after;
  }
  // int32 doubled fits in int64.
  const int64_t cap = std::max<int64_t>(maxperscore, 0) * (landlord ? 2 : 1);
  // The cap is at least 0, so the bounds are in the order std::clamp requires. With maxperscore
  // 500, a score of -1200 becomes -1000 for the landlord and -500 for another seat.
  after.added = std::clamp<int64_t>(score, -cap, cap);
  after.coins = notBelowZero(addSaturated(coins, after.added));
  return after;
}

CoinsAfterHand Settlement::getOwnCoinsAfterHand(int64_t coins,
                                                const protocol::RCardEndResult_RScoreEnd& entry,
                                                int maxperscore, bool landlord) {
  std::optional<int64_t> totalScore;
  // An absent field must stay distinct from a sent 0, because only the absent one leads to the
  // capped score.
  if (entry.has_totalscore()) totalScore = entry.totalscore();
  return getOwnCoinsAfterHand(coins, entry.score(), totalScore, maxperscore, landlord);
}

int64_t Settlement::getOpponentCoinsAfterHand(int64_t coins, int64_t score) {
  return notBelowZero(addSaturated(coins, score));
}

FloatingScore Settlement::getFloatingScore(int score, int ticket) {
  // In 64 bits: two int32 values cannot overflow there, and |v| always exists.
  const int64_t v = static_cast<int64_t>(score) + ticket;
  FloatingScore floating;
  // An exact zero is not a win: score -50 with ticket 50 gives "0" and the loss picture.
  floating.win = v > 0;
  if (v > 0) {
    floating.text = "+" + std::to_string(v);
  } else if (v < 0) {
    floating.text = "-" + std::to_string(-v);
  } else {
    floating.text = "0";
  }
  return floating;
}

std::string Settlement::formatCoins(int64_t coins) {
  return std::to_string(coins);
}

bool Settlement::canDouble(int64_t coins, int maxperscore) {
  return coins >= maxperscore;
}

const char* Settlement::getInterstitialAdCommand(int adProvider, bool preferredRegistered) {
  switch (adProvider) {
    case 1:
      return "allad";
    case 2:
      return "gdtad";
    case 3:
      return "admob";
    case 4:
      return nullptr;
    case 5:
      return "baiduad";
    case 6:
      return "baidugdtad";
    case 7:
      return preferredRegistered ? kPreferredAdCommand : "admobgdtad";
    case 8:
      return "admobbaiduad";
    default:
      return "gdtad";
  }
}

std::optional<ShareCommand> Settlement::getShareCommand(int tag, const std::string& imagePath) {
  switch (tag) {
    case kShareTimeline:
      return ShareCommand{"weixin", std::string("sendTimeline image ") + kShareText + imagePath};
    case kShareSession:
      return ShareCommand{"weixin", std::string("sendSession image ") + kShareText + imagePath};
    case kShareQQ:
      return ShareCommand{"qq", std::string("shareqq image ") + kShareText + imagePath};
    default:
      return std::nullopt;
  }
}
