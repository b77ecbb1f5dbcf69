/*
 * Checks an object pool through the callbacks it is given: one creates scene objects, one resets
 * and deactivates them, one activates them again. The first two count their calls, so the tests
 * can tell a reused object from a new one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/res/object_pool.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;

class ObjectPoolTest : public testing_support::EngineTest {
 protected:
  engine::ObjectPool<GameObject> MakePool() {
    // The first two callbacks capture the fixture, so a pool must not outlive it.
    return engine::ObjectPool<GameObject>(
        [this] {
          ++made;
          // Counted before naming, so the first object is "ball1" and the fourth "ball4".
          return &engine->scene().CreateObject("ball" + std::to_string(made));
        },
        [this](GameObject& o) {
          ++resets;
          o.SetActive(false);
          o.transform().SetLocalPosition({});
        },
        [](GameObject& o) { o.SetActive(true); });
  }
  int made = 0;
  int resets = 0;
};

TEST_F(ObjectPoolTest, TakeCreatesWhenEmptyAndReusesWhatWasGivenBack) {
  auto pool = MakePool();
  GameObject* a = pool.Take();
  GameObject* b = pool.Take();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(pool.countActive(), 2u);

  // Moved off the origin so that the zero position checked below can only come from the reset.
  a->transform().SetLocalPosition({3, 4});
  pool.Give(*a);
  pool.Give(*a);  // twice: kept once, reset once
  EXPECT_EQ(resets, 1);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform().localPosition(), (engine::Vec2{0, 0}));
  EXPECT_EQ(pool.countInactive(), 1u);
  EXPECT_EQ(pool.countActive(), 1u);

  EXPECT_EQ(pool.Take(), a);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(pool.countInactive(), 0u);
  EXPECT_EQ(made, 2);
}

TEST_F(ObjectPoolTest, AnObjectDestroyedWhileWaitingIsNeverHandedOut) {
  auto pool = MakePool();
  pool.Prewarm(3);
  EXPECT_EQ(made, 3);
  EXPECT_EQ(resets, 3);
  EXPECT_EQ(pool.countInactive(), 3u);
  GameObject* last = pool.Take();
  pool.Give(*last);
  engine->scene().Destroy(*last);
  engine->Tick();
  EXPECT_EQ(pool.countInactive(), 2u);
  // Braced initialisers run left to right, so the third Take is the one that finds the pool empty.
  std::vector<GameObject*> taken{pool.Take(), pool.Take(), pool.Take()};
  for (GameObject* o : taken) ASSERT_NE(o, nullptr);
  EXPECT_EQ(made, 4);  // the two survivors, then a new one
  EXPECT_EQ(taken[2]->name(), "ball4");
}

}  // namespace
