// The benchmark's layout builds every element it names, so the benchmark measures a full load.
#include "LayoutWorkload.h"

#include <gtest/gtest.h>

#include <string>

#include "ZvkTestSupport.h"
#include "engine/scene/Node.h"

namespace {

using zvk::testing::ZvkTest;

// Loads the generated layout through the reader and checks what its lookup tables then hold. One
// test follows the name and the tag of each of the 500 elements to one and the same object; the
// other loads 60 elements with and without identities and compares the node trees.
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

TEST_F(LayoutWorkloadTest, TheUnnamedLayoutBuildsAsManyNodesAndEntersNone) {
  // The lambda is handed itself as `self`, since its body can't use the variable it initialises. A
  // node counts itself first, so a leaf gives 1.
  auto countNodes = [](const engine::Node* node, auto& self) -> int {
    int count = 1;
    for (const engine::Node* child : node->getChildren()) count += self(child, self);
    return count;
  };
  auto* named = dynamic_cast<engine::Node*>(load(zvk::testing::makeLayoutWorkload(60)));
  ASSERT_NE(named, nullptr);
  const int namedNodes = countNodes(named, countNodes);
  // The tables belong to the reader: without a fresh one, "e0" and tag 1 from the first layout
  // could still be found below.
  m_pReader->release();
  m_pReader = new zvk::ZVKReader();
  auto* plain = dynamic_cast<engine::Node*>(load(zvk::testing::makeLayoutWorkload(60, false)));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(countNodes(plain, countNodes), namedNodes);
  EXPECT_GT(namedNodes, 60);  // the elements and the nodes some of them build inside
  EXPECT_EQ(m_pReader->getRef("e0"), nullptr);
  EXPECT_EQ(m_pReader->getRefByTag(1), nullptr);
}

}  // namespace
