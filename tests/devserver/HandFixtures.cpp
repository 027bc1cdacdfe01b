// Rank notation and the recording host.
#include "HandFixtures.h"

#include <gtest/gtest.h>

namespace devserver_test {

namespace {

// The position in this string carries meaning: index 0 is the ace, so position plus one is the
// rank digit of an id. Reordering it would break digitOf and ranksOf together.
constexpr std::string_view kRanks = "A23456789TJQK";  // digit 1..13 of a suited id

int digitOf(char rank) {
  const std::size_t at = kRanks.find(rank);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

}  // namespace

// Ids come back in the order of the characters. Suits are tried from 0 up, so a second '3' finds
// id 3 taken and gets 1 * 13 + 3 = 16.
std::vector<int> CardPool::take(std::string_view ranks) {
  std::vector<int> ids;
  for (const char rank : ranks) {
    if (rank == 'w' || rank == 'W') {
      const int id = rank == 'w' ? 53 : 54;
      EXPECT_FALSE(taken_.test(id)) << "joker " << rank << " twice";
      taken_.set(id);
      ids.push_back(id);
      continue;
    }
    const int digit = digitOf(rank);
    EXPECT_NE(digit, 0) << "no rank " << rank;
    int id = 0;
    for (int suit = 0; suit < 4 && id == 0; ++suit) {
      if (!taken_.test(suit * 13 + digit)) id = suit * 13 + digit;
    }
    EXPECT_NE(id, 0) << "no " << rank << " left";
    // A rank whose four suits are gone adds no id, which leaves the result shorter than the text.
    if (id == 0) continue;
    taken_.set(id);
    ids.push_back(id);
  }
  return ids;
}

// Returns fewer than count ids, with no failure of its own, once the pool runs dry.
std::vector<int> CardPool::takeRest(std::size_t count) {
  std::vector<int> ids;
  for (int id = 1; id <= 54 && ids.size() < count; ++id) {
    if (taken_.test(id)) continue;
    taken_.set(id);
    ids.push_back(id);
  }
  return ids;
}

devserver::Deal makeDeal(std::string_view seat0, std::string_view seat1, std::string_view seat2,
                         std::string_view bottom) {
  CardPool pool;
  const std::array<std::string_view, 4> specs{seat0, seat1, seat2, bottom};
  std::array<std::vector<int>, 4> parts;
  for (std::size_t i = 0; i < specs.size(); ++i) parts[i] = pool.take(specs[i]);
  // Filling waits for a second pass because an empty seat 0 would otherwise take ids 1..17 before
  // a later spec could claim its named cards.
  for (std::size_t i = 0; i < specs.size(); ++i) {
    if (specs[i].empty()) parts[i] = pool.takeRest(i == 3 ? 3 : 17);
  }
  devserver::Deal deal;
  for (std::size_t seat = 0; seat < 3; ++seat) {
    EXPECT_EQ(parts[seat].size(), 17u) << "seat " << seat;
    // EXPECT_EQ lets the function go on, so the smaller of the two sizes keeps a wrong-sized part
    // from being read or written past its end.
    std::copy_n(parts[seat].begin(), std::min<std::size_t>(17, parts[seat].size()),
                deal.hands[seat].begin());
  }
  EXPECT_EQ(parts[3].size(), 3u) << "bottom";
  std::copy_n(parts[3].begin(), std::min<std::size_t>(3, parts[3].size()), deal.bottom.begin());
  return deal;
}

std::vector<int> cardsOf(std::string_view ranks) {
  CardPool pool;
  return pool.take(ranks);
}

std::string ranksOf(const std::vector<int>& ids) {
  std::string text;
  for (const int id : ids) {
    if (id == 53 || id == 54) {
      text += id == 53 ? 'w' : 'W';
    } else if (id >= 1 && id <= 52) {
      // Undoes suit * 13 + digit: id 16 gives 15 % 13 = 2, which is '3'.
      text += kRanks[static_cast<std::size_t>((id - 1) % 13)];
    } else {
      text += '?';
    }
  }
  return text;
}

devserver::Deal FixedDeals::next() {
  if (deals_.empty()) {
    ADD_FAILURE() << "a deal more than the test queued";
    return devserver::Shuffler(1, 1).next();
  }
  devserver::Deal deal = deals_.front();
  deals_.pop_front();
  return deal;
}

// The coins field stays as the test set it; the new totals exist only in the returned array.
std::array<int64_t, 3> RecordingHost::settleHand(const devserver::HandOutcome& outcome) {
  outcomes.push_back(outcome);
  std::array<int64_t, 3> totals{};
  for (std::size_t seat = 0; seat < 3; ++seat) totals[seat] = coins[seat] + outcome.scores[seat];
  return totals;
}

std::vector<std::string> RecordingHost::kinds() const {
  std::vector<std::string> out;
  for (const Sent& s : sent) {
    out.push_back((s.seat < 0 ? std::string("all ") : "seat " + std::to_string(s.seat) + " ") +
                  W::RMessageType_Name(s.envelope.messagetype()));
  }
  return out;
}

const RecordingHost::W& RecordingHost::last(W::RMessageType kind) const {
  for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
    if (it->envelope.messagetype() == kind) return it->envelope;
  }
  ADD_FAILURE() << "nothing of kind " << W::RMessageType_Name(kind) << " was sent";
  // Static, because the caller gets a reference that must outlive this call.
  static const W empty;
  return empty;
}

}  // namespace devserver_test
