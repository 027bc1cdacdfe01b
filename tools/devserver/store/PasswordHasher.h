// Credential hashing for the account store: libsodium's password hash (Argon2id, salted, in its
// self-describing string form) with cost limits that are a setting, and guest credentials.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

/// The cost of one hash. The defaults are libsodium's interactive limits, which are also the
/// ceiling: a dev server answers logins while a player waits. Tests and benchmarks go lower.
struct PasswordLimits {
  unsigned long long opsLimit = 2;  ///< passes over memory (crypto_pwhash_OPSLIMIT_INTERACTIVE)
  std::size_t memLimitBytes = 64u << 20;  ///< bytes of memory (crypto_pwhash_MEMLIMIT_INTERACTIVE)

  /// The cheapest limits libsodium accepts; for tests.
  [[nodiscard]] static PasswordLimits fastest();
  /// Libsodium's interactive limits.
  [[nodiscard]] static PasswordLimits interactive();
};

class PasswordHasher {
 public:
  /// Limits outside libsodium's minimum and the interactive ceiling are brought within them.
  /// Initialises libsodium (aborts if it cannot, as nothing random or hashed would be safe).
  explicit PasswordHasher(PasswordLimits limits = {});

  /// The salted hash of `credential` in libsodium's string form; nullopt when libsodium runs
  /// out of memory. Thread-safe; slow by design (run it off the network thread).
  [[nodiscard]] std::optional<std::string> hash(std::string_view credential) const;
  /// Whether `credential` matches `hashed`, a string hash() made (any limits). A malformed
  /// hash never matches. Thread-safe; as slow as hash().
  [[nodiscard]] bool verify(const std::string& hashed, std::string_view credential) const;

  [[nodiscard]] const PasswordLimits& limits() const { return limits_; }

  /// A fresh guest credential: 128 random bits as 32 lower-case hex digits. It never contains
  /// "##", so it survives the nickname form that carries it to the client.
  [[nodiscard]] static std::string generateCredential();

 private:
  PasswordLimits limits_;
};

}  // namespace devserver
