// Reading XML property lists (atlases, particle files): a small value tree over TinyXML-2.
// Any thread (no shared state).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One value of a property list. Dictionaries keep their keys sorted (a repeated key: the last
/// one wins), so walking a dictionary is deterministic.
class PlistValue {
 public:
  enum class Type { Null, Dict, Array, String, Integer, Real, Bool, Date, Data };
  using Dict = std::map<std::string, PlistValue>;
  using Array = std::vector<PlistValue>;

  PlistValue() = default;
  static PlistValue makeDict(Dict entries);
  static PlistValue makeArray(Array items);
  /// String, Date and Data keep their element's text (Data stays base64).
  static PlistValue makeText(Type type, std::string text);
  static PlistValue makeInteger(int64_t value);
  static PlistValue makeReal(double value);
  static PlistValue makeBool(bool value);

  [[nodiscard]] Type type() const { return type_; }
  [[nodiscard]] bool isNull() const { return type_ == Type::Null; }
  [[nodiscard]] bool isDict() const { return type_ == Type::Dict; }

  /// The entry of a dictionary, or null when this is no dictionary or the key is absent.
  [[nodiscard]] const PlistValue* find(const std::string& key) const;
  /// The entries of a dictionary (empty for any other type).
  [[nodiscard]] const Dict& dict() const;
  /// The items of an array (empty for any other type).
  [[nodiscard]] const Array& array() const;

  /// A number from an Integer, a Real, a Bool (0 or 1) or a String that is wholly a number;
  /// `fallback` otherwise.
  [[nodiscard]] double toDouble(double fallback = 0.0) const;
  /// The text of a String, Date or Data, the decimal text of a number, "true"/"false" for a Bool;
  /// "" otherwise.
  [[nodiscard]] std::string toString() const;
  /// A Bool, a number other than 0, or the String "true"; `fallback` for other types.
  [[nodiscard]] bool toBool(bool fallback = false) const;

 private:
  Type type_ = Type::Null;
  std::string text_;
  double number_ = 0.0;
  int64_t integer_ = 0;
  std::shared_ptr<const Dict> dict_;  // shared: values are copied freely and never changed
  std::shared_ptr<const Array> array_;
};

/// Deepest nesting of dictionaries and arrays accepted.
constexpr int kMaxPlistDepth = 32;

/// Parses property-list XML text. On success returns true and the top value (the one child of
/// <plist>, or a bare top-level <dict>); on failure returns false and one English sentence in
/// `error` (malformed XML, unknown element, a number that does not parse or is not finite, a
/// dictionary key without a value, nesting deeper than kMaxPlistDepth).
bool parsePropertyList(const std::string& xml, PlistValue& out, std::string& error);

/// Reads and parses a property-list file found through FileUtils. A missing or damaged file
/// gives a Null value and one log line naming the file.
[[nodiscard]] PlistValue readPropertyListFile(const std::string& name);

}  // namespace engine
