// Argon2id through crypto_pwhash_str, and random credentials from randombytes.
#include "devserver/store/PasswordHasher.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace devserver {

// Credentials are turned into self-describing hash strings and checked against them. The
// constructor starts libsodium and fixes the cost limits, which hash() then applies to each new
// hash. verify() does not use those limits: it takes salt and cost from the stored string, so
// hashes made under other settings still match.
PasswordLimits PasswordLimits::fastest() {
  return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

PasswordLimits PasswordLimits::interactive() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHasher::PasswordHasher(PasswordLimits limits) {
  if (sodium_init() < 0) {
    std::fprintf(stderr, "devserver: libsodium failed to initialise\n");
    std::abort();
  }
  // The two limits are clamped separately: an opsLimit of 10 becomes 2, while a memory limit
  // already in range stays as given.
  limits_.opsLimit = std::clamp<unsigned long long>(limits.opsLimit, crypto_pwhash_OPSLIMIT_MIN,
                                                    crypto_pwhash_OPSLIMIT_INTERACTIVE);
  limits_.memLimitBytes = std::clamp<std::size_t>(limits.memLimitBytes, crypto_pwhash_MEMLIMIT_MIN,
                                                  crypto_pwhash_MEMLIMIT_INTERACTIVE);
}

std::optional<std::string> PasswordHasher::hash(std::string_view credential) const {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, credential.data(), credential.size(), limits_.opsLimit,
                        limits_.memLimitBytes) != 0) {
    return std::nullopt;
  }
  return std::string(out);
}

bool PasswordHasher::verify(const std::string& hashed, std::string_view credential) const {
  // crypto_pwhash_str_verify reads a NUL-terminated string of at most STRBYTES bytes.
  if (hashed.empty() || hashed.size() >= crypto_pwhash_STRBYTES) return false;
  return crypto_pwhash_str_verify(hashed.c_str(), credential.data(), credential.size()) == 0;
}

std::string PasswordHasher::generateCredential() {
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  // Two digits per byte plus the terminating NUL: 16 bytes need 33 characters.
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return std::string(hex);
}

}  // namespace devserver
