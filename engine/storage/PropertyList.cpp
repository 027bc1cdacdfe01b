// Property-list XML to a PlistValue tree, with depth and number checks.
#include "engine/storage/PropertyList.h"

#include <cerrno>
#include <cmath>
#include <cstdio>   // snprintf for number texts
#include <cstdlib>  // strtoll, strtod
#include <cstring>
#include <tinyxml2.h>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

// Turns property-list XML into a tree of PlistValue objects that outlives the parsed document.
// readPropertyListFile fetches the text through FileUtils, parsePropertyList lets TinyXML-2 parse
// it and unwraps the plist element, and convert walks the elements recursively, building values
// through the make functions. Errors travel back as a false result with a message, and the output
// is assigned only once a whole subtree has succeeded. Accessors check the stored type first and
// answer a mismatch with a null pointer, a fallback or a shared empty container.
const PlistValue::Dict& emptyDict() {
  static const PlistValue::Dict empty;
  return empty;
}

// A static object gives array() something to refer to after the call has returned.
const PlistValue::Array& emptyArray() {
  static const PlistValue::Array empty;
  return empty;
}

// GetText returns null for an element without text, such as an empty string element; "" spares
// callers that check. The pointer belongs to the XML document.
const char* textOf(const tinyxml2::XMLElement* e) {
  const char* text = e->GetText();
  return text ? text : "";
}

// Whole-text numbers only: "12", "-3", "1.5e3"; surrounding blanks are allowed, nothing else.
bool parseInteger(const char* text, int64_t& out) {
  // strtoll sets errno on overflow but doesn't clear it on success, so a stale ERANGE would reject
  // a good number.
  errno = 0;
  char* end = nullptr;
  long long value = std::strtoll(text, &end, 10);
  while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
  // ERANGE catches what the end pointer can't: "9223372036854775808" is digits to the end, yet one
  // past the largest 64-bit value. Text such as "12px" stops at "p" and is refused.
  if (end == text || *end != '\0' || errno == ERANGE) return false;
  out = value;
  return true;
}

