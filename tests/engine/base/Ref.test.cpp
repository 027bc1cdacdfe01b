// Reference counting, two-step construction and the autorelease pool.
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include "engine/testing/EngineTest.h"
#include "tests/engine/support/SceneProbes.h"

namespace engine::testing {
namespace {

using RefTest = EngineTest;

TEST_F(RefTest, AFailedInitDestroysTheObjectAndReturnsNull) {
  bool destroyed = false;
  const std::size_t pooled = AutoreleasePool::getInstance().size();
  EXPECT_EQ(DestructionFlag::create(&destroyed, false), nullptr);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(AutoreleasePool::getInstance().size(), pooled);
}

TEST_F(RefTest, TheDrainReleasesOnceForEachAutorelease) {
  bool destroyed = false;
  DestructionFlag* object = DestructionFlag::create(&destroyed);
  EXPECT_TRUE(AutoreleasePool::getInstance().contains(object));
  object->retain();
  object->autorelease();  // two pool references now
  EXPECT_EQ(object->getReferenceCount(), 2u);
  AutoreleasePool::getInstance().clear();
  EXPECT_TRUE(destroyed);
}

TEST_F(RefTest, ObjectsAutoreleasedDuringADrainWaitForTheNextOne) {
  class Chained : public Ref {
   public:
    static Chained* create(Ref* next) {
      auto* object = new Chained();
      object->next_ = next;
      return autoreleaseIfInitialised(object, true);
    }
    ~Chained() override {
      if (next_ != nullptr) next_->autorelease();
    }

   private:
    Ref* next_ = nullptr;
  };
  bool destroyed = false;
  DestructionFlag* last = DestructionFlag::create(&destroyed);
  last->retain();  // handed to the chained object, which autoreleases it when it dies
  Chained::create(last);
  AutoreleasePool::getInstance().clear();  // drops the chained object and last's first reference
  EXPECT_FALSE(destroyed);
  AutoreleasePool::getInstance().clear();
  EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace engine::testing
