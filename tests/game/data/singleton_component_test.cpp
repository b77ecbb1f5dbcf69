/*
 * Checks on a live engine scene how the single component of a type is found, what adding a second
 * one changes, and that a restart forgets it.
 */
#include "game/data/singleton_component.h"

#include <gtest/gtest.h>

#include "support/engine_test.h"

namespace {

class Keeper : public game::SingletonComponent<Keeper> {};

class SingletonComponentTest : public testing_support::EngineTest {};

TEST_F(SingletonComponentTest, InstanceFindsTheSceneComponentAndASecondOneOnlyWarns) {
  EXPECT_EQ(Keeper::Instance(), nullptr);
  EXPECT_FALSE(Keeper::Exists());
  auto& first = engine->scene().CreateObject("First").AddComponent<Keeper>();
  EXPECT_EQ(Keeper::Instance(), &first);
  auto& second = engine->scene().CreateObject("Second").AddComponent<Keeper>();
  // The slot stays with the first component: the second one's claim returns false and is logged.
  EXPECT_FALSE(second.SetInstance());
  EXPECT_TRUE(LogContains(
      "[SingletonComponent] Instance already set for type (anonymous namespace)::Keeper"));
  EXPECT_EQ(Keeper::Instance(), &first);
}

TEST_F(SingletonComponentTest, AFreshEngineStartsWithAnEmptySlot) {
  auto& parent = engine->scene().CreateObject("Managers");
  // Placed under a parent, so the lookup must also reach components below the top level.
  auto& deep = engine->scene().CreateObject("Deep", &parent).AddComponent<Keeper>();
  EXPECT_EQ(Keeper::Instance(), &deep);
  RestartEngine();
  EXPECT_EQ(Keeper::Instance(), nullptr);
}

}  // namespace
