// End to end: an account login with a wrong credential is refused and returns to the account
// form with its error flag; with the right one it reaches the hall.
#include "MasterMessage.pb.h"
#include "e2e/support/E2eFixture.h"

namespace e2e {
namespace {

constexpr int kLoginResult = protocol::MMessageWrapper_MMessageType_MLoginResult;

TEST_F(E2eTest, ARefusedAccountLoginReturnsToItsFormAndTheRightCredentialReachesTheHall) {
  addAccount("tester01", "right-credential");
  startLobby();

  const std::vector<std::string> refused =
      runDesktop("account-refused", {"--account", "tester01", "--password", "wrong-credential"});
  // The form is back with its error tip in a message box.
  EXPECT_TRUE(hasLine(refused, "ended at LoginUserPasswdLayer + MessageLayer#116 (passed)"));
  // The credential reaches neither the output nor the engine's log.
  for (const std::string& line : refused)
    EXPECT_EQ(line.find("wrong-credential"), std::string::npos) << line;
  for (const std::string& line : lastLogLines())
    EXPECT_EQ(line.find("wrong-credential"), std::string::npos) << line;

  const std::vector<std::string> accepted = runDesktop(
      "account-login,daily-gift", {"--account", "tester01", "--password", "right-credential"});
  EXPECT_TRUE(hasLine(accepted, "ended at HallLayer (passed)"));

  const std::vector<SSeenEnvelope> results = seenOfType(kLoginResult);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_FALSE(results[0].accepted);
  EXPECT_TRUE(results[1].accepted);
}

}  // namespace
}  // namespace e2e
