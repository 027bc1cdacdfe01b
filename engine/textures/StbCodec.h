// Internal to engine/textures: the stb_image / stb_image_write calls Image needs, kept in one
// file so that only that file carries the third-party code (and its build switches).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::stb_codec {

/// Size and channel count from the header, without decoding; false when it does not read.
bool readInfo(const uint8_t* data, int length, int& width, int& height, int& channels);
/// Decodes to RGBA8 (top row first) into `out`; false when the data does not decode.
bool decodeRgba(const uint8_t* data, int length, int& width, int& height, int& channels,
                std::vector<uint8_t>& out);
/// The last failure's reason (a short static text).
const char* failureReason();
/// Encodes `channels` (3 or 4) bytes per pixel into PNG or JPEG (quality 90) bytes.
bool encodePng(const uint8_t* pixels, int width, int height, int channels,
               std::vector<uint8_t>& out);
bool encodeJpeg(const uint8_t* pixels, int width, int height, int channels,
                std::vector<uint8_t>& out);

}  // namespace engine::stb_codec
