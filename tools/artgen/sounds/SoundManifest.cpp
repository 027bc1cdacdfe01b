// Line by line over the manifest; the kinds of other generators pass through unread.
#include "tools/artgen/sounds/SoundManifest.h"

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace artgen {
namespace {

// Filters manifest text down to usable sound rows, collecting a message for each refusal instead
// of stopping, so one run shows every problem. Reading a file only loads its bytes and hands them
// to the text parser, with the path as label. The first line that is neither blank nor a comment
// is taken as the header, and the rows after it are checked even if it is wrong.
constexpr const char* kHeader = "name\tkind\twidth\theight\tsource\ttext";
constexpr std::size_t kColumns = 6;

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    // On the last cell `tab` is npos and the count becomes huge, which substr cuts to the end of
    // the line. A trailing tab therefore yields an empty last cell.
    cells.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return cells;
    start = tab + 1;
  }
}

}  // namespace

SoundManifest parseSoundManifest(const std::string& content, const std::string& label) {
  SoundManifest manifest;
  std::istringstream in(content);
  std::string line;
  std::set<std::string> seen;
  bool headerSeen = false;
  for (int number = 1; std::getline(in, line); ++number) {
    // Without this, a file with CRLF line ends would fail the header comparison, and a last cell
    // of "-" would not be recognised.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    auto problem = [&](const std::string& what) {
      manifest.problems.push_back(label + ":" + std::to_string(number) + ": " + what);
    };
    if (!headerSeen) {
      headerSeen = true;
      if (line != kHeader) problem("the header is not \"name kind width height source text\"");
      continue;
    }
    std::vector<std::string> cells = splitTabs(line);
    // Comes before the column check, so malformed rows of other kinds raise no problem here.
    if (cells.size() < 2 || (cells[1] != "sound" && cells[1] != "music")) continue;
    const std::string& name = cells[0];
    if (cells.size() != kColumns) {
      problem("'" + name + "' has " + std::to_string(cells.size()) + " columns, not 6");
    } else if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos) {
      // Such a name never reaches the `seen` set, and neither does one from a row with the wrong
      // column count, so a later correct row may still use it.
      problem("'" + name + "' is not a plain file name");
    } else if (!seen.insert(name).second) {
      problem("'" + name + "' is listed twice");
    } else {
      manifest.rows.push_back({number, name, cells[1], cells[5] == "-" ? "" : cells[5]});
    }
  }
  if (!headerSeen) manifest.problems.push_back(label + ": no header line");
  return manifest;
}

SoundManifest readSoundManifest(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SoundManifest manifest;
    manifest.problems.push_back(path + ": cannot be read");
    return manifest;
  }
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parseSoundManifest(content, path);
}

}  // namespace artgen
