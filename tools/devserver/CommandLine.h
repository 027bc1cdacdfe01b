// The flags of ddz-devserver.
#pragma once

#include "devserver/DevServerConfig.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace devserver {

struct CommandLine {
  DevServerConfig config;
  /// --add-account NAME: create this registered account (credential on stdin) and exit.
  std::optional<std::string> addAccount;
  bool help = false;
};

/// Reads the arguments after the program name. Returns the settings, or a one-line error
/// naming the flag at fault.
[[nodiscard]] std::variant<CommandLine, std::string> parseCommandLine(
    const std::vector<std::string>& args);

/// The usage text printed by --help and after an error.
[[nodiscard]] std::string usageText();

}  // namespace devserver
