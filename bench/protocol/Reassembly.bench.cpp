// Reassembly throughput: a realistic mix of table frames (whole hands) delivered to
// NetworkManager::recvRoom in chunks of 1, 7, 64 and 4096 bytes, each frame parsed into its own
// envelope and queued, then taken off the queue and deleted, as the frame loop would. Beside
// it, plain ParseFromArray of the same frames: into a fresh heap envelope per frame (the least
// any receiver that hands envelopes on must do) and into one reused envelope (the floor).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "RoomMessage.pb.h"
#include "core/EventManager.h"
#include "core/GameEvent.h"
#include "core/NetworkManager.h"
#include "tests/workloads/TableWorkload.h"

namespace {

const testing_support::TableWorkload& workload() {
  static const testing_support::TableWorkload w = testing_support::makeTableWorkload(20);
  return w;
}

void drainQueue() {
  EventManager* queue = EventManager::sharedEventManager();
  while (GameEvent* event = queue->out()) delete event;
}

void BM_Reassembly(benchmark::State& state) {
  const std::string& stream = workload().stream;
  const std::size_t chunk = static_cast<std::size_t>(state.range(0));
  NetworkManager* net = NetworkManager::sharedNetworkManager();
  for (auto _ : state) {
    for (std::size_t pos = 0; pos < stream.size(); pos += chunk) {
      const std::size_t n = std::min(chunk, stream.size() - pos);
      net->recvRoom(stream.data() + pos, static_cast<unsigned>(n));
    }
    drainQueue();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
  state.counters["frames"] = static_cast<double>(workload().frames.size());
}
BENCHMARK(BM_Reassembly)->Arg(1)->Arg(7)->Arg(64)->Arg(4096);

void BM_PlainParseFreshEnvelope(benchmark::State& state) {
  const testing_support::TableWorkload& w = workload();
  for (auto _ : state) {
    // Envelope bytes start after each frame's one- or two-byte prefix.
    for (const std::string& frame : w.frames) {
      const std::size_t prefix = (static_cast<unsigned char>(frame[0]) & 0x80) ? 2 : 1;
      auto envelope = std::make_unique<protocol::RMessageWrapper>();
      benchmark::DoNotOptimize(
          envelope->ParseFromArray(frame.data() + prefix, static_cast<int>(frame.size() - prefix)));
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * w.stream.size()));
}
BENCHMARK(BM_PlainParseFreshEnvelope);

void BM_PlainParseKeptEnvelopes(benchmark::State& state) {
  const testing_support::TableWorkload& w = workload();
  std::vector<std::unique_ptr<protocol::RMessageWrapper>> kept;
  kept.reserve(w.frames.size());
  for (auto _ : state) {
    for (const std::string& frame : w.frames) {
      const std::size_t prefix = (static_cast<unsigned char>(frame[0]) & 0x80) ? 2 : 1;
      auto envelope = std::make_unique<protocol::RMessageWrapper>();
      benchmark::DoNotOptimize(
          envelope->ParseFromArray(frame.data() + prefix, static_cast<int>(frame.size() - prefix)));
      kept.push_back(std::move(envelope));
    }
    kept.clear();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * w.stream.size()));
}
BENCHMARK(BM_PlainParseKeptEnvelopes);

void BM_PlainParseReusedEnvelope(benchmark::State& state) {
  const testing_support::TableWorkload& w = workload();
  protocol::RMessageWrapper envelope;
  for (auto _ : state) {
    for (const std::string& frame : w.frames) {
      const std::size_t prefix = (static_cast<unsigned char>(frame[0]) & 0x80) ? 2 : 1;
      benchmark::DoNotOptimize(
          envelope.ParseFromArray(frame.data() + prefix, static_cast<int>(frame.size() - prefix)));
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * w.stream.size()));
}
BENCHMARK(BM_PlainParseReusedEnvelope);

}  // namespace
