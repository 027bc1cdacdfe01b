// Safe lookups in parsed JSON replies.
#pragma once

#include <string>

#include <rapidjson/document.h>

class JsonUtil {
 public:
  JsonUtil() = delete;

  /// The string member `name` of `value` when `value` is an object holding that member as a
  /// string; `defaultValue` otherwise (not an object, no such member, another type, null name).
  [[nodiscard]] static std::string getString(const rapidjson::Value& value, const char* name,
                                             const std::string& defaultValue);
};
