// The class registry: registration and its refusals, creation by class name, the plain
// component, and the reader's factory seam.
#include "zvk/ZVKComponent.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/testing/EngineTest.h"
#include "zvk/ClassInfo.h"
#include "zvk/ComponentFactory.h"
#include "zvk/ZVKReader.h"

namespace {

// Two classes whose create functions can be told apart by what they made.
int g_iFirstMade = 0;
// SetUp zeroes both counters before each test, so a count of 1 means one creation within that
// test.
int g_iSecondMade = 0;

// Overrides GetClassInfo, so an instance reports its own class info and a test can tell it from a
// plain component.
class FirstComponent : public ZVKComponent {
 public:
  static ClassInfo ms_classinfo;
  static ZVKComponent* createObject() {
    ++g_iFirstMade;
    return new FirstComponent();
  }
  [[nodiscard]] const ClassInfo* GetClassInfo() const override { return &ms_classinfo; }
};
// Constructing the info ties the name to the create function but does not register it. The first
// test still hands it to Register, which would refuse a name already held.
ClassInfo FirstComponent::ms_classinfo("RegistryTest.First", &FirstComponent::createObject);

// Has no class info of its own. The tests pair its create function with infos they build
// themselves, and g_iSecondMade tells whether that function ran.
class SecondComponent : public ZVKComponent {
 public:
  static ZVKComponent* createObject() {
    ++g_iSecondMade;
    return new SecondComponent();
  }
};

class ZVKComponentTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_iFirstMade = 0;
    g_iSecondMade = 0;
  }
};

TEST_F(ZVKComponentTest, ARegisteredClassIsCreatedByItsName) {
  ASSERT_TRUE(Register(&FirstComponent::ms_classinfo));
  EXPECT_EQ(ZVKComponent::findClassInfoOrNull("RegistryTest.First"), &FirstComponent::ms_classinfo);

  // Creation goes by name alone: the registry finds the info and calls its create function. No
  // reader is involved, hence the null reader below.
  ZVKComponent* made = ZVKComponent::createObject("RegistryTest.First");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(g_iFirstMade, 1);
  EXPECT_NE(dynamic_cast<FirstComponent*>(made), nullptr);
  EXPECT_EQ(made->GetClassInfo(), &FirstComponent::ms_classinfo);
  EXPECT_EQ(made->getReferenceCount(), 1u);  // the caller's, not autoreleased
  EXPECT_EQ(made->getReader(), nullptr);
  // The caller owns the one reference, so this release destroys the object.
  made->release();
}

TEST_F(ZVKComponentTest, RegisterRefusesNullAndDuplicateNamesAndKeepsTheFirst) {
  // The lookup below gives back this very address, so the registry keeps a pointer and not a copy.
  // The infos are static so that the pointer stays valid after the test body ends.
  static ClassInfo original("RegistryTest.Duplicate", &FirstComponent::createObject);
  static ClassInfo impostor("RegistryTest.Duplicate", &SecondComponent::createObject);
  ASSERT_TRUE(Register(&original));
  // Empties the log so that the total of two lines below counts the two refusals and nothing from
  // before.
  clearLog();

  EXPECT_FALSE(Register(nullptr));
  EXPECT_EQ(logCount("Register: the class info is null"), 1u);
  EXPECT_FALSE(Register(&impostor));
  EXPECT_EQ(logCount("\"RegistryTest.Duplicate\" is already registered"), 1u);
  EXPECT_EQ(logLines().size(), 2u);

  // The registry still holds the first registration, and still takes new names.
  EXPECT_EQ(ZVKComponent::findClassInfoOrNull("RegistryTest.Duplicate"), &original);
  ZVKComponent* made = ZVKComponent::createObject("RegistryTest.Duplicate");
  ASSERT_NE(made, nullptr);
  // Both infos carry the same name, so the counters show whose function ran: 1 and 0 mean the
  // original's.
  EXPECT_EQ(g_iFirstMade, 1);
  EXPECT_EQ(g_iSecondMade, 0);
  made->release();
  static ClassInfo fresh("RegistryTest.Fresh", &SecondComponent::createObject);
  EXPECT_TRUE(Register(&fresh));
}

TEST_F(ZVKComponentTest, UnknownNamesAndMissingCreateFunctionsGiveNull) {
  static ClassInfo noFunction("RegistryTest.NoFunction", nullptr);
  // A null create function does not stop registration. It shows only on creation, which then gives
  // null.
  ASSERT_TRUE(Register(&noFunction));
  // The four names are an empty one, one never registered, one registered without a create
  // function, and "ZVKComponent" in the wrong case, since lookup is case-sensitive.
  for (const char* name : {"", "RegistryTest.Unknown", "RegistryTest.NoFunction", "zvkcomponent"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ZVKComponent::createObject(name), nullptr);
  }
  EXPECT_EQ(ZVKComponent::findClassInfoOrNull(""), nullptr);
}

TEST_F(ZVKComponentTest, ThePlainComponentIsRegisteredUnderItsOwnName) {
  // No test registers this name; the entry is already there.
  EXPECT_EQ(ZVKComponent::findClassInfoOrNull("ZVKComponent"), &ZVKComponent::ms_classinfo);
  EXPECT_EQ(ZVKComponent::ms_classinfo.getClassName(), "ZVKComponent");
  ZVKComponent* plain = ZVKComponent::createObject("ZVKComponent");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetClassInfo(), &ZVKComponent::ms_classinfo);
  EXPECT_EQ(plain->getReader(), nullptr);
  EXPECT_TRUE(plain->isEnabled());
  plain->release();
}

TEST_F(ZVKComponentTest, TheFactorySeamTellsTheComponentItsReader) {
  auto* reader = zvk::ZVKReader::create();
  // Unlike createObject, this path takes a reader and hands it to the component, so getReader is
  // not null afterwards.
  engine::Component* made = zvk::getComponentRegistry().createComponent("ZVKComponent", reader);
  ASSERT_NE(made, nullptr);
  auto* component = dynamic_cast<ZVKComponent*>(made);
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(component->getReader(), reader);
  EXPECT_EQ(made->getReferenceCount(), 1u);
  made->release();
  // An unknown name gives null here too, even with a valid reader.
  EXPECT_EQ(zvk::getComponentRegistry().createComponent("RegistryTest.Unknown", reader), nullptr);
}

}  // namespace
