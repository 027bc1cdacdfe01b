// The "ad" command: forwards each call to one command picked at random from a list of names
// (the ad providers the product settings name), so the host shows ads from several providers.
#pragma once

#include <string>
#include <vector>

#include "core/Function.h"

class RandomAdFunction : public fn::Function {
 public:
  /// The names are the blank-separated words of `text` (empty words are dropped, so two blanks
  /// in a row add no name); `text` itself is kept.
  explicit RandomAdFunction(std::string text);

  /// Forwards to fn::FunctionFactory::invoke(name, args) for the name at index lrand48() modulo
  /// the number of usable names and returns its answer. A name is not usable while it is being
  /// run on this thread (its own registered name, or any command that led here), nor when it is
  /// this very object's registration, since forwarding there would never end. With no usable
  /// name the answer is "false". Runs on the calling thread; uses the process-wide POSIX
  /// generator, which the loading screen seeds.
  std::string invoke(std::string args) override;

  [[nodiscard]] const std::vector<std::string>& getNames() const { return m_vNames; }
  [[nodiscard]] const std::string& getText() const { return m_sText; }

 private:
  std::vector<std::string> m_vNames;  // never an empty name
  std::string m_sText;                // the text the names came from
};
