// Finding components by type gives what a dynamic cast gives, for every class asked about and
// however the lookups of different classes and types interleave.
#include "engine/scene/object.h"
#include "support/world_fixture.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using engine::Component;
using engine::ComponentCast;

// Interfaces a component may implement beside its component base, so that the interface part
// lies at a distance from the component part.
struct Named {
  virtual ~Named() = default;
  virtual int Number() const = 0;
};
struct Counted {
  virtual ~Counted() = default;
  int count = 7;
};

class Plain : public Component {};
class WithName : public Counted, public Component, public Named {
 public:
  int Number() const override { return 1; }
};
class Deeper : public WithName {
 public:
  int Number() const override { return 2; }
};
class OnlyNamed : public Component, public Named {
 public:
  int Number() const override { return 3; }
};

class ComponentLookupTest : public testing_support::WorldFixture {};

TEST_F(ComponentLookupTest, EveryClassAndInterfaceIsFoundAsADynamicCastFindsIt) {
  auto& object = scene().AddRoot("Holder");
  std::vector<Component*> components = {&object.Add<Plain>(), &object.Add<WithName>(), &object.Add<Deeper>(),
                                        &object.Add<OnlyNamed>()};
  // Twice over and in turn, so that each answer is given once worked out and once remembered,
  // with another class asked about in between.
  for (int round = 0; round < 2; ++round) {
    for (Component* c : components) {
      SCOPED_TRACE(typeid(*c).name());
      EXPECT_EQ(ComponentCast<Named>(c), dynamic_cast<Named*>(c));
      EXPECT_EQ(ComponentCast<Counted>(c), dynamic_cast<Counted*>(c));
      EXPECT_EQ(ComponentCast<WithName>(c), dynamic_cast<WithName*>(c));
      EXPECT_EQ(ComponentCast<Deeper>(c), dynamic_cast<Deeper*>(c));
      EXPECT_EQ(ComponentCast<Plain>(c), dynamic_cast<Plain*>(c));
      EXPECT_EQ(ComponentCast<Component>(c), c);
    }
  }
  EXPECT_EQ(ComponentCast<Named>(nullptr), nullptr);

  // The object's own lookups agree, interface parts included.
  EXPECT_EQ(object.Get<Named>()->Number(), 1);
  std::vector<int> numbers;
  for (Named* named : object.GetAll<Named>()) numbers.push_back(named->Number());
  EXPECT_THAT(numbers, testing::ElementsAre(1, 2, 3));
  EXPECT_EQ(object.GetAll<Counted>().size(), 2u);
  EXPECT_EQ(object.Get<Counted>()->count, 7);
  EXPECT_EQ(object.Get<Deeper>(), components[2]);
}

}  // namespace
