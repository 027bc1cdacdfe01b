// The host seam over JNI: the core's calls to the Java host's static methods
// (com/corvane/game/vyx/PlatformImpl and org/fun/FunctionFactory).
//
// Each call looks its class and method up again, so a host that loads its classes late, or
// lacks one, is served as it is at that moment; a missing class or method makes the call a
// silent no-op. No Java exception is ever left pending, and every local reference made is
// deleted before the call returns. A thread that is not attached to the JVM (the engine
// thread of a native host) is attached as a daemon on first use and detached when it ends.
#pragma once

#include <jni.h>

#include <string>

#include "core/HostBridge.h"

class JniHostBridge : public HostBridge {
 public:
  static constexpr const char* kPlatformClass = "com/corvane/game/vyx/PlatformImpl";
  static constexpr const char* kFunctionClass = "org/fun/FunctionFactory";

  /// `vm` is the JVM that loaded the library; `classLoader` (may be null) the class loader that
  /// finds the host's classes from threads the JVM did not start (a global reference the bridge
  /// takes over and deletes).
  JniHostBridge(JavaVM* vm, jobject classLoader);
  ~JniHostBridge() override;
  JniHostBridge(const JniHostBridge&) = delete;
  JniHostBridge& operator=(const JniHostBridge&) = delete;

  void connectMaster(const std::string& host, int port) override;
  void connectRoom(const std::string& host, int port) override;
  void disconnectRoom() override;
  void sendMaster(const unsigned char* bytes, std::size_t length) override;
  void sendRoom(const unsigned char* bytes, std::size_t length) override;
  std::string callLocalString(const std::string& name, const std::string& args) override;

  /// The calling thread's JNI environment, attaching the thread when it is not attached yet;
  /// null when the JVM refuses.
  [[nodiscard]] JNIEnv* getEnv() const;

 private:
  // A local reference to the class, or null (with no exception pending).
  jclass findClass(JNIEnv* env, const char* name) const;
  // Looks the static method up and runs `call(env, cls, id)` with it; nothing when the class or
  // the method is missing. An exception the method throws is cleared afterwards.
  template <typename Call>
  void withStaticMethod(const char* className, const char* method, const char* signature,
                        Call call) const;
  void callConnect(const char* method, const std::string& host, int port);
  void callSend(const char* method, const unsigned char* bytes, std::size_t length);

  JavaVM* m_pVm = nullptr;
  jobject m_pClassLoader = nullptr;  // global reference, or null
};
