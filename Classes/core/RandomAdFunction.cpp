// Random forwarding among the ad commands.
#include "core/RandomAdFunction.h"

#include <cstdlib>  // lrand48, the generator the loading screen seeds
#include <utility>

#include "core/FunctionFactory.h"
#include "engine/base/Log.h"

// Splits the text into command names once; each call then filters out names that would loop back
// here and forwards its arguments to a random remaining one.
RandomAdFunction::RandomAdFunction(std::string text) : m_sText(std::move(text)) {
  for (std::string& name : splitString(m_sText, " ")) {
    if (!name.empty()) m_vNames.push_back(std::move(name));
  }
}

std::string RandomAdFunction::invoke(std::string args) {
  if (m_vNames.empty()) return "false";
  fn::FunctionFactory* factory = fn::FunctionFactory::getInstance();
  std::vector<const std::string*> usable;
  usable.reserve(m_vNames.size());
  for (const std::string& name : m_vNames) {
    // Checked afresh on each call, because the running commands differ from call to call.
    if (!fn::FunctionFactory::isRunningOnThisThread(name) &&
        !factory->isFunctionRegistered(name, this)) {
      usable.push_back(&name);
    }
  }
  if (usable.empty()) {
    engine::log("RandomAdFunction: every name leads back to itself, not forwarding");
    return "false";
  }
  // The list is not empty here, so the modulo is defined; with 3 usable names, a draw of 7 picks
  // index 1.
  const std::string& chosen = *usable[static_cast<std::size_t>(lrand48()) % usable.size()];
  return factory->invoke(chosen, args);
}
