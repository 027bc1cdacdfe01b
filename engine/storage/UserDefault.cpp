// The key-value store: an XML file of key/value entries, read once, written through on change.
#include "engine/storage/UserDefault.h"

#include <cerrno>
#include <cmath>
#include <cstdio>   // snprintf for number texts
#include <cstdlib>  // strtol, strtof, strtod
#include <climits>
#include <filesystem>  // file_size: an oversized store is refused before it is read
#include <tinyxml2.h>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

// Keeps settings as text in an in-memory map and mirrors them to one XML file. The first access
// loads the file through ensureLoaded; getters then convert the text found under a key, while
// setters format their value and pass it to store, which marks the state dirty and flushes. A
// flush rewrites the whole file from the map through the atomic write of FileUtils. Load and save
// share the field helpers, so a format change must be made in readField and writeField together.
constexpr const char* kRootElement = "userDefaultRoot";
constexpr const char* kEntryElement = "entry";

// Text that the XML file carries byte for byte: no control characters (a parser turns "\r\n"
// into "\n" and cannot hold most others). TinyXML-2 passes other bytes through untouched, so
// text that is not valid UTF-8 survives too. Anything else is stored as hex.
bool isPlainText(const std::string& text) {
  for (char c : text) {
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
    // be taken for control characters.
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

// Two lowercase digits per byte, high half first: a newline (0x0A) becomes "0a".
std::string toHex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 0xF]);
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reverses toHex: "0a" gives 0 * 16 + 10 = 10, the newline. On false, out may hold the bytes
// decoded so far.
bool fromHex(const char* hex, std::string& out) {
  out.clear();
  std::string text(hex);
  // An even length also keeps the read of text[i + 1] inside the string.
  if (text.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int hi = hexDigit(text[i]);
    int lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return true;
}

// One field of an entry: "<name>" holds plain text, "<name>Hex" the hex form.
bool readField(const tinyxml2::XMLElement* entry, const char* name, std::string& out) {
  // The plain attribute wins if an entry has both forms.
  if (const char* plain = entry->Attribute(name)) {
    out = plain;
    return true;
  }
  std::string hexName = std::string(name) + "Hex";
  const char* hex = entry->Attribute(hexName.c_str());
  return hex != nullptr && fromHex(hex, out);
}

// Text with an embedded zero byte counts as not plain and goes to hex, so passing c_str() below
// can't cut a value short.
void writeField(tinyxml2::XMLElement* entry, const char* name, const std::string& value) {
  if (isPlainText(value)) {
    entry->SetAttribute(name, value.c_str());
  } else {
    entry->SetAttribute((std::string(name) + "Hex").c_str(), toHex(value).c_str());
  }
}

// Parses the store; false when it is not a well-formed store file.
bool parseStore(const std::string& text, std::map<std::string, std::string>& values) {
  // All or nothing: one bad entry rejects the whole file. The map may be partly filled by then, so
  // the caller must discard it on false.
  tinyxml2::XMLDocument doc;
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return false;
  const tinyxml2::XMLElement* root = doc.RootElement();
  if (root == nullptr || std::string(root->Name()) != kRootElement) return false;
  for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (std::string(e->Name()) != kEntryElement) return false;
    std::string key;
    std::string value;
    // An empty key is refused but an empty value is fine, matching what store() accepts.
    if (!readField(e, "key", key) || key.empty() || !readField(e, "value", value)) return false;
    values[key] = value;
  }
  return true;
}

// The map is sorted by key, so equal contents give identical text. The document owns the elements
// it creates and frees them on return.
std::string serialise(const std::map<std::string, std::string>& values) {
  tinyxml2::XMLDocument doc;
  doc.InsertEndChild(doc.NewDeclaration());
  tinyxml2::XMLElement* root = doc.NewElement(kRootElement);
  doc.InsertEndChild(root);
  for (const auto& [key, value] : values) {
    tinyxml2::XMLElement* entry = doc.NewElement(kEntryElement);
    writeField(entry, "key", key);
    writeField(entry, "value", value);
    root->InsertEndChild(entry);
  }
  tinyxml2::XMLPrinter printer;
  doc.Print(&printer);
  // CStrSize counts the terminating zero, which must not end up in the file.
  return std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
}

// The format must suit T, since snprintf can't check it at run time.
template <typename T>
std::string formatNumber(const char* format, T value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
  static UserDefault instance;
  return &instance;
}

// Swaps in a fresh State without flushing, so a change that could not be saved earlier is lost
// here.
void UserDefault::reset() {
  getInstance()->state_ = State{};
}

// Built anew on each call. Set the writable path before the first access: after loading, a new
// path changes where the next flush writes but doesn't reload the values.
std::string UserDefault::getFilePath() {
  return FileUtils::getInstance()->getWritablePath() + kFileName;
}

