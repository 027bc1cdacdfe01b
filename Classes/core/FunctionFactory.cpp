// Name tables, dispatch order and the host fallback of the string-command bridge.
#include "core/FunctionFactory.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/HostBridge.h"
#include "engine/base/Log.h"

namespace fn {
namespace {

// Names of the commands this thread is running through invoke, innermost last.
std::vector<std::string>& runningNames() {
  thread_local std::vector<std::string> names;
  return names;
}

// Marks `name` as running on this thread for the scope of one dispatch.
class RunningMark {
 public:
  explicit RunningMark(const std::string& name) { runningNames().push_back(name); }
  ~RunningMark() { runningNames().pop_back(); }
  RunningMark(const RunningMark&) = delete;
  RunningMark& operator=(const RunningMark&) = delete;
};

}  // namespace

FunctionFactory* FunctionFactory::getInstance() {
  static FunctionFactory* factory = new FunctionFactory();  // host threads may call in until exit
  return factory;
}

void FunctionFactory::addFunction(const std::string& name, Function* f) {
  std::shared_ptr<Function>
      replaced;  // let go after the lock, since its destructor may do anything
  {
    std::lock_guard<std::mutex> lock(m_mMutex);
    auto entry = m_mFunctions.find(name);
    if (entry != m_mFunctions.end() && entry->second.get() == f) return;
    if (entry != m_mFunctions.end()) {
      replaced = std::move(entry->second);
      m_mFunctions.erase(entry);
    }
    if (f != nullptr) {
      std::shared_ptr<Function> owned = m_mOwners[f].lock();
      if (!owned) {
        owned.reset(f);
        m_mOwners[f] = owned;
      }
      m_mFunctions.emplace(name, std::move(owned));
    }
    // Forget objects that are gone, so a new object at a reused address starts its own ownership.
    for (auto owner = m_mOwners.begin(); owner != m_mOwners.end();) {
      if (owner->second.expired()) {
        owner = m_mOwners.erase(owner);
      } else {
        ++owner;
      }
    }
  }
}

void FunctionFactory::addCallback(const std::string& name, StringCallback callback) {
  std::shared_ptr<const StringCallback> replaced;
  std::lock_guard<std::mutex> lock(m_mMutex);
  auto entry = m_mCallbacks.find(name);
  if (entry != m_mCallbacks.end()) {
    replaced = std::move(entry->second);
    m_mCallbacks.erase(entry);
  }
  if (callback)
    m_mCallbacks.emplace(name, std::make_shared<const StringCallback>(std::move(callback)));
}

bool FunctionFactory::containsFunction(const std::string& name) const {
  std::lock_guard<std::mutex> lock(m_mMutex);
  return m_mFunctions.find(name) != m_mFunctions.end();
}

bool FunctionFactory::isFunctionRegistered(const std::string& name, const Function* f) const {
  std::lock_guard<std::mutex> lock(m_mMutex);
  auto entry = m_mFunctions.find(name);
  return entry != m_mFunctions.end() && entry->second.get() == f;
}

std::string FunctionFactory::invoke(const std::string& name, const std::string& args) {
  engine::log(" %s ", name.c_str());
  std::shared_ptr<Function> function;
  std::shared_ptr<const StringCallback> callback;
  {
    std::lock_guard<std::mutex> lock(m_mMutex);
    auto entry = m_mFunctions.find(name);
    if (entry != m_mFunctions.end()) {
      function = entry->second;
    } else {
      auto call = m_mCallbacks.find(name);
      if (call != m_mCallbacks.end()) callback = call->second;
    }
  }
  RunningMark mark(name);
  if (function) return function->invoke(args);
  if (callback) return (*callback)(args);
  if (std::shared_ptr<HostBridge> host = getHostBridge()) return host->callLocalString(name, args);
  return std::string();
}

bool FunctionFactory::isRunningOnThisThread(const std::string& name) {
  const std::vector<std::string>& names = runningNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

void FunctionFactory::clear() {
  std::map<std::string, std::shared_ptr<Function>> functions;
  std::map<std::string, std::shared_ptr<const StringCallback>> callbacks;
  {
    std::lock_guard<std::mutex> lock(m_mMutex);
    functions.swap(m_mFunctions);
    callbacks.swap(m_mCallbacks);
    // m_mOwners stays: an object still running elsewhere and registered again must not gain a
    // second ownership. Entries of objects that are gone are dropped by the next registration.
  }
}

}  // namespace fn
