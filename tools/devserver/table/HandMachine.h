// One hand at one table, from the deal to the settlement: the seeded deal, the calling and
// robbing in seat order, the doubling, the plays (every one classified and checked with the
// rule library, whatever the client thinks it played) and the settlement. No sockets and no
// clock: the table feeds it the seats' requests and, for bots and seats the server plays for,
// actFor(); it answers with envelopes through HandHost. Not thread-safe.
//
// The calling: seats 0, 1 and 2 are asked in turn (the client asks the seat after each answer
// itself). The first yes calls, each later yes robs (doubling the stake). When seat 0 called and
// somebody robbed, seat 0 has the last word; otherwise the asking ends after the third answer.
// The last seat that said yes is the landlord; nobody saying yes deals again.
#pragma once

#include "devserver/table/Deck.h"
#include "devserver/table/TableMessages.h"
#include "devserver/table/WildcardPlays.h"

#include "rules/CardTypes.h"
#include "table/model/OwnHand.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

enum class HandPhase { kCalling, kDoubling, kPlaying, kOver };

/// A seat as the hand needs it.
struct HandSeat {
  int64_t userId = 0;
  int64_t coins = 0;  ///< held when the hand begins: the settlement's limit, the doubling check
  int dubo = 1;       ///< open-hand multiplier of the start: 1, or 5 for a start with open cards
};

/// The room's figures.
struct HandRoom {
  int bet = 0;          ///< base score
  int ticket = 0;       ///< coins each seat pays per hand
  int maxPerScore = 0;  ///< fewest coins to double, and a farmer's cap per hand
};

struct HandSetup {
  int tableId = 0;
  HandRoom room;
  /// A wildcard room: each deal's wild rank is revealed with the landlord, plays are read with
  /// the wildcard rules and a play the player may count two ways is offered as a choice.
  bool wildcard = false;
  std::array<HandSeat, 3> seats{};
};

/// How a hand ended, for the store.
struct HandOutcome {
  int landlord = 0;
  bool landlordWon = false;
  bool spring = false;  ///< the losing side never played (the landlord: only its first lead)
  int bombs = 0;        ///< bombs and rockets played
  int64_t multiplier = 1;
  std::array<int64_t, 3> scores{};  ///< per seat, the ticket taken
  std::array<bool, 3> won{};
};

/// Where the hand's envelopes and its settlement go. Calls come from inside HandMachine's calls.
class HandHost {
 public:
  /// An envelope for one seat (its deal, its open-hand multiplier).
  virtual void sendToSeat(int seat, const TableEnvelope& envelope) = 0;
  /// An envelope for every seat.
  virtual void sendToAll(const TableEnvelope& envelope) = 0;
  /// Stores the outcome and returns each seat's coins after the hand (its `totalScore`).
  virtual std::array<int64_t, 3> settleHand(const HandOutcome& outcome) = 0;

 protected:
  ~HandHost() = default;
};

/// What a request did: accepted, or refused with the reason (for the log).
struct HandVerdict {
  std::string refusal;
  [[nodiscard]] bool accepted() const { return refusal.empty(); }
};

class HandMachine {
 public:
  static constexpr int kSeats = 3;

  /// `deals` (the table's shuffler) and `host` must outlive the machine.
  HandMachine(const HandSetup& setup, DealSource& deals, HandHost& host);
  HandMachine(const HandMachine&) = delete;
  HandMachine& operator=(const HandMachine&) = delete;

  /// Deals (RBeginCardResult to each seat) and asks seat 0 to call. Call once.
  void start();

  /// RRobRequest: the asked seat calls or robs (`rob`) or passes.
  HandVerdict answerCall(int seat, bool rob);
  /// RDubo: an open-hand multiplier of 2, 3 or 4, taken before the first answer by a seat that
  /// did not start with open cards and has taken none; RDuboResult goes to that seat.
  HandVerdict takeDubo(int seat, int dubo);
  /// RDouble: each seat once, after the landlord is fixed; doubling needs the room's
  /// `maxperscore` in coins.
  HandVerdict chooseDouble(int seat, bool doubled);
  /// RCardRequest CARD_CHU: the seat whose turn it is plays `cards`: ids it holds, none twice,
  /// one pattern, beating the last play unless it leads. In a wildcard room a play the server
  /// may count two ways (pattern or point) is not played yet: RCardTypeSelect offers the seat
  /// the two best readings, and a following CARD_CHU naming the counted ids of one of them
  /// plays that reading.
  HandVerdict play(int seat, CardSpan cards);
  /// RCardRequest CARD_PASS: the seat whose turn it is passes; a lead cannot be passed.
  HandVerdict pass(int seat);
  /// Acts for `seat` with the bot strategy when it has something to do; false when it has not.
  bool actFor(int seat);

