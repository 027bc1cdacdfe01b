// The "ad" command's random forwarding, and its refusal to forward into itself.
#include "core/RandomAdFunction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/core/support/CommandFixture.h"

namespace {

using Strings = std::vector<std::string>;

// Checks a command that forwards its arguments to a randomly picked name from a blank-separated
// list and returns that command's answer. Names with no registered function end up at the
// recording host, whose lines show each pick. A name that leads back to the command itself must
// end with "false" instead of recursing.
class RandomAdFunctionTest : public testing_support::CommandFixture {};

TEST_F(RandomAdFunctionTest, NamesAreTheBlankSeparatedWordsWithoutEmptyOnes) {
  RandomAdFunction ad("admob  gdtad ");
  EXPECT_EQ(ad.getNames(), (Strings{"admob", "gdtad"}));
  EXPECT_EQ(ad.getText(), "admob  gdtad ");
}

TEST_F(RandomAdFunctionTest, WithoutNamesEveryCallAnswersFalse) {
  // With no names there is nothing to pick from, so this case must be answered before a modulo by
  // the list size.
  for (const char* text : {"", " ", "   "}) {
    RandomAdFunction ad(text);
    EXPECT_EQ(ad.invoke("show interstitial"), "false") << '"' << text << '"';
  }
  EXPECT_TRUE(m_bridge->getLines().empty());
}

TEST_F(RandomAdFunctionTest, SingleNameAlwaysForwardsToIt) {
  m_bridge->setAnswer("admob", "shown");
  RandomAdFunction ad("admob");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ad.invoke("show interstitial"), "shown");
  EXPECT_EQ(m_bridge->getLines(), Strings(3, "callLocalString admob show interstitial"));
}

TEST_F(RandomAdFunctionTest, PicksByTheSeededGenerator) {
  // srand48(7) makes lrand48 return 572184555, 1464659504, 570136708 (the 48-bit generator
  // x' = 0x5DEECE66D x + 11 mod 2^48 from x = 7 << 16 | 0x330E, each value x' >> 17); modulo 3
  // they are 0, 2, 1.
  srand48(7);
  // Each call draws one value; another draw in between would shift the picks. Indexes 0, 2 and 1
  // give admob, baiduad and gdtad.
  RandomAdFunction ad("admob gdtad baiduad");
  for (int i = 0; i < 3; ++i) (void)ad.invoke("show interstitial");
  EXPECT_EQ(m_bridge->getLines(), (Strings{"callLocalString admob show interstitial",
                                           "callLocalString baiduad show interstitial",
                                           "callLocalString gdtad show interstitial"}));
}

TEST_F(RandomAdFunctionTest, NeverForwardsToItsOwnName) {
  factory()->addFunction("ad", new RandomAdFunction("ad"));
  EXPECT_EQ(factory()->invoke("ad", "show interstitial"), "false");
  // Registering under the same name replaces the earlier function. The own name is left out of the
  // choice, so all four calls reach admob whatever is drawn.
  factory()->addFunction("ad", new RandomAdFunction("ad ad admob"));
  for (int i = 0; i < 4; ++i) (void)factory()->invoke("ad", "show interstitial");
  EXPECT_EQ(m_bridge->getLines(), Strings(4, "callLocalString admob show interstitial"));
}

TEST_F(RandomAdFunctionTest, DirectCallSkipsTheNameItIsRegisteredUnder) {
  // The raw pointer stays usable after registration, which lets the test bypass the factory.
  auto* ad = new RandomAdFunction("ad");
  factory()->addFunction("ad", ad);
  EXPECT_EQ(ad->invoke("show interstitial"), "false");  // not through the factory
  EXPECT_TRUE(m_bridge->getLines().empty());
}

TEST_F(RandomAdFunctionTest, TwoListsNamingEachOtherEndAtOnce) {
  // Both lists come from the server; without the check the two would forward for ever.
  factory()->addFunction("ad", new RandomAdFunction("videoad"));
  factory()->addFunction("videoad", new RandomAdFunction("ad"));
  // The call goes from "ad" to "videoad", whose only name is already in progress, so "false"
  // travels back.
  EXPECT_EQ(factory()->invoke("ad", "show interstitial"), "false");
  EXPECT_TRUE(m_bridge->getLines().empty());
}

}  // namespace
