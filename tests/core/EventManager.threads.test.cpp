// The event queue under several producer threads and one consumer: nothing lost, nothing
// doubled, each producer's events in its own order. Also runs under the thread sanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/EventManager.h"
#include "core/GameEvent.h"

namespace {

// Declared first, so the threads race for the queue's creation.
TEST(EventManagerThreads, FirstUseFromSeveralThreadsCreatesOneQueue) {
  constexpr int kThreads = 8;
  std::vector<EventManager*> seen(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back(
        [&, t] { seen[static_cast<size_t>(t)] = EventManager::sharedEventManager(); });
  for (std::thread& t : threads) t.join();
  for (EventManager* queue : seen) EXPECT_EQ(queue, seen[0]);
}

TEST(EventManagerThreads, ProducersAndAConsumerShareTheQueue) {
  constexpr int kProducers = 4;
  constexpr int kEventsEach = 5000;
  EventManager* queue = EventManager::sharedEventManager();
  queue->clear();

  std::atomic<bool> go{false};
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&, p] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < kEventsEach; ++i) {
        // Body "<producer> <index>"; the kind tells the producer apart as well.
        auto type = static_cast<EGameMessageType>(p);
        queue->in(
            new GameEvent(new GameMessage(type, std::to_string(p) + " " + std::to_string(i))));
      }
    });
  }

  std::vector<int> nextIndex(kProducers, 0);
  int received = 0;
  bool inOrder = true;
  std::thread consumer([&] {
    while (received < kProducers * kEventsEach) {
      GameEvent* event = queue->out();
      if (event == nullptr) {
        std::this_thread::yield();
        continue;
      }
      const GameMessage* message = event->getGameMessage();
      const int producer = static_cast<int>(message->getMessageType());
      const std::string expected =
          std::to_string(producer) + " " + std::to_string(nextIndex[static_cast<size_t>(producer)]);
      if (message->getMessageBody() != expected) inOrder = false;
      ++nextIndex[static_cast<size_t>(producer)];
      ++received;
      delete event;
    }
  });

  go.store(true);
  for (std::thread& t : producers) t.join();
  consumer.join();

  EXPECT_TRUE(inOrder);
  for (int p = 0; p < kProducers; ++p)
    EXPECT_EQ(nextIndex[static_cast<size_t>(p)], kEventsEach) << p;
  EXPECT_EQ(queue->out(), nullptr);
}

}  // namespace
