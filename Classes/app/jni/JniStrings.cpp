// UTF-16 host strings to UTF-8 and back. Reading goes through the string's UTF-16 units rather
// than GetStringUTFChars, whose "modified UTF-8" would hand the core six-byte encodings of
// characters beyond the basic plane; writing goes through the host's own UTF-8 decoder rather
// than NewStringUTF, which aborts the JVM on bytes that are not modified UTF-8.
#include "app/jni/JniStrings.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/jni/LocalRef.h"

namespace {

// Converts text between Java's UTF-16 strings and the core's UTF-8. On the way in, jstring2string
// copies the units out, joins surrogate pairs into code points and lets appendUtf8 encode each
// one. On the way out, chars2jstring passes the raw bytes to a Java String constructor, and
// string2jstring is a thin front for it. Failures are reported by an empty text or a null
// reference, with the Java exception cleared.
constexpr char32_t kReplacement = 0xFFFD;

// Picks one to four bytes by the size of the code point, with six payload bits in each byte after
// the first. U+20AC falls in the three-byte range and gives E2 82 AC. Surrogate values are not
// checked here; the caller replaces them beforehand.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool isHighSurrogate(jchar unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(jchar unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::string jstring2string(JNIEnv* env, jstring text) {
  std::string out;
  if (env == nullptr || text == nullptr) return out;
  const jsize length = env->GetStringLength(text);
  if (length <= 0) return out;
  std::vector<jchar> units(static_cast<std::size_t>(length));
  // Copying the units into our own buffer leaves nothing to release on the later returns.
  env->GetStringRegion(text, 0, length, units.data());
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return out;
  }
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const jchar unit = units[i];
    // The bounds test comes before the look at the next unit, so a high surrogate at the very end
    // falls through to the replacement branch.
    if (isHighSurrogate(unit) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
      // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600, encoded as F0 9F 98 80.
      appendUtf8(
          out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      // The low half is used up, and without this step it would be read again as a lone surrogate.
      ++i;
    } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
      appendUtf8(out, kReplacement);
    } else {
      appendUtf8(out, unit);
    }
  }
  return out;
}

jstring chars2jstring(JNIEnv* env, const char* text) {
  if (env == nullptr || text == nullptr) return nullptr;
  const std::size_t size = std::strlen(text);
  // The size must fit jsize, which is a signed 32-bit type.
  if (size > static_cast<std::size_t>(INT32_MAX)) return nullptr;
  LocalRef stringClass(env, env->FindClass("java/lang/String"));
  if (stringClass.get() == nullptr) {
    env->ExceptionClear();
    return nullptr;
  }
  jmethodID constructor =
      env->GetMethodID(static_cast<jclass>(stringClass.get()), "<init>", "([BLjava/lang/String;)V");
  if (constructor == nullptr) {
    env->ExceptionClear();
    return nullptr;
  }
  LocalRef bytes(env, env->NewByteArray(static_cast<jsize>(size)));
  LocalRef charset(env, env->NewStringUTF("utf-8"));
  if (bytes.get() == nullptr || charset.get() == nullptr) {
    env->ExceptionClear();
    return nullptr;
  }
  // The size comes from strlen, so the terminating zero is not copied into the array.
  env->SetByteArrayRegion(static_cast<jbyteArray>(bytes.get()), 0, static_cast<jsize>(size),
                          reinterpret_cast<const jbyte*>(text));
  jobject result = env->NewObject(static_cast<jclass>(stringClass.get()), constructor, bytes.get(),
                                  charset.get());
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    if (result != nullptr) env->DeleteLocalRef(result);
    return nullptr;
  }
  // Not held in a LocalRef, because its destructor would delete the very reference being returned.
  return static_cast<jstring>(result);
}

jstring string2jstring(JNIEnv* env, const std::string& text) {
  return chars2jstring(env, text.c_str());
}
