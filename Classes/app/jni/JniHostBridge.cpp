// The JNI calls behind the host seam.
#include "app/jni/JniHostBridge.h"

#include <cstdint>

#include "app/jni/JniStrings.h"
#include "app/jni/LocalRef.h"
#include "engine/base/Log.h"

namespace {

// Carries the core's outgoing calls into static Java methods. The public calls pass through
// withStaticMethod, some by way of callConnect or callSend: it gets the thread's environment,
// resolves class and method, runs the caller's lambda and clears what the method threw. Lambdas
// therefore may return early with an exception pending, but must not make further ordinary JNI
// calls while one is. Environments belong to one thread, so getEnv is asked again on each call and
// no result is stored.
constexpr jint kJniVersion = JNI_VERSION_1_6;

// Detaches the thread at its end when this glue attached it.
struct ThreadAttachment {
  // Stays null on threads that were attached by someone else, and the destructor then leaves their
  // attachment alone.
  JavaVM* vm = nullptr;
  ~ThreadAttachment() {
    if (vm != nullptr) vm->DetachCurrentThread();
  }
};

// Clears an exception the host method threw, so the core's next JNI call is legal; true when
// there was one.
bool clearThrown(JNIEnv* env, const char* className, const char* method) {
  // Most JNI functions may not be called while an exception is pending, so this check comes before
  // anything else.
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  engine::log("host method %s.%s threw; its exception is dropped", className, method);
  return true;
}

// The static method, or null with the lookup's exception cleared.
jmethodID findStaticMethod(JNIEnv* env, jclass cls, const char* method, const char* signature) {
  jmethodID id = env->GetStaticMethodID(cls, method, signature);
  if (id == nullptr) env->ExceptionClear();
  return id;
}

}  // namespace

JniHostBridge::JniHostBridge(JavaVM* vm, jobject classLoader)
    : m_pVm(vm), m_pClassLoader(classLoader) {}

JniHostBridge::~JniHostBridge() {
  if (m_pClassLoader == nullptr) return;
  // Deleting a global reference needs an environment too, so destroying the bridge on a detached
  // thread attaches that thread first.
  if (JNIEnv* env = getEnv()) env->DeleteGlobalRef(m_pClassLoader);
}

JNIEnv* JniHostBridge::getEnv() const {
  if (m_pVm == nullptr) return nullptr;
  void* env = nullptr;
  const jint status = m_pVm->GetEnv(&env, kJniVersion);
  if (status == JNI_OK) return static_cast<JNIEnv*>(env);
  // Just a detached thread can be helped by attaching; another status, such as an unsupported JNI
  // version, ends here with null.
  if (status != JNI_EDETACHED) return nullptr;
  JavaVMAttachArgs args{kJniVersion, const_cast<char*>("ddz-core"), nullptr};
  // As a daemon the thread does not hold up the JVM's shutdown, which waits for ordinary attached
  // threads.
  if (m_pVm->AttachCurrentThreadAsDaemon(&env, &args) != JNI_OK) {
    engine::log("JniHostBridge could not attach this thread to the JVM");
    return nullptr;
  }
  // Constructed once per thread, and its destructor runs when that thread ends. It is reached
  // after a successful attach alone, so a thread that was already attached never gets detached
  // from here.
  thread_local ThreadAttachment attachment;
  attachment.vm = m_pVm;
  return static_cast<JNIEnv*>(env);
}

jclass JniHostBridge::findClass(JNIEnv* env, const char* name) const {
  jclass cls = env->FindClass(name);
  if (cls != nullptr) return cls;
  // FindClass leaves an exception pending when it fails, and the loader calls below are not legal
  // until that is cleared.
  env->ExceptionClear();
  // A thread the JVM did not start finds only the system classes; the loader of the library
  // knows the host's.
  if (m_pClassLoader == nullptr) return nullptr;
  // FindClass takes slashes while ClassLoader.loadClass takes the dotted name:
  // "org/fun/FunctionFactory" becomes "org.fun.FunctionFactory".
  std::string dotted(name);
  for (char& c : dotted) {
    if (c == '/') c = '.';
  }
  LocalRef loaderClass(env, env->GetObjectClass(m_pClassLoader));
  jmethodID loadClass = env->GetMethodID(static_cast<jclass>(loaderClass.get()), "loadClass",
                                         "(Ljava/lang/String;)Ljava/lang/Class;");
  if (loadClass == nullptr) {
    env->ExceptionClear();
    return nullptr;
  }
  LocalRef className(env, string2jstring(env, dotted));
  if (!className) return nullptr;
  jobject found = env->CallObjectMethod(m_pClassLoader, loadClass, className.get());
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    if (found != nullptr) env->DeleteLocalRef(found);
    return nullptr;
  }
  // Handed out as a plain local reference; withStaticMethod wraps it in a LocalRef, which deletes
  // it.
  return static_cast<jclass>(found);
}

