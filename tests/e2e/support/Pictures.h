// Screenshots as the end-to-end tests read them: the PNG files a run wrote, decoded, and the
// few facts about their pixels that the tests check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct SPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  ///< top row first, 4 bytes a pixel
};

/// Decodes the PNG file at `path`; false when it is missing or not a picture.
bool readPicture(const std::string& path, SPicture& picture);

/// The share (0..1) of the pixels that the most common colour (RGB) covers: 1 when the picture is
/// blank, one colour all over.
[[nodiscard]] double dominantColourShare(const SPicture& picture);

/// The share (0..1) of the pixels whose colour (RGB) differs between two pictures of one size
/// (1 when the sizes differ).
[[nodiscard]] double differingShare(const SPicture& a, const SPicture& b);

/// The paths a run printed in its "screenshot PATH" lines, in order (lines saying a shot was not
/// written are left out).
[[nodiscard]] std::vector<std::string> screenshotsPrinted(const std::vector<std::string>& lines);

/// The screens a run printed in its "screen X" lines that show no slide, in order.
[[nodiscard]] std::vector<std::string> settledScreens(const std::vector<std::string>& lines);

}  // namespace e2e
