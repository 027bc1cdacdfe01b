// The natives that com.corvane.game.vyx.PlatformImpl declares: connection reports, received
// bytes and platform results. Each converts its arguments and hands over to NativeCalls, on the
// host thread that called it.
#include <jni.h>

#include <cstddef>
#include <string>

#include "core/NativeCalls.h"
#include "app/jni/JniStrings.h"
#include "engine/base/Log.h"

namespace {

// Runs `use` over the array's bytes, read with the host's array access and released unchanged
// (JNI_ABORT: nothing is copied back). A null array counts as empty.
template <typename Use>
void withBytes(JNIEnv* env, jbyteArray array, const char* what, Use use) {
  // A null array still runs `use`, with a null pointer and length 0, so the core gets its call;
  // `use` must therefore not read the pointer without looking at the length.
  if (array == nullptr) {
    engine::log("%s got a null array; taken as empty", what);
    use(nullptr, 0);
    return;
  }
  const jsize length = env->GetArrayLength(array);
  // The JVM may return a copy or the array's own storage, so the bytes are to be treated as
  // read-only here.
  jbyte* bytes = env->GetByteArrayElements(array, nullptr);
  // Null means the elements could not be obtained. Unlike the null array above, this case drops
  // the delivery: `use` is not run, and the exception is cleared so that the host method continues
  // normally.
  if (bytes == nullptr) {
    env->ExceptionClear();
    engine::log("%s could not read an array of %d bytes", what, static_cast<int>(length));
    return;
  }
  // The pointer is valid until the release below, so `use` has to finish with the bytes, or copy
  // them, before it returns.
  use(bytes, static_cast<std::size_t>(length));
  // Every successful GetByteArrayElements needs this matching release, or the copy or pinned array
  // would stay held.
  env->ReleaseByteArrayElements(array, bytes, JNI_ABORT);
}

}  // namespace

extern "C" {

// The JVM finds these functions by name: package, class and method joined by underscores after
// "Java_". Renaming the Java class, its package or a method without renaming the function here
// makes the host's call fail with UnsatisfiedLinkError. The same holds for the other natives
// below.
JNIEXPORT void JNICALL Java_com_corvane_game_vyx_PlatformImpl_callMasterConnected(JNIEnv*, jclass) {
  NativeCalls::callMasterConnected();
}

JNIEXPORT void JNICALL Java_com_corvane_game_vyx_PlatformImpl_callMasterDisconnected(JNIEnv*,
                                                                                     jclass) {
  NativeCalls::callMasterDisconnected();
}

JNIEXPORT void JNICALL Java_com_corvane_game_vyx_PlatformImpl_callMasterConnectFailed(JNIEnv*,
                                                                                      jclass) {
  NativeCalls::callMasterConnectFailed();
}

// The lambda captures nothing and forwards pointer and length as they come, so an empty array and
// a null one both arrive with length 0.
JNIEXPORT void JNICALL Java_com_corvane_game_vyx_PlatformImpl_callMasterRecv(JNIEnv* env, jclass,
                                                                             jbyteArray data) {
  withBytes(env, data, "callMasterRecv", [](const void* bytes, std::size_t length) {
    NativeCalls::callMasterRecv(bytes, length);
  });
}

JNIEXPORT void JNICALL Java_com_corvane_game_vyx_PlatformImpl_callRoomConnected(JNIEnv*, jclass) {
  NativeCalls::callRoomConnected();
}

JNIEXPORT void JNICALL
Java_com_corvane_game_vyx_PlatformImpl_callRoomDisconnected(JNIEnv*, jclass, jboolean flagged) {
  // A jboolean is an 8-bit number, and this comparison turns it into a C++ bool: 1 gives true, and
  // any other value gives false.
  NativeCalls::callRoomDisconnected(flagged == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_corvane_game_vyx_PlatformImpl_callRoomConnectFailed(JNIEnv*,
                                                                                    jclass) {
  NativeCalls::callRoomConnectFailed();
}

// Takes the same path as callMasterRecv, but ends in the room's handler; the text given to
// withBytes serves its log lines alone.
JNIEXPORT void JNICALL Java_com_corvane_game_vyx_PlatformImpl_callRoomRecv(JNIEnv* env, jclass,
                                                                           jbyteArray data) {
  withBytes(env, data, "callRoomRecv", [](const void* bytes, std::size_t length) {
    NativeCalls::callRoomRecv(bytes, length);
  });
}

JNIEXPORT void JNICALL Java_com_corvane_game_vyx_PlatformImpl_callLoginOk(JNIEnv*, jclass) {
  NativeCalls::callLoginOk();
}

JNIEXPORT void JNICALL Java_com_corvane_game_vyx_PlatformImpl_callLoginThirdOk(JNIEnv* env, jclass,
                                                                               jstring platform,
                                                                               jstring credential,
                                                                               jstring action) {
  // Each argument is converted on its own, and a null string turns into "". The core therefore
  // can't tell a missing value from an empty one.
  NativeCalls::callLoginThirdOk(jstring2string(env, platform), jstring2string(env, credential),
                                jstring2string(env, action));
}

JNIEXPORT void JNICALL Java_com_corvane_game_vyx_PlatformImpl_callLoginThirdFail(JNIEnv* env,
                                                                                 jclass,
                                                                                 jstring platform,
                                                                                 jstring message) {
  // The strings are converted to std::string copies before the call, so the core holds no Java
  // reference from here.
  NativeCalls::callLoginThirdFail(jstring2string(env, platform), jstring2string(env, message));
}

JNIEXPORT void JNICALL Java_com_corvane_game_vyx_PlatformImpl_callShareResult(JNIEnv* env, jclass,
                                                                              jstring platform,
                                                                              jstring result) {
  NativeCalls::callShareResult(jstring2string(env, platform), jstring2string(env, result));
}

JNIEXPORT void JNICALL Java_com_corvane_game_vyx_PlatformImpl_callPayOk(JNIEnv* env, jclass,
                                                                        jstring platform,
                                                                        jstring orderNo) {
  // The order number travels as text and is not parsed or checked at this point.
  NativeCalls::callPayOk(jstring2string(env, platform), jstring2string(env, orderNo));
}

JNIEXPORT void JNICALL Java_com_corvane_game_vyx_PlatformImpl_callPayCancel(JNIEnv*, jclass) {
  NativeCalls::callPayCancel();
}

JNIEXPORT void JNICALL Java_com_corvane_game_vyx_PlatformImpl_callRemoveChargeLoading(JNIEnv*,
                                                                                      jclass) {
  NativeCalls::callRemoveChargeLoading();
}

JNIEXPORT void JNICALL Java_com_corvane_game_vyx_PlatformImpl_callStatusChange(JNIEnv*, jclass) {
  NativeCalls::callStatusChange();
}

JNIEXPORT void JNICALL Java_com_corvane_game_vyx_PlatformImpl_callAvatarChange(JNIEnv* env, jclass,
                                                                               jbyteArray data) {
  // Binary data goes through withBytes rather than a string conversion, which would alter bytes
  // that are not valid text.
  withBytes(env, data, "callAvatarChange", [](const void* bytes, std::size_t length) {
    NativeCalls::callAvatarChange(bytes, length);
  });
}

JNIEXPORT void JNICALL Java_com_corvane_game_vyx_PlatformImpl_callAvatarSelected(JNIEnv* env,
                                                                                 jclass,
                                                                                 jstring path) {
  // The path arrives as proper UTF-8, so characters beyond the basic plane take four bytes in it.
  NativeCalls::callAvatarSelected(jstring2string(env, path));
}

}  // extern "C"
