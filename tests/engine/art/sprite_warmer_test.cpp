/*
 * Checks the queue that paints sprites ahead of their use, a few on each engine tick. Names go in
 * through Want, which is ignored until the warmer is enabled, and Painted on the library tells
 * which have been done. The frame budget decides how far one tick gets through the queue.
 */
#include "engine/art/sprite_warmer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/art/sprite_library.h"
#include "support/engine_test.h"

namespace {

using engine::SpriteLibrary;
using engine::SpriteWarmer;

class SpriteWarmerTest : public testing_support::EngineTest {};

TEST_F(SpriteWarmerTest, PaintsInTheOrderAskedOneAFrameAtTheLeast) {
  SpriteLibrary& sprites = SpriteLibrary::Of();
  SpriteWarmer& warmer = SpriteWarmer::Of();
  const std::vector<std::string> names = {"pop_ic_play", "pop_ic_home", "no_such_picture",
                                          "pop_ic_play", "icon_close"};
  warmer.Want(names);
  EXPECT_EQ(warmer.waiting(), 0u) << "off until enabled";

  warmer.SetEnabled(true);
  // With no budget at all, a tick still paints one sprite, so the queue keeps moving.
  warmer.SetFrameBudget(0);
  sprites.Get("pop_ic_home");  // painted meanwhile by its screen: not painted twice
  warmer.Want(names);
  // Five names were asked for, but pop_ic_play is there twice. The painted and the unknown name
  // still count until a tick reaches them.
  EXPECT_EQ(warmer.waiting(), 4u) << "each name once";
  engine->Tick();
  EXPECT_TRUE(sprites.Painted("pop_ic_play"));
  EXPECT_FALSE(sprites.Painted("icon_close"));
  // The next frame passes over the painted and the unknown to paint the last one.
  engine->Tick();
  EXPECT_TRUE(sprites.Painted("icon_close"));
  EXPECT_EQ(warmer.waiting(), 0u);
  EXPECT_FALSE(LogContains("no_such_picture")) << "an unknown name is its screen's to report";
}

TEST_F(SpriteWarmerTest, AFrameWithBudgetLeftPaintsEverythingWaiting) {
  SpriteLibrary& sprites = SpriteLibrary::Of();
  SpriteWarmer& warmer = SpriteWarmer::Of();
  warmer.SetEnabled(true);
  warmer.SetFrameBudget(60);
  const std::vector<std::string> first = {"pop_ic_play", "pop_ic_home"};
  const std::vector<std::string> later = {"icon_close"};
  warmer.Want(first);
  warmer.Want(later);
  engine->Tick();
  for (const char* name : {"pop_ic_play", "pop_ic_home", "icon_close"})
    EXPECT_TRUE(sprites.Painted(name)) << name;
}

}  // namespace
