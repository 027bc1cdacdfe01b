// Credential hashing: salted, verifiable, within its cost limits; guest credentials random.
#include "devserver/store/PasswordHasher.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <set>

namespace devserver_test {
namespace {

// 32 lower-case hex digits.
bool isCredentialForm(const std::string& text) {
  // Both halves are needed: the search alone would accept an empty string, since it finds no wrong
  // character there either. Capital letters A to F fail.
  return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

using devserver::PasswordHasher;
using devserver::PasswordLimits;

TEST(PasswordHasherTest, DefaultLimitsAreLibsodiumsInteractiveOnes) {
  const PasswordLimits defaults;
  EXPECT_EQ(defaults.opsLimit, crypto_pwhash_OPSLIMIT_INTERACTIVE);
  EXPECT_EQ(defaults.memLimitBytes, crypto_pwhash_MEMLIMIT_INTERACTIVE);
  EXPECT_EQ(PasswordLimits::fastest().opsLimit, crypto_pwhash_OPSLIMIT_MIN);
  EXPECT_EQ(PasswordLimits::fastest().memLimitBytes, crypto_pwhash_MEMLIMIT_MIN);
}

TEST(PasswordHasherTest, LimitsAreHeldBetweenTheMinimumAndInteractive) {
  // Both values are far above what is allowed (2^40 bytes is a tebibyte). They are held down when
  // the hasher is built, and no hash is made here, so nothing of that size is allocated.
  const PasswordHasher high({1000, std::size_t{1} << 40});
  EXPECT_EQ(high.limits().opsLimit, crypto_pwhash_OPSLIMIT_INTERACTIVE);
  EXPECT_EQ(high.limits().memLimitBytes, crypto_pwhash_MEMLIMIT_INTERACTIVE);
  // Zeros are raised and not passed on, because libsodium refuses to hash with limits below its
  // minimum.
  const PasswordHasher low({0, 0});
  EXPECT_EQ(low.limits().opsLimit, crypto_pwhash_OPSLIMIT_MIN);
  EXPECT_EQ(low.limits().memLimitBytes, crypto_pwhash_MEMLIMIT_MIN);
}

TEST(PasswordHasherTest, HashVerifiesOnlyItsCredential) {
  const PasswordHasher hasher(PasswordLimits::fastest());
  const auto hash = hasher.hash("correct horse");
  ASSERT_TRUE(hash.has_value());
  // Searching backwards from position 0 can match only at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(hash->rfind("$argon2id$", 0), 0u);
  EXPECT_EQ(hash->find("correct horse"), std::string::npos);
  EXPECT_TRUE(hasher.verify(*hash, "correct horse"));
  // The near misses are one letter short, one space too long, and different in case; the empty
  // string must fail as well.
  for (const char* wrong : {"correct hors", "correct horse ", "Correct horse", ""}) {
    EXPECT_FALSE(hasher.verify(*hash, wrong)) << wrong;
  }
  // The same credential hashes differently each time (a fresh salt), and both verify.
  const auto again = hasher.hash("correct horse");
  EXPECT_NE(*again, *hash);
  EXPECT_TRUE(hasher.verify(*again, "correct horse"));
  // A hash made with other limits still verifies: the limits travel in the string.
  const PasswordHasher other(PasswordLimits{2, 1u << 20});
  EXPECT_TRUE(other.verify(*hash, "correct horse"));
}

TEST(PasswordHasherTest, MalformedHashesNeverMatch) {
  const PasswordHasher hasher(PasswordLimits::fastest());
  // The loop below always offers the right credential "x", so a mismatch can only come from the
  // damaged hash string.
  const auto hash = *hasher.hash("x");
  // In order: empty, not a hash at all, a real hash cut by three characters, far too long, and a
  // header without salt or result. Each has to give a plain false and not an error.
  for (const std::string& bad :
       {std::string(), std::string("x"), hash.substr(0, hash.size() - 3), std::string(1000, '$'),
        std::string("$argon2id$v=19$m=8,t=1,p=1$")}) {
    EXPECT_FALSE(hasher.verify(bad, "x")) << bad;
  }
}

TEST(PasswordHasherTest, GuestCredentialsAreRandomHex) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const std::string credential = PasswordHasher::generateCredential();
    EXPECT_TRUE(isCredentialForm(credential)) << credential;
    seen.insert(credential);
  }
  // A credential of 32 hex digits has 128 bits, so a repeat among 64 of them is practically
  // impossible unless the random source fails.
  EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
}  // namespace devserver_test
