// The table server's hand logic alone, bots only: hands per second on one thread with 100 tables
// at once, no sockets. Each table is a HandMachine over its own seeded shuffle; the tables take
// one action in turn, as a server's network thread interleaves them, and a finished table deals
// its next hand. Every envelope the hands send is built; with framed = 1 each is also framed once,
// as it would be for one player at the table. The figure is items_per_second (hands).
#include "devserver/table/Deck.h"
#include "devserver/table/HandMachine.h"

#include "protocol/FrameWriter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kTables = 100;

class BotTable final : public devserver::HandHost {
 public:
  BotTable(int tableId, bool framed)
      : shuffler_(2024, static_cast<uint64_t>(tableId)), framed_(framed) {
    setup_.tableId = tableId;
    setup_.room = {50, 10, 2000};  // room 1
    for (int seat = 0; seat < 3; ++seat) {
      setup_.seats[static_cast<std::size_t>(seat)] = {3 * tableId + seat,
                                                      coins_[static_cast<std::size_t>(seat)], 1};
    }
  }

  void deal() {
    for (std::size_t seat = 0; seat < 3; ++seat) setup_.seats[seat].coins = coins_[seat];
    hand_ = std::make_unique<devserver::HandMachine>(setup_, shuffler_, *this);
    hand_->start();
  }
  // One action of the first seat that has something to do; true when the hand ended with it.
  bool step() {
    for (int seat = 0; seat < 3; ++seat) {
      if (hand_->actFor(seat)) break;
    }
    return hand_->phase() == devserver::HandPhase::kOver;
  }

  void sendToSeat(int, const devserver::TableEnvelope& envelope) override { sent(envelope); }
  void sendToAll(const devserver::TableEnvelope& envelope) override { sent(envelope); }
  std::array<int64_t, 3> settleHand(const devserver::HandOutcome& outcome) override {
    for (std::size_t seat = 0; seat < 3; ++seat) {
      coins_[seat] += outcome.scores[seat];
      if (coins_[seat] < 1000) coins_[seat] = 10000;  // bots are topped up as at the server
    }
    return coins_;
  }

  [[nodiscard]] std::size_t bytes() const { return bytes_; }

 private:
  void sent(const devserver::TableEnvelope& envelope) {
    if (framed_) bytes_ += protocol::buildFrame(envelope).size();
  }

  devserver::Shuffler shuffler_;
  devserver::HandSetup setup_;
  std::array<int64_t, 3> coins_{10000, 10000, 10000};
  std::unique_ptr<devserver::HandMachine> hand_;
  bool framed_ = false;
  std::size_t bytes_ = 0;
};

// One iteration: every table plays one hand to its settlement, all 100 interleaved.
void BM_BotHands(benchmark::State& state) {
  const bool framed = state.range(0) != 0;
  std::vector<std::unique_ptr<BotTable>> tables;
  for (int id = 1; id <= kTables; ++id) tables.push_back(std::make_unique<BotTable>(id, framed));
  int64_t hands = 0;
  std::vector<BotTable*> running;
  for (auto _ : state) {
    running.clear();
    for (auto& table : tables) {
      table->deal();
      running.push_back(table.get());
    }
    while (!running.empty()) {
      for (std::size_t i = 0; i < running.size();) {
        if (running[i]->step()) {
          running[i] = running.back();  // the order of tables is invisible here
          running.pop_back();
          ++hands;
        } else {
          ++i;
        }
      }
    }
  }
  state.SetItemsProcessed(hands);
  state.counters["tables"] = kTables;
  std::size_t bytes = 0;
  for (const auto& table : tables) bytes += table->bytes();
  if (framed && hands > 0) state.counters["bytes_per_hand"] = static_cast<double>(bytes) / hands;
}

BENCHMARK(BM_BotHands)->ArgName("framed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