template <typename Call>
void JniHostBridge::withStaticMethod(const char* className, const char* method,
                                     const char* signature, Call call) const {
  // Each failed step returns without running the lambda, so a caller that wants an answer must set
  // its default beforehand, as callLocalString does with an empty string.
  JNIEnv* env = getEnv();
  if (env == nullptr) return;
  LocalRef cls(env, findClass(env, className));
  if (!cls) return;
  jmethodID id = findStaticMethod(env, static_cast<jclass>(cls.get()), method, signature);
  if (id == nullptr) return;
  call(env, static_cast<jclass>(cls.get()), id);
  // Also covers exceptions raised inside the lambda before the method was called, for instance by
  // a failed array allocation.
  clearThrown(env, className, method);
}

void JniHostBridge::callConnect(const char* method, const std::string& host, int port) {
  withStaticMethod(kPlatformClass, method, "(Ljava/lang/String;I)V",
                   [&](JNIEnv* env, jclass cls, jmethodID id) {
                     LocalRef hostName(env, string2jstring(env, host));
                     env->CallStaticVoidMethod(cls, id, hostName.get(), static_cast<jint>(port));
                   });
}

void JniHostBridge::callSend(const char* method, const unsigned char* bytes, std::size_t length) {
  // Java arrays are sized by a signed 32-bit number, so the largest accepted length is 2147483647;
  // a larger one would not survive the cast to jsize below.
  if (length > static_cast<std::size_t>(INT32_MAX)) {
    engine::log("JniHostBridge refused to send %zu bytes in one array", length);
    return;
  }
  withStaticMethod(kPlatformClass, method, "([B)V", [&](JNIEnv* env, jclass cls, jmethodID id) {
    const auto size = static_cast<jsize>(length);
    LocalRef array(env, env->NewByteArray(size));
    if (!array) {
      engine::log("JniHostBridge could not make an array of %zu bytes", length);
      return;  // the allocation's exception is cleared with the method's
    }
    // Copies the bytes into the Java array, so the host never sees the core's buffer itself.
    env->SetByteArrayRegion(static_cast<jbyteArray>(array.get()), 0, size,
                            reinterpret_cast<const jbyte*>(bytes));
    env->CallStaticVoidMethod(cls, id, array.get());
  });
}

void JniHostBridge::connectMaster(const std::string& host, int port) {
  callConnect("connectMaster", host, port);
}

void JniHostBridge::connectRoom(const std::string& host, int port) {
  callConnect("connectRoom", host, port);
}

void JniHostBridge::disconnectRoom() {
  withStaticMethod(
      kPlatformClass, "disconnectRoom", "()V",
      [](JNIEnv* env, jclass cls, jmethodID id) { env->CallStaticVoidMethod(cls, id); });
}

void JniHostBridge::sendMaster(const unsigned char* bytes, std::size_t length) {
  callSend("sendMaster", bytes, length);
}

void JniHostBridge::sendRoom(const unsigned char* bytes, std::size_t length) {
  callSend("sendRoom", bytes, length);
}

std::string JniHostBridge::callLocalString(const std::string& name, const std::string& args) {
  std::string result;
  withStaticMethod(
      kFunctionClass, "callLocalString", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
      [&](JNIEnv* env, jclass cls, jmethodID id) {
        LocalRef jname(env, string2jstring(env, name));
        LocalRef jargs(env, string2jstring(env, args));
        LocalRef answer(env, env->CallStaticObjectMethod(cls, id, jname.get(), jargs.get()));
        // After a throw the answer is not usable and reading a string is not legal, so the result
        // stays empty and withStaticMethod clears the exception.
        if (!env->ExceptionCheck())
          result = jstring2string(env, static_cast<jstring>(answer.get()));
      });
  return result;
}
