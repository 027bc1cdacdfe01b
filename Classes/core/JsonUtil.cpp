// JSON lookups.
#include "core/JsonUtil.h"

std::string JsonUtil::getString(const rapidjson::Value& value, const char* name,
                                const std::string& defaultValue) {
  if (name == nullptr || !value.IsObject()) return defaultValue;
  const auto member = value.FindMember(name);
  if (member == value.MemberEnd() || !member->value.IsString()) return defaultValue;
  // Length-aware copy: a JSON string may hold NUL characters.
  return std::string(member->value.GetString(), member->value.GetStringLength());
}
