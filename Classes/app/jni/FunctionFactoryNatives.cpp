// The native that org.fun.FunctionFactory declares: the host runs one of the core's string
// commands and gets its answer, on the host's calling thread.
#include <jni.h>

#include "core/NativeCalls.h"
#include "app/jni/JniStrings.h"

extern "C" JNIEXPORT jstring JNICALL Java_org_fun_FunctionFactory_callNative(JNIEnv* env, jclass,
                                                                             jstring name,
                                                                             jstring args) {
  return string2jstring(
      env, NativeCalls::callNative(jstring2string(env, name), jstring2string(env, args)));
}
