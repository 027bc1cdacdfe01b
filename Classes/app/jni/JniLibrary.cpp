// Loading and unloading of the library by a JVM: the JNI host seam is installed for as long as
// the library is loaded.
#include <jni.h>

#include <memory>

#include "core/HostBridge.h"
#include "app/jni/JniHostBridge.h"
#include "app/jni/LocalRef.h"

namespace {

// The class loader of the thread that loads the library (the host application's), as a global
// reference; null when the JVM has none to give.
jobject contextClassLoader(JNIEnv* env) {
  LocalRef threadClass(env, env->FindClass("java/lang/Thread"));
  if (!threadClass) {
    env->ExceptionClear();
    return nullptr;
  }
  auto cls = static_cast<jclass>(threadClass.get());
  jmethodID current = env->GetStaticMethodID(cls, "currentThread", "()Ljava/lang/Thread;");
  jmethodID getLoader = env->GetMethodID(cls, "getContextClassLoader", "()Ljava/lang/ClassLoader;");
  if (current == nullptr || getLoader == nullptr) {
    env->ExceptionClear();
    return nullptr;
  }
  LocalRef thread(env, env->CallStaticObjectMethod(cls, current));
  if (env->ExceptionCheck() || !thread) {
    env->ExceptionClear();
    return nullptr;
  }
  LocalRef loader(env, env->CallObjectMethod(thread.get(), getLoader));
  if (env->ExceptionCheck() || !loader) {
    env->ExceptionClear();
    return nullptr;
  }
  return env->NewGlobalRef(loader.get());
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  void* env = nullptr;
  if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  setHostBridge(std::make_shared<JniHostBridge>(vm, contextClassLoader(static_cast<JNIEnv*>(env))));
  return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
  setHostBridge(nullptr);
}
