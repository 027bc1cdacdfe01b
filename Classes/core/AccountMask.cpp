// Masked forms of account names that are credentials.
#include "core/AccountMask.h"

#include <cstring>

namespace {

// Replaces account names that act as credentials with a note of their length, so "abcdefgh"
// matching the credential becomes "<hidden 8 bytes>". isCredential decides, mask rewrites while
// keeping a known prefix readable, and maskNickname applies both to nicknames.
bool startsWith(const std::string& text, const char* prefix) {
  const std::size_t length = std::strlen(prefix);
  return text.size() >= length && text.compare(0, length, prefix) == 0;
}

}  // namespace

std::string AccountMask::hidden(std::size_t bytes) {
  return "<hidden " + std::to_string(bytes) + " bytes>";
}

bool AccountMask::isCredential(const std::string& name, const std::string& credential) {
  if (name.empty()) return false;
  if (name == credential) return true;
  return startsWith(name, kWeixinPrefix) && name.size() > std::strlen(kWeixinPrefix);
}

std::string AccountMask::mask(const std::string& name, const std::string& credential) {
  if (!isCredential(name, credential)) return name;
  const std::size_t prefix = std::strlen(kWeixinPrefix);
  // A name that is just the prefix but equals the credential skips this branch and is hidden
  // whole.
  if (startsWith(name, kWeixinPrefix) && name.size() > prefix) {
    return std::string(kWeixinPrefix) + hidden(name.size() - prefix);
  }
  return hidden(name.size());
}

std::string AccountMask::maskNickname(const std::string& nickname, const std::string& credential) {
  if (isCredential(nickname, credential)) return mask(nickname, credential);
  const std::size_t marker = nickname.find(kNicknameMarker);
  if (marker == std::string::npos) return nickname;
  const std::string account = nickname.substr(0, marker);
  // Passing the account as its own credential forces the masking, whatever its form.
  return mask(account, account) + nickname.substr(marker);
}
