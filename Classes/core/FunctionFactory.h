// The string-command bridge: any screen runs a named command with one text argument and gets a
// text back. A registered command object answers first, then a registered callback, then the
// host (HostBridge::callLocalString).
//
// Threads: registration runs on the engine thread, lookups on the engine thread and, through the
// host's inward call, on host threads. The name tables sit behind one lock that is held only
// for a lookup or a registration and released before the chosen command runs, so a command may
// issue further commands.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "core/Function.h"

namespace fn {

class FunctionFactory {
 public:
  /// A command served by a plain function: argument text in, answer out.
  using StringCallback = std::function<std::string(std::string)>;

  /// The one factory, created on first use with no command registered; never destroyed.
  /// Any thread.
  static FunctionFactory* getInstance();

  /// Registers `f` under `name` and takes ownership of it (it must come from new). An object
  /// registered before under that name is deleted once no running invoke still uses it. A null
  /// `f` unregisters the name. Registering an object that is already registered (under any
  /// name) shares the one ownership, so it is deleted once, when its last name lets it go.
  void addFunction(const std::string& name, Function* f);
  /// Registers `callback` under `name`, replacing an earlier one; an empty callback
  /// unregisters the name.
  void addCallback(const std::string& name, StringCallback callback);
  /// True when a command object is registered under `name`. Never adds an entry.
  [[nodiscard]] bool containsFunction(const std::string& name) const;
  /// True when `f` is the command object registered under `name`.
  [[nodiscard]] bool isFunctionRegistered(const std::string& name, const Function* f) const;

  /// Runs the command `name` with `args`: the registered command object's answer, else the
  /// registered callback's, else the host's (empty text without a host). Logs " <name> " on the
  /// debug log; the arguments are never logged (they may carry an order number or a login
  /// credential). Runs the command on the calling thread, with the factory's lock released.
  std::string invoke(const std::string& name, const std::string& args);

  /// True while the calling thread is running command `name` through invoke (possibly several
  /// levels up). Lets a forwarding command refuse to forward into a command that is already
  /// running it, which would never end.
  [[nodiscard]] static bool isRunningOnThisThread(const std::string& name);

  /// Unregisters every command and callback (test fixtures and a full reset).
  void clear();

  FunctionFactory(const FunctionFactory&) = delete;
  FunctionFactory& operator=(const FunctionFactory&) = delete;

 private:
  FunctionFactory() = default;
  ~FunctionFactory() = default;

  mutable std::mutex m_mMutex;  // guards the three tables; never held while a command runs
  std::map<std::string, std::shared_ptr<Function>> m_mFunctions;              // never a null entry
  std::map<std::string, std::shared_ptr<const StringCallback>> m_mCallbacks;  // never an empty one
  std::map<const Function*, std::weak_ptr<Function>> m_mOwners;  // one ownership per object
};

}  // namespace fn
