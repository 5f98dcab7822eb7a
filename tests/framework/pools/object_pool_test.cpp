// Pools hand out the earliest free object, grow when asked, and local pools go with their scene.
#include "framework/pools/object_pool_manager.h"

#include "support/world_fixture.h"

namespace {

using Tavrin::PoolEntry;

class Seed : public engine::Component {};

// The manager under test sits on a root object of the first scene. Both scenes are registered up
// front, because one test loads the second by name.
class ObjectPoolTest : public testing_support::WorldFixture {
 protected:
  ObjectPoolTest() {
    world().RegisterScene("MainScene", [](engine::Scene&) {});
    world().RegisterScene("MemoryTreeScene", [](engine::Scene&) {});
    world().LoadScene("MainScene");
    auto& holder = scene().AddRoot("Global Manager");
    manager = &holder.Add<ObjectPoolManager>();
  }
  // The call is static, so what it resets is no member of this fixture. Resetting after each test
  // keeps objects carried over a scene change out of the next one.
  ~ObjectPoolTest() override { DontDestroyOnLoad::Reset(); }

  // The returned factory captures the fixture and counts in its shared counter, so it must not
  // outlive the test. Names run on from pool to pool: the first two objects are "Seed 0" and "Seed
  // 1".
  ObjectPool::CreateObjectDetails MakeSeeds() {
    return [this]() -> PoolEntry {
      auto& seed = scene().AddRoot("Seed " + std::to_string(made++));
      return seed;
    };
  }
  ObjectPoolManager* manager = nullptr;
  int made = 0;
};

TEST_F(ObjectPoolTest, HandsOutTheEarliestFreeObjectAndParksWhatIsFreed) {
  auto& parent = scene().AddRoot("Grid");
  auto pool = manager->CreateObjectPool("Memory Seeds", &parent.transform, MakeSeeds(), 3, true, true);
  ASSERT_TRUE(pool);
  engine::Object* group = parent.Find("- OPG - Memory Seeds");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->ChildCount(), 3);
  EXPECT_FALSE(group->Child(0)->ActiveSelf());

  auto first = pool->GetNextAvailableObject();
  auto second = pool->GetNextAvailableObject();
  EXPECT_TRUE(first.GameObject()->ActiveSelf());
  // Moved out of the group on purpose, so that the parent check further down shows that freeing
  // brings it back.
  first.GameObject()->SetParent(&parent);
  // Freed in the reverse of the order they were handed out. A queue of freed objects would give
  // second next; the pool gives first, which was created earlier.
  EXPECT_TRUE(pool->FreeObject(second));
  EXPECT_TRUE(pool->FreeObject(first));
  EXPECT_TRUE(pool->FreeObject(first));  // twice is fine
  EXPECT_EQ(first.GameObject()->Parent(), group);
  EXPECT_FALSE(first.GameObject()->ActiveSelf());
  EXPECT_EQ(pool->GetNextAvailableObject().GameObject(), first.GameObject());  // creation order
}

TEST_F(ObjectPoolTest, AnEmptyPoolGrowsOnlyWhenAsked) {
  // A negative size counts as zero: -2 makes an empty pool, not an error.
  auto pool = manager->CreateObjectPool("Memory Pieces Pool", nullptr, MakeSeeds(), -2, false, false);
  EXPECT_EQ(pool->Size(), 0);
  EXPECT_TRUE(pool->GetNextAvailableObject().Empty());
  EXPECT_TRUE(log.Contains("Object Pool is too busy of size: 0", engine::LogLevel::Info));
  auto grown = pool->GetNextAvailableObject(true);
  ASSERT_FALSE(grown.Empty());
  EXPECT_TRUE(grown.GameObject()->ActiveSelf());  // handed out active, as a reused one
  EXPECT_EQ(pool->Size(), 1);
  // The busy flags run parallel to the pool by index, so the object just grown holds slot 0.
  EXPECT_TRUE(pool->busyPool[0]);
  EXPECT_FALSE(pool->FreeObject(PoolEntry(scene().AddRoot("Stranger"))));
}

TEST_F(ObjectPoolTest, NamesAreUniquePerScopeAndLocalPoolsGoWithTheirScene) {
  auto global =
      manager->CreateObjectPool("Memory Seeds", &scene().AddRoot("G").transform, MakeSeeds(), 2, true, true);
  EXPECT_FALSE(manager->CreateObjectPool("Memory Seeds", nullptr, MakeSeeds(), 1, true, false));
  EXPECT_TRUE(log.Contains("aready exist in pool scope.Global", engine::LogLevel::Warning));
  auto local = manager->CreateObjectPool("Memory Seeds", nullptr, MakeSeeds(), 2, false, false);
  ASSERT_TRUE(local);
  // Weak references tell whether the objects themselves died; the test still holds both pools, so
  // those pointers would not.
  engine::Weak<engine::Object> localSeed = local->pool[0].GameObject();
  engine::Weak<engine::Object> globalSeed = global->pool[0].GameObject();

  world().LoadScene("MemoryTreeScene");
  Step();
  EXPECT_TRUE(manager->localObjectPools.empty());
  EXPECT_FALSE(localSeed);
  EXPECT_TRUE(globalSeed);  // kept with its group across the change
  EXPECT_TRUE(manager->GetObjectPool("Memory Seeds", true));
  EXPECT_FALSE(manager->RemoveObjectPool("Nothing", false));
}

TEST_F(ObjectPoolTest, ASecondManagerDestroysItself) {
  auto& copy = scene().AddRoot("Copy");
  // The second manager is already gone when Add returns, with no step between. The returned
  // reference is therefore dropped and the scene is searched by name.
  copy.Add<ObjectPoolManager>();
  EXPECT_EQ(ObjectPoolManager::Instance(), manager);
  EXPECT_EQ(scene().Find("Copy"), nullptr);
}

TEST_F(ObjectPoolTest, TheFrameworkPoolParksComponentsAndJoinsExistingPools) {
  auto& holder = scene().AddRoot("Framework Manager");
  auto& framework = holder.Add<Tavrin::ObjectPoolManager>();
  auto notes = framework.CreateObjectPool(
      "Player Note Pool", nullptr, [this]() -> PoolEntry { return scene().AddRoot("Note").Add<Seed>(); }, 2,
      false, true);
  auto note = notes->GetNextAvailableObject();
  ASSERT_NE(note.As<Seed>(), nullptr);
  EXPECT_TRUE(notes->FreeObject(note));
  EXPECT_FALSE(note.GameObject()->ActiveSelf());
  // The existing pool grows from 2 to 2 + 3 = 5, although no factory is passed here.
  auto joined = framework.CreateObjectPoolOrJoin("Player Note Pool", nullptr, {}, 3, false, true);
  EXPECT_EQ(joined, notes);
  EXPECT_EQ(notes->Size(), 5);
  notes->Resize(1);
  EXPECT_EQ(notes->pool.size(), 1u);
}

}  // namespace
