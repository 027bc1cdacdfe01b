// Where the director keeps downloaded files: one file per URL under the writable folder, named
// by the URL itself so that a second download of the same URL is served from disk.
// Stateless; any thread.
#pragma once

#include <cstddef>
#include <string>

namespace zvk {

/// Longest cache name used as it is; longer names are shortened (see cacheFileName). Leaves
/// room under the usual 255-byte file-name limit for the downloader's temporary suffix.
inline constexpr std::size_t kMaxCacheNameBytes = 200;

/// The cache file name of `url`: the URL in Base64 with the URL- and file-safe alphabet
/// (RFC 4648 section 5: '-' and '_' in place of '+' and '/', no '=' padding), so it never holds
/// a '/' or a character a file system or URL treats specially. A name over kMaxCacheNameBytes
/// keeps its first part and ends with '~' and 16 hex digits of a 64-bit hash of the whole URL.
[[nodiscard]] std::string cacheFileName(const std::string& url);

/// True when `path` is a regular file holding at least one byte. An empty file, as a failed or
/// interrupted write may leave, counts as absent.
[[nodiscard]] bool isCachedFile(const std::string& path);

}  // namespace zvk
