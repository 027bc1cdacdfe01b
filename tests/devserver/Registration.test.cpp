// Registering accounts from the command line: what is accepted, what is refused and why.
#include "devserver/ServerLog.h"
#include "devserver/store/PasswordHasher.h"
#include "devserver/store/Registration.h"
#include "devserver/store/Store.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace devserver_test {
namespace {

TEST(RegistrationTest, RegisteredAccountIsFoundWithItsCredentialHashed) {
  test_support::TemporaryFolder folder("ddz-register");
  // Declared before the log because the log's callback holds a reference to it, and so must not
  // outlive it.
  std::vector<std::string> lines;
  devserver::ServerLog log([&lines](const std::string& line) { lines.push_back(line); });
  auto store = devserver::Store::open(folder.path(), log);
  ASSERT_TRUE(store);
  const devserver::PasswordHasher hasher(devserver::PasswordLimits::fastest());

  // The last argument limits name and credential to 16 bytes, so 17 letters are enough below to go
  // over it.
  const auto id = devserver::registerAccount(*store, hasher, log, "bob", "pw1", 321, 16);
  ASSERT_TRUE(id.has_value());
  const auto account = store->findAccount(*id);
  // The shown nickname comes from the id, while "bob" is only the name to log in with.
  EXPECT_EQ(account->nickname, "玩家" + std::to_string(*id));
  EXPECT_EQ(account->coins, 321);
  EXPECT_EQ(account->userType, devserver::Store::kUserTypeRegistered);
  EXPECT_TRUE(hasher.verify(store->findLoginRecord("bob")->credentialHash, "pw1"));

  struct Case {
    std::string name, credential, reason;
  };
  // The WeChat name has four characters of three bytes and three letters, 15 bytes in all. It is
  // within the limit, so only its prefix can be the reason for refusing it.
  const Case refused[] = {
      {"", "pw", "an empty account name or credential"},
      {"carol", "", "an empty account name or credential"},
      {std::string(17, 'n'), "pw", "over 16 bytes"},
      {"dave", std::string(17, 'p'), "over 16 bytes"},
      {"微信认证abc", "pw", "WeChat accounts cannot log in here"},
      {"bob", "other", "the account name is taken"},
  };
  for (const Case& c : refused) {
    // Clearing first leaves only the lines of this attempt, so the count below shows that each
    // refusal logs exactly one.
    lines.clear();
    EXPECT_FALSE(devserver::registerAccount(*store, hasher, log, c.name, c.credential, 0, 16));
    ASSERT_EQ(lines.size(), 1u) << c.reason;
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
  }
  // The refused second "bob" came with another credential, which must not have replaced the stored
  // one.
  EXPECT_TRUE(hasher.verify(store->findLoginRecord("bob")->credentialHash, "pw1"));  // unchanged
}

}  // namespace
}  // namespace devserver_test