  [[nodiscard]] HandPhase phase() const { return phase_; }
  /// True when `seat` has to act now (be asked, choose its double, play).
  [[nodiscard]] bool isPending(int seat) const;
  /// The step at which `seat`'s pending action began (0 when it has none): a timer armed for
  /// that action is stale once this changes.
  [[nodiscard]] uint64_t pendingSince(int seat) const;
  /// True between a deal and its first answer: the clients are still showing the deal.
  [[nodiscard]] bool awaitsFirstAnswer() const {
    return phase_ == HandPhase::kCalling && answers_ == 0;
  }
  /// The wild rank id 1..13 of a wildcard room's deal (revealed with the landlord); 0 otherwise.
  [[nodiscard]] int laizi() const { return laizi_; }
  /// The readings offered to the seat whose turn it is, while its choice is awaited.
  [[nodiscard]] const std::vector<WildcardReading>& offeredReadings() const { return offered_; }
  /// The landlord, -1 while the calling goes on.
  [[nodiscard]] int landlord() const { return landlord_; }
  [[nodiscard]] const OwnHand& hand(int seat) const {
    return hands_[static_cast<std::size_t>(seat)];
  }
  /// Deals made so far (more than one after redeals).
  [[nodiscard]] int deals() const { return deals_; }
  [[nodiscard]] const HandOutcome& outcome() const { return outcome_; }

  /// The running hand as `seat` needs it to come back (RReconnectResult), all but the players.
  void fillReconnect(int seat, protocol::RReconnectResult& out) const;

 private:
  struct CallAnswer {
    int seat = 0;
    bool rob = false;
  };
  struct CardAction {
    int seat = -1;           // -1: none yet
    std::vector<int> cards;  // empty: a pass
  };

  void deal();
  void fixLandlord(int seat);
  void startPlay();
  void advanceTurn();
  void finish(int winner);
  void recordAction(int seat, std::vector<int> cards);
  // The checks and the settling of a play; `mayOffer`: a choice of readings may be sent (not
  // for a seat the server plays for, which takes the best reading).
  HandVerdict playCards(int seat, CardSpan cards, bool mayOffer);
  [[nodiscard]] HandVerdict checkOwnCards(int seat, CardSpan cards) const;
  // Plays `type` for `seat`: `own` leave the hand, `announced` are the ids every seat is told.
  void settlePlay(int seat, const SPaiType& type, const std::vector<int>& own,
                  const std::vector<int>& announced);
  [[nodiscard]] int64_t multiplierSoFar() const;
  [[nodiscard]] HandVerdict checkTurn(int seat) const;
  [[nodiscard]] static bool isSeat(int seat) { return seat >= 0 && seat < kSeats; }

  HandSetup setup_;
  DealSource& dealSource_;
  HandHost& host_;
  HandPhase phase_ = HandPhase::kCalling;
  uint64_t step_ = 0;  // grows with every deal and every accepted action
  std::array<uint64_t, kSeats> pendingSince_{};
  int deals_ = 0;

  std::array<OwnHand, kSeats> hands_;
  std::array<int, Deal::kBottomCards> bottom_{};
  std::array<int, kSeats> dubo_{};  // the start's, raised by takeDubo

  // Calling.
  int asked_ = 0;
  int answers_ = 0;
  int firstCaller_ = -1;
  int lastYes_ = -1;
  int robs_ = 0;
  std::vector<CallAnswer> callAnswers_;  // this deal's, at most four

  // Doubling.
  int landlord_ = -1;
  int bottomBet_ = 1;
  std::array<bool, kSeats> chosen_{};
  std::array<bool, kSeats> doubled_{};

  // Playing.
  int turn_ = 0;
  int trickWinner_ = -1;  // the seat whose play stands; -1: the turn leads
  std::vector<int> trickCards_;
  SPaiType trickType_;
  std::array<int, kSeats> plays_{};  // plays (not passes) per seat, for the spring
  int bombs_ = 0;
  CardAction lastAction_, prevAction_;
  int laizi_ = 0;                         // wildcard rooms: this deal's wild rank id
  std::vector<WildcardReading> offered_;  // the choice awaited from turn_, if any

  HandOutcome outcome_;
};

}  // namespace devserver
