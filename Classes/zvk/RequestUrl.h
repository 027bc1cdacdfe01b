// How the director turns a path and form parameters into request URLs and bodies, and what of a
// URL its log lines may show. Stateless; any thread.
#pragma once

#include <map>
#include <string>

namespace zvk {

/// Form parameters by key; sent in key order.
using HttpParams = std::map<std::string, std::string>;

/// True when `url` begins with a scheme and "://" (a letter, then letters, digits, '+', '-' or
/// '.'), so it is taken as absolute for every method, downloads and WebSockets alike.
[[nodiscard]] bool hasUrlScheme(const std::string& url);

/// `path` itself when it has a scheme, else `base` + `path`.
[[nodiscard]] std::string completeUrl(const std::string& base, const std::string& path);

/// RFC 3986 percent-encoding: letters, digits and "-._~" stay, every other byte becomes "%XX"
/// (upper-case hex), so '&', '=', '?', '+' and blanks inside a key or value never change the
/// form's structure.
[[nodiscard]] std::string percentEncode(const std::string& text);

/// The parameters as "key=value" pairs joined by '&', key order, keys and values encoded.
/// Empty for no parameters.
[[nodiscard]] std::string encodeForm(const HttpParams& params);

/// `url` with `form` appended as its query: after '?', or after '&' when `url` already has a
/// query. `url` unchanged for an empty form.
[[nodiscard]] std::string appendQuery(const std::string& url, const std::string& form);

/// The path of `url` as a log line may show it: scheme, host, query and fragment removed (the
/// query can carry credentials). "/" when there is no path.
[[nodiscard]] std::string pathForLog(const std::string& url);

}  // namespace zvk