bool parseReal(const char* text, double& out) {
  char* end = nullptr;
  double value = std::strtod(text, &end);
  while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
  // strtod accepts "inf" and "nan" and turns "1e999" into infinity, so the finite test is what
  // keeps those out of the tree.
  if (end == text || *end != '\0' || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// Returns false so that a caller can set the message and leave in one statement.
bool fail(std::string& error, const std::string& message) {
  error = message;
  return false;
}

// Recurses once per nested value, with depth counting the containers around the element. The first
// error ends the whole conversion and leaves out unassigned at each level.
bool convert(const tinyxml2::XMLElement* e, int depth, PlistValue& out, std::string& error) {
  const std::string name = e->Name();
  if (name == "dict") {
    // Bounds the recursion, so deeply nested input can't exhaust the stack. The top container has
    // depth 0, so 32 nested containers pass and the 33rd, at depth 32, fails; a plain value at
    // depth 32 is still accepted.
    if (depth >= kMaxPlistDepth) return fail(error, "nesting is deeper than the limit");
    PlistValue::Dict entries;
    // Children come in key and value pairs. Element iteration skips XML comments and loose text
    // between them.
    for (const tinyxml2::XMLElement* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
      if (std::strcmp(k->Name(), "key") != 0) {
        return fail(error, std::string("a dict holds <") + k->Name() + "> where a <key> belongs");
      }
      const tinyxml2::XMLElement* v = k->NextSiblingElement();
      if (v == nullptr) return fail(error, std::string("key '") + textOf(k) + "' has no value");
      PlistValue value;
      if (!convert(v, depth + 1, value, error)) return false;
      entries[textOf(k)] = std::move(value);
      // Moves onto the value so that the loop's own step lands on the next key. Without it, the
      // value would be taken for a key and refused.
      k = v;
    }
    out = PlistValue::makeDict(std::move(entries));
    return true;
  }
  if (name == "array") {
    if (depth >= kMaxPlistDepth) return fail(error, "nesting is deeper than the limit");
    PlistValue::Array items;
    for (const tinyxml2::XMLElement* v = e->FirstChildElement(); v; v = v->NextSiblingElement()) {
      PlistValue value;
      if (!convert(v, depth + 1, value, error)) return false;
      items.push_back(std::move(value));
    }
    out = PlistValue::makeArray(std::move(items));
    return true;
  }
  if (name == "string") {
    out = PlistValue::makeText(PlistValue::Type::String, textOf(e));
    return true;
  }
  if (name == "date") {
    out = PlistValue::makeText(PlistValue::Type::Date, textOf(e));
    return true;
  }
  if (name == "data") {
    out = PlistValue::makeText(PlistValue::Type::Data, textOf(e));
    return true;
  }
  if (name == "integer") {
    int64_t value = 0;
    if (!parseInteger(textOf(e), value)) {
      return fail(error, std::string("<integer> '") + textOf(e) + "' is not a whole number");
    }
    out = PlistValue::makeInteger(value);
    return true;
  }
  if (name == "real") {
    double value = 0.0;
    if (!parseReal(textOf(e), value)) {
      return fail(error, std::string("<real> '") + textOf(e) + "' is not a finite number");
    }
    out = PlistValue::makeReal(value);
    return true;
  }
  // The element name alone carries the value; any content is ignored.
  if (name == "true" || name == "false") {
    out = PlistValue::makeBool(name == "true");
    return true;
  }
  // Also reached by a key element inside an array, since keys are handled only by the dict branch.
  return fail(error, "unknown element <" + name + ">");
}

}  // namespace

// The entries are moved into a shared constant map, so copying the value copies a pointer and not
// the subtree.
PlistValue PlistValue::makeDict(Dict entries) {
  PlistValue v;
  v.type_ = Type::Dict;
  v.dict_ = std::make_shared<const Dict>(std::move(entries));
  return v;
}

PlistValue PlistValue::makeArray(Array items) {
  PlistValue v;
  v.type_ = Type::Array;
  v.array_ = std::make_shared<const Array>(std::move(items));
  return v;
}

// Pass String, Date or Data only: a container type here would leave its pointer null, and find(),
// dict() and array() dereference it on the strength of the type.
PlistValue PlistValue::makeText(Type type, std::string text) {
  PlistValue v;
  v.type_ = type;
  v.text_ = std::move(text);
  return v;
}

PlistValue PlistValue::makeInteger(int64_t value) {
  PlistValue v;
  v.type_ = Type::Integer;
  v.integer_ = value;
  v.number_ = static_cast<double>(value);
  return v;
}

PlistValue PlistValue::makeReal(double value) {
  PlistValue v;
  v.type_ = Type::Real;
  v.number_ = value;
  return v;
}

PlistValue PlistValue::makeBool(bool value) {
  PlistValue v;
  v.type_ = Type::Bool;
  v.number_ = value ? 1.0 : 0.0;
  return v;
}

// The pointer refers into the shared map, so it stays valid as long as some copy of this
// dictionary value lives.
const PlistValue* PlistValue::find(const std::string& key) const {
  if (type_ != Type::Dict) return nullptr;
  auto it = dict_->find(key);
  return it == dict_->end() ? nullptr : &it->second;
}

const PlistValue::Dict& PlistValue::dict() const {
  return type_ == Type::Dict ? *dict_ : emptyDict();
}

const PlistValue::Array& PlistValue::array() const {
  return type_ == Type::Array ? *array_ : emptyArray();
}

// Strings must be numbers as a whole: "1.5" gives 1.5, while "1.5px" gives the fallback.
double PlistValue::toDouble(double fallback) const {
  switch (type_) {
    case Type::Integer:
    case Type::Real:
    case Type::Bool:
      return number_;
    case Type::String: {
      double value = 0.0;
      return parseReal(text_.c_str(), value) ? value : fallback;
    }
    default:
      return fallback;
  }
}

std::string PlistValue::toString() const {
  switch (type_) {
    case Type::String:
    case Type::Date:
    case Type::Data:
      return text_;
    case Type::Integer:
      return std::to_string(integer_);
    case Type::Real: {
      char buffer[64];
      // 17 significant digits are enough to read back the same double, at the price of longer
      // text: 0.1 prints as "0.10000000000000001".
      std::snprintf(buffer, sizeof buffer, "%.17g", number_);
      return buffer;
    }
    case Type::Bool:
      return number_ != 0.0 ? "true" : "false";
    default:
      return {};
  }
}

bool PlistValue::toBool(bool fallback) const {
  switch (type_) {
    case Type::Bool:
    case Type::Integer:
    case Type::Real:
      return number_ != 0.0;
    case Type::String:
      return text_ == "true" || text_ == "1";
    default:
      return fallback;
  }
}

// The caller's value is left alone on failure, because the tree is built in a local and moved out
// at the end. The XML document can be dropped on return since the values own copies of their text.
bool parsePropertyList(const std::string& xml, PlistValue& out, std::string& error) {
  tinyxml2::XMLDocument doc;
  if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
    return fail(error, std::string("malformed XML: ") + doc.ErrorStr());
  }
  const tinyxml2::XMLElement* root = doc.RootElement();
  if (root == nullptr) return fail(error, "no root element");
  const tinyxml2::XMLElement* top = root;
  if (std::strcmp(root->Name(), "plist") == 0) {
    // Takes the first child element as the top value; later siblings are not read.
    top = root->FirstChildElement();
    if (top == nullptr) return fail(error, "<plist> is empty");
  }
  PlistValue value;
  if (!convert(top, 0, value, error)) return false;
  out = std::move(value);
  return true;
}

PlistValue readPropertyListFile(const std::string& name) {
  std::string text;
  // getContents has already logged the reason, so returning quietly keeps it to one line per
  // failure.
  if (!FileUtils::getInstance()->getContents(name, text)) return {};
  PlistValue value;
  std::string error;
  // An empty file gets past the read but fails here, as it has no XML to parse, and is logged as
  // damaged.
  if (!parsePropertyList(text, value, error)) {
    log("PropertyList: '%s' is damaged: %s", name.c_str(), error.c_str());
    return {};
  }
  return value;
}

}  // namespace engine
