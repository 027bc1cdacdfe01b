// ddz-devserver: the local lobby, table and room-address server for the desktop client, its
// end-to-end tests and the run command. See --help for the flags.
#include "devserver/CommandLine.h"
#include "devserver/DevServer.h"
#include "devserver/ServerLog.h"
#include "devserver/store/PasswordHasher.h"
#include "devserver/store/Registration.h"
#include "devserver/store/Store.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

namespace {

// --add-account: the credential comes from stdin so it never shows in a process listing.
int addAccount(const devserver::DevServerConfig& config, const std::string& username) {
  devserver::ServerLog log;
  std::string credential;
  std::getline(std::cin, credential);
  if (!credential.empty() && credential.back() == '\r') credential.pop_back();
  const auto store = devserver::Store::open(config.dataDir, log);
  if (!store) return 1;
  const devserver::PasswordHasher hasher(config.passwordLimits);
  const auto userId =
      devserver::registerAccount(*store, hasher, log, username, credential,
                                 config.lobby.startingCoins, config.lobby.maxCredentialBytes);
  if (!userId) return 1;
  std::printf("created user %lld\n", static_cast<long long>(*userId));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = devserver::parseCommandLine(args);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "ddz-devserver: %s\n%s", error->c_str(), devserver::usageText().c_str());
    return 2;
  }
  auto& line = std::get<devserver::CommandLine>(parsed);
  if (line.help) {
    std::fputs(devserver::usageText().c_str(), stdout);
    return 0;
  }
  if (line.addAccount) return addAccount(line.config, *line.addAccount);

  devserver::DevServer server(std::move(line.config));
  if (!server.start()) return 1;
  server.stopOnSignals();
  std::printf("%s\n", devserver::formatListeningLine(server.ports()).c_str());
  std::fflush(stdout);
  server.run();
  return 0;
}
