/*
 * Decodes an image file into RGBA bytes and reduces its pixels to single shares a test can compare
 * with a limit; it also picks paths and screen names out of a run's printed lines. Both share
 * functions read pixels through rgbAt, so alpha has no effect on them, and both answer 1 for a
 * picture without pixels. The two line readers differ just in the word they seek and the text that
 * rules a line out.
 */
#include "e2e/support/Pictures.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/textures/Image.h"

namespace e2e {
namespace {

// Packs the colour as 0xRRGGBB so that it compares and hashes as one integer: bytes 10, 20, 30
// give 0x0A141E. `pixel` must be below pixelCount.
uint32_t rgbAt(const SPicture& picture, std::size_t pixel) {
  const uint8_t* p = picture.rgba.data() + pixel * 4;
  return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

std::size_t pixelCount(const SPicture& picture) {
  return static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
}

// What follows "] " + `word` + " " in each line the desktop host printed with its frame stamp,
// leaving out the lines where that text holds `unless`.
std::vector<std::string> stampedLines(const std::vector<std::string>& lines,
                                      const std::string& word, const std::string& unless) {
  // The closing space keeps the words apart: "] screen " does not match a "] screenshot PATH"
  // line.
  const std::string key = "] " + word + " ";
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    const std::size_t at = line.find(key);
    if (at == std::string::npos) continue;
    std::string rest = line.substr(at + key.size());
    if (rest.find(unless) == std::string::npos) found.push_back(std::move(rest));
  }
  return found;
}

}  // namespace

bool readPicture(const std::string& path, SPicture& picture) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  engine::Image image;
  // `picture` is written only after decoding succeeds, so a failure leaves its old contents.
  if (!image.initWithImageData(bytes.data(), bytes.size())) return false;
  picture.width = image.getWidth();
  picture.height = image.getHeight();
  picture.rgba = image.getData();
  return true;
}

double dominantColourShare(const SPicture& picture) {
  const std::size_t pixels = pixelCount(picture);
  if (pixels == 0) return 1.;
  std::unordered_map<uint32_t, std::size_t> counts;
  std::size_t most = 0;
  // A colour's count starts at 0 when first met; pixels A, B, A count 1, 1, 2, so the share is
  // 2/3.
  for (std::size_t i = 0; i < pixels; ++i) most = std::max(most, ++counts[rgbAt(picture, i)]);
  return static_cast<double>(most) / static_cast<double>(pixels);
}

double differingShare(const SPicture& a, const SPicture& b) {
  const std::size_t pixels = pixelCount(a);
  if (a.width != b.width || a.height != b.height || pixels == 0) return 1.;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < pixels; ++i) differing += rgbAt(a, i) != rgbAt(b, i) ? 1 : 0;
  return static_cast<double>(differing) / static_cast<double>(pixels);
}

std::vector<std::string> screenshotsPrinted(const std::vector<std::string>& lines) {
  return stampedLines(lines, "screenshot", " not written");
}

std::vector<std::string> settledScreens(const std::vector<std::string>& lines) {
  return stampedLines(lines, "screen", "(sliding)");
}

}  // namespace e2e
