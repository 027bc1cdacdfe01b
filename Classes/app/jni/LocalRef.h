// Internal to the JNI glue: a local reference deleted when its scope ends, so that native
// threads that call the host in a loop never pile references up.
#pragma once

#include <jni.h>

class LocalRef {
 public:
  LocalRef(JNIEnv* env, jobject object) : m_pEnv(env), m_pObject(object) {}
  ~LocalRef() {
    if (m_pObject != nullptr) m_pEnv->DeleteLocalRef(m_pObject);
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;

  [[nodiscard]] jobject get() const { return m_pObject; }
  [[nodiscard]] explicit operator bool() const { return m_pObject != nullptr; }

 private:
  JNIEnv* m_pEnv;
  jobject m_pObject;
};
