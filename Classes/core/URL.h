// Takes a server address such as "socket://host:3000/path" apart into its parts. Used for the
// table-server addresses the room lookup returns. A plain value; any thread.
#pragma once

#include <string>

class URL {
 public:
  /// All parts empty, then Init(text); a failed parse leaves the parts read before the failure.
  explicit URL(const char* text);

  /// Parses `text`: scheme ":" "//" [user [":" password] "@"] host [":" port] [path] ["?" query]
  /// ["#" fragment]. Returns false (parts read so far kept) for a null text, no ":", a scheme
  /// character other than an ASCII letter, "+", "-" or ".", no "//" after the ":", or a "[" host
  /// without its "]". Clears every part first.
  bool Init(const char* text);

  [[nodiscard]] const std::string& getScheme() const { return m_sScheme; }  ///< lower-cased
  [[nodiscard]] const std::string& getHost() const { return m_sHost; }    ///< "[...]" kept for IPv6
  [[nodiscard]] const std::string& getPort() const { return m_sPort; }    ///< as text
  [[nodiscard]] const std::string& getPath() const { return m_sPath; }    ///< with its leading "/"
  [[nodiscard]] const std::string& getQuery() const { return m_sQuery; }  ///< without "?"
  [[nodiscard]] const std::string& getFragment() const { return m_sFragment; }  ///< without "#"
  [[nodiscard]] const std::string& getUser() const { return m_sUser; }
  [[nodiscard]] const std::string& getPassword() const { return m_sPassword; }

 private:
  std::string m_sScheme;
  std::string m_sHost;
  std::string m_sPort;
  std::string m_sPath;
  std::string m_sQuery;
  std::string m_sFragment;
  std::string m_sUser;
  std::string m_sPassword;
};
