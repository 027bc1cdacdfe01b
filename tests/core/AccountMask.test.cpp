// Which account names are credentials, and how they are written out instead.
#include "core/AccountMask.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AccountMaskTest, CredentialsAndTheirMaskedForms) {
  struct Case {
    const char* name;
    const char* credential;
    bool secret;
    const char* shown;
  };
  const Case cases[] = {
      {"alice", "s3cret", false, "alice"},  // a typed account with its own password
      {"来宾12", "来宾12", true,
       "<hidden 8 bytes>"},  // a guest: name = credential (2 x 3 + 2 bytes)
      {"", "", false, ""},   // nothing to hide
      {"微信认证tok", "", true,
       "微信认证<hidden 3 bytes>"},         // the WeChat credential follows the prefix
      {"微信认证", "", false, "微信认证"},  // the bare prefix carries none
      {"手机13800000000", "pw", false, "手机13800000000"},  // a phone number is no credential
      {"微信认证tok", "微信认证tok", true, "微信认证<hidden 3 bytes>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AccountMask::isCredential(c.name, c.credential), c.secret);
    EXPECT_EQ(AccountMask::mask(c.name, c.credential), c.shown);
  }
}

TEST(AccountMaskTest, NicknamesHideTheAccountInFrontOfTheMarker) {
  struct Case {
    const char* nickname;
    const char* credential;
    const char* shown;
  };
  const Case cases[] = {
      {"gen42##Tom", "gen42", "<hidden 5 bytes>##Tom"},
      {"gen42##Tom##x", "gen42", "<hidden 5 bytes>##Tom##x"},  // the first marker splits
      {"Tom", "s3cret", "Tom"},                                // a shown name only
      {"访客7", "访客7", "<hidden 7 bytes>"},  // taken whole as account and credential
      {"##Tom", "##Tom", "<hidden 5 bytes>"},  // an empty account: the whole is taken
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nickname);
    EXPECT_EQ(AccountMask::maskNickname(c.nickname, c.credential), c.shown);
  }
}

}  // namespace
