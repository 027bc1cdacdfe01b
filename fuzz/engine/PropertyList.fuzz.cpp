// Parses arbitrary text as a property list. Checks that nothing crashes, that a refusal gives a
// reason and a success a tree no deeper than the nesting limit, and reads every value of the
// tree through each accessor.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/storage/PropertyList.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// `depth` counts the containers around `value`, the top one being 1.
void walk(const engine::PlistValue& value, int depth) {
  (void)value.toDouble();
  (void)value.toString();
  (void)value.toBool();
  (void)value.find("frames");
  switch (value.type()) {
    case engine::PlistValue::Type::Dict:
      check(depth <= engine::kMaxPlistDepth);
      check(value.array().empty());
      for (const auto& entry : value.dict()) {
        check(value.find(entry.first) == &entry.second);
        walk(entry.second, depth + 1);
      }
      break;
    case engine::PlistValue::Type::Array:
      check(depth <= engine::kMaxPlistDepth);
      check(value.dict().empty());
      for (const engine::PlistValue& item : value.array()) walk(item, depth + 1);
      break;
    default:
      check(value.dict().empty() && value.array().empty());
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::PlistValue value;
  std::string error;
  if (!engine::parsePropertyList(text, value, error)) {
    check(!error.empty());
    return 0;
  }
  walk(value, 1);
  return 0;
}
