// Guest logins per second with 50 concurrent clients on loopback. Each login is the client's
// own road to it: connect, version check, login with an empty account (a new guest: a
// credential hashed and an account written to SQLite), close. The server runs in-process on
// OS-picked ports with a fresh data folder; the figure is items_per_second.
// Arguments: the hash limits (0: the fastest, 1: libsodium's interactive, the default) and the
// server's hashing threads.
#include "devserver/DevServerThread.h"
#include "devserver/client/LobbyClient.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kClients = 50;

// A data folder under /tmp, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ddz-devserver-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// One client's share: `logins` guest logins, each on a fresh connection; counts the ones that
// reached LOGINOK.
void loginGuests(uint16_t port, int logins, std::atomic<int>& succeeded) {
  for (int i = 0; i < logins; ++i) {
    devserver::LobbyClient client;
    if (!client.connect(port)) continue;
    const auto version = client.checkVersion();
    if (!version) continue;
    const auto login = client.login("", "");
    if (login && login->loginresulttype() == protocol::MLoginResult::LOGINOK) ++succeeded;
  }
}

void BM_GuestLogins(benchmark::State& state) {
  const bool interactive = state.range(0) != 0;
  ScratchFolder folder;
  devserver::DevServerConfig config;
  config.lobbyPort = config.tablePort = config.httpPort = 0;
  config.dataDir = folder.path();
  config.passwordLimits =
      interactive ? devserver::PasswordLimits::interactive() : devserver::PasswordLimits::fastest();
  config.hashThreads = static_cast<unsigned>(state.range(1));
  config.logSink = [](const std::string&) {};  // a line per connection would measure the terminal
  devserver::DevServerThread server(std::move(config));
  if (folder.path().empty() || !server.isRunning()) {
    state.SkipWithError("the dev server did not start");
    return;
  }
  const uint16_t port = server.ports().lobby;
  // Enough logins per client that thread start-up is noise, few enough with slow hashing.
  const int loginsPerClient = interactive ? 1 : 20;

  int64_t total = 0;
  for (auto _ : state) {
    std::atomic<int> succeeded{0};
    std::vector<std::thread> clients;
    clients.reserve(kClients);
    for (int c = 0; c < kClients; ++c) {
      clients.emplace_back(loginGuests, port, loginsPerClient, std::ref(succeeded));
    }
    for (auto& client : clients) client.join();
    if (succeeded != kClients * loginsPerClient) {
      state.SkipWithError("a login failed");
      return;
    }
    total += succeeded;
  }
  state.SetItemsProcessed(total);
  state.counters["clients"] = kClients;
}

BENCHMARK(BM_GuestLogins)
    ->ArgNames({"interactive", "hash_threads"})
    ->Args({0, 2})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