void UserDefault::ensureLoaded() {
  if (state_.loaded) return;
  // Set before the work, so a missing or damaged store is handled and logged once and not on each
  // access.
  state_.loaded = true;
  std::string path = getFilePath();
  FileUtils* files = FileUtils::getInstance();
  if (!files->isFileExist(path)) {
    log("UserDefault: no store at %s yet; starting empty", path.c_str());
    return;
  }
  std::string text;
  bool tooLarge = false;
  {
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A size that can't be read is treated like an oversized file.
    tooLarge = ec || size > kMaxFileBytes;
  }
  // A failed read gives "", which parseStore rejects, so an unreadable file takes the same route
  // as a damaged one.
  if (!tooLarge) text = files->getStringFromFile(path);
  std::map<std::string, std::string> values;
  if (tooLarge || !parseStore(text, values)) {
    std::string aside = path + ".damaged";
    // Moves the old file out of the way, as the next flush would otherwise replace it. For a store
    // at "/w/s.xml" the new name is "/w/s.xml.damaged".
    std::rename(path.c_str(), aside.c_str());
    log("UserDefault: store %s is damaged; kept as %s, starting empty", path.c_str(),
        aside.c_str());
    return;
  }
  state_.values = std::move(values);
}

// The pointer leads into the map and is good until that entry is erased or the state is replaced,
// so use it at once.
const std::string* UserDefault::find(const std::string& key) {
  ensureLoaded();
  auto it = state_.values.find(key);
  return it == state_.values.end() ? nullptr : &it->second;
}

bool UserDefault::hasKey(const std::string& key) {
  return find(key) != nullptr;
}

// Accepts exactly the two words setBoolForKey writes; a stored "1" gives the default.
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
  const std::string* text = find(key);
  if (text == nullptr) return defaultValue;
  if (*text == "true") return true;
  if (*text == "false") return false;
  return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
  const std::string* text = find(key);
  if (text == nullptr || text->empty()) return defaultValue;
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text->c_str(), &end, 10);
  // Trailing characters, overflow of long and values outside int all give the default. The int
  // bounds matter where long has 64 bits: "3000000000" parses without an error there but doesn't
  // fit.
  if (*end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) return defaultValue;
  return static_cast<int>(value);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
  const std::string* text = find(key);
  if (text == nullptr || text->empty()) return defaultValue;
  char* end = nullptr;
  float value = std::strtof(text->c_str(), &end);
  // The number must reach the end of the text, so "1.5x" gives the default.
  return *end == '\0' ? value : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
  const std::string* text = find(key);
  if (text == nullptr || text->empty()) return defaultValue;
  char* end = nullptr;
  double value = std::strtod(text->c_str(), &end);
  return *end == '\0' ? value : defaultValue;
}

// A stored empty string is returned as such; the default is for absent keys.
std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
  const std::string* text = find(key);
  return text == nullptr ? defaultValue : *text;
}

void UserDefault::store(const std::string& key, std::string text) {
  // parseStore rejects a file that has an empty key, so saving one would cost the whole store at
  // the next load.
  if (key.empty()) {
    log("UserDefault: refused to store a value under an empty key");
    return;
  }
  // Load before changing the map, since a later load would replace it along with the new value.
  ensureLoaded();
  auto it = state_.values.find(key);
  // Setting the same text again costs no disk write.
  if (it != state_.values.end() && it->second == text) return;
  state_.values[key] = std::move(text);
  // Must precede flush(), which does nothing while the state is clean.
  state_.dirty = true;
  flush();
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
  store(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
  store(key, std::to_string(value));
}

// For example, 0.1f is stored as "0.100000001".
void UserDefault::setFloatForKey(const std::string& key, float value) {
  // 9 significant digits give back the same float.
  store(key, formatNumber("%.9g", static_cast<double>(value)));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
  // 17 significant digits give back the same double.
  store(key, formatNumber("%.17g", value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
  store(key, value);
}

void UserDefault::deleteValueForKey(const std::string& key) {
  ensureLoaded();
  // An absent key changes nothing, so the file is not rewritten.
  if (state_.values.erase(key) == 0) return;
  state_.dirty = true;
  flush();
}

bool UserDefault::flush() {
  ensureLoaded();
  if (!state_.dirty) return true;
  // On failure the dirty mark stays, so the next change or explicit flush writes the pending
  // values too.
  if (!FileUtils::getInstance()->writeStringToFile(serialise(state_.values), getFilePath())) {
    log("UserDefault: could not save the store; the change is kept in memory");
    return false;
  }
  state_.dirty = false;
  return true;
}

}  // namespace engine
