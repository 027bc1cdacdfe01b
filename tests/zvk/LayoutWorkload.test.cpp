// The benchmark's layout builds every element it names, so the benchmark measures a full load.
#include "LayoutWorkload.h"

#include <gtest/gtest.h>

#include <string>

#include "ZvkTestSupport.h"
#include "engine/scene/Node.h"

namespace {

using zvk::testing::ZvkTest;

class LayoutWorkloadTest : public ZvkTest {};

TEST_F(LayoutWorkloadTest, EveryElementIsBuiltAndNothingIsLogged) {
  const std::string text = zvk::testing::makeLayoutWorkload();
  auto* root = dynamic_cast<engine::Node*>(load(text));
  ASSERT_NE(root, nullptr);
  for (int n = 0; n < zvk::testing::kWorkloadElementCount; ++n) {
    SCOPED_TRACE(n);
    ASSERT_NE(m_pReader->getRef("e" + std::to_string(n)), nullptr);
    ASSERT_EQ(m_pReader->getRefByTag(n + 1), m_pReader->getRef("e" + std::to_string(n)));
  }
  EXPECT_EQ(m_pReader->getRef("e" + std::to_string(zvk::testing::kWorkloadElementCount)), nullptr);
  EXPECT_TRUE(logLines().empty());
}

}  // namespace
