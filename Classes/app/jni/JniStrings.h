// Text conversions between the host's strings and the core's UTF-8 texts. Exported, so host
// glue that links the library can use them too. Any thread attached to the JVM.
#pragma once

#include <jni.h>

#include <string>

/// The host string as UTF-8 text (proper UTF-8, not the JVM's modified form: characters beyond
/// the basic plane take four bytes; a lone surrogate becomes U+FFFD). A null string gives "".
/// Leaves no Java exception pending.
std::string jstring2string(JNIEnv* env, jstring text);
/// A new local host string built by the host's string constructor from the bytes of `text` and
/// the charset name "utf-8" (malformed bytes become U+FFFD). A null pointer, or a failure inside
/// the host, gives null with no Java exception pending. The caller deletes the reference.
jstring chars2jstring(JNIEnv* env, const char* text);
/// chars2jstring of the text (it ends at the first zero byte).
jstring string2jstring(JNIEnv* env, const std::string& text);
