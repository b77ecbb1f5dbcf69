/*
 * Tests the particle manager on the board: pooled break effects, named effects that remove
 * themselves, and the errors for layouts that cannot be played. Break effects come from one pool
 * per effect skin and go back to it inactive, while PlayParticle makes objects that are destroyed
 * after their duration unless they loop. When an effect cannot be played the result is null and
 * lastError() holds the reason, so many assertions print it. The timing checks tick to just before
 * and just after the moment an effect should end.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "engine/fx/particle_system.h"
#include "engine/res/resource_loader.h"
#include "game/data/save_manager.h"

namespace board_test {
namespace {

using game::ParticleManager;

TEST_F(BoardTest, TwentyBreaksInOneFrameTakeTwentyEffectsAndGetThemBack) {
  auto& particles = ParticleManager::Instance();
  const int skin = game::SaveManager::GetEfxSkin();
  // at() finds an entry without adding one, so the pool for the current skin has to exist before
  // the first effect is played.
  auto& pool = particles.breakPools.at(skin);
  std::set<engine::GameObject*> used;
  for (int i = 0; i < 20; ++i) {
    // The positions fill rows of 11 cells: i = 10 lands on (10, 0) and i = 11 on (0, 1).
    engine::GameObject* fx = particles.PlayBlockBreakEfx(CellCentre(i % 11, i / 11));
    ASSERT_NE(fx, nullptr) << particles.lastError();
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_EQ(fx->transform().localScale(), (engine::Vec2{0.5f, 0.5f}));
    used.insert(fx);
  }
  // The set drops repeated pointers, so a size of 20 means that no effect was handed out twice in
  // the frame.
  EXPECT_EQ(used.size(), 20u);
  EXPECT_EQ(pool.countAll(), 20u);
  // The two ticks bracket the return to the pool: after 1.9 seconds all 20 are still out, after
  // 2.1 all are back and inactive.
  engine->TickSeconds(1.9);
  EXPECT_EQ(pool.countInactive(), 0u);
  engine->TickSeconds(0.2);
  EXPECT_EQ(pool.countInactive(), 20u);
  for (engine::GameObject* fx : used) EXPECT_FALSE(fx->activeSelf());
  engine::GameObject* again = particles.PlayBlockBreakEfx({0, 0});
  // The next effect is one of the twenty and the total stays at 20, so it was reused and not built
  // anew.
  EXPECT_TRUE(used.count(again));
  EXPECT_EQ(pool.countAll(), 20u);
}

TEST_F(BoardTest, AnotherEffectSkinDrawsFromItsOwnPool) {
  auto& particles = ParticleManager::Instance();
  const int first = game::SaveManager::GetEfxSkin();
  particles.PlayBlockBreakEfx({0, 0});
  game::SaveManager::SetTryEfx(202);
  // Without this check, a skin that failed to change would send both plays to the same pool and
  // blur the counts below.
  ASSERT_EQ(game::SaveManager::GetEfxSkin(), 202);
  particles.PlayBlockBreakEfx({0, 0});
  EXPECT_EQ(particles.breakPools.at(first).countAll(), 1u);
  EXPECT_EQ(particles.breakPools.at(202).countAll(), 1u);
}

TEST_F(BoardTest, PlayedEffectsGoAfterTheirDurationUnlessTheyLoop) {
  auto& particles = ParticleManager::Instance();
  engine::RectTransform* once = particles.PlayParticle("efx_game_fireacross", true, 1, 110);
  ASSERT_NE(once, nullptr) << particles.lastError();
  // A handle turns false once its object is destroyed, so it can still be asked when the raw
  // pointer no longer may be used.
  engine::Handle<engine::GameObject> onceHandle(&once->gameObject());
  // The duration is read from the effect itself, so the ticks below still fit if its layout is
  // given another length.
  const float duration =
      once->gameObject().GetComponentInChildren<engine::ParticleSystem>(true)->settings().duration;

  engine::RectTransform* masked = particles.PlayParticle("efx_booster_glow", true, 1, 120, true);
  ASSERT_NE(masked, nullptr);
  engine::Handle<engine::GameObject> maskedHandle(&masked->gameObject());
  // The survival check at the end means something only for a looping effect, so the test stops
  // here if the layout does not loop.
  ASSERT_TRUE(masked->gameObject()
                  .GetComponentInChildren<engine::ParticleSystem>(true)
                  ->settings()
                  .looping);
  EXPECT_TRUE(masked->gameObject()
                  .GetComponentInChildren<engine::ParticleSystem>(true)
                  ->settings()
                  .showInMask);
  EXPECT_EQ(
      masked->gameObject().GetComponentInChildren<engine::ParticleSystem>(true)->sortingOrder(),
      120);

  // This overload takes a parent, and the scale of 2 arrives as (2, 2) on the new object, which
  // also loops and has to outlive the ticks below.
  engine::GameObject* parented =
      particles.PlayParticle("efx_booster_glow", board, {5, 6}, 2, 110, true);
  ASSERT_NE(parented, nullptr);
  engine::Handle<engine::GameObject> parentedHandle(parented);
  EXPECT_EQ(parented->parent(), board);
  EXPECT_EQ(parented->transform().localScale(), (engine::Vec2{2, 2}));

  // The effect that does not loop goes between 0.9 and 1.1 seconds after its duration. The other
  // two are still there five seconds later.
  engine->TickSeconds(duration + 0.9);
  EXPECT_TRUE(onceHandle);
  engine->TickSeconds(0.2);
  EXPECT_FALSE(onceHandle);
  engine->TickSeconds(5);
  EXPECT_TRUE(maskedHandle);
  EXPECT_TRUE(parentedHandle);
}

TEST_F(BoardTest, AnEffectWithoutLayoutOrParticlesIsAnErrorNamingIt) {
  auto& particles = ParticleManager::Instance();
  EXPECT_EQ(particles.PlayParticle("efx_not_there", true, 1, 110), nullptr);
  EXPECT_NE(particles.lastError().find("efx_not_there"), std::string::npos);
  // This layout is found but refused for holding no particle system, and the new message takes the
  // place of the earlier one.
  EXPECT_EQ(particles.PlayParticle("textscore", board, {0, 0}, 1, 110, true), nullptr);
  EXPECT_NE(particles.lastError().find("no particle system"), std::string::npos);
}

// Every effect the game names is a file that builds and holds a particle system.
TEST_F(BoardTest, EveryCataloguedEffectBuildsWithParticles) {
  std::vector<std::string> names;
  for (const char* skin : {"bat", "chips", "cookie", "default", "donut", "helmet", "kiwi", "kunai",
                           "lemon", "lollipop", "net", "pitaya", "racket", "rainbow", "strawberry",
                           "tomato", "watermelon", "wave"}) {
    names.push_back(std::string("efx_ball_") + skin);
  }
  for (const char* ball : {"baseball", "basketball", "cookie", "donut", "football", "green",
                           "hamburger", "kiwi", "lemon", "lifebuoy", "lollipop", "pinwheel",
                           "pitaya", "shuriken", "strawberry", "tennis", "tomato", "watermelon"}) {
    names.push_back(std::string("efx_trail_") + ball);
  }
  for (const char* game : {"eff_booster_sweat",      "eff_skill_icon_power",
                           "eff_skill_icon_spawn",   "efx_skill_addball",
                           "efx_add_coins",          "efx_level_addstar",
                           "efx_add_star",           "efx_ui_blockboom",
                           "efx_ui_blockcross",      "efx_booster_cross_spawn",
                           "efx_booster_glow",       "efx_game_boosterlball",
                           "efx_booster_lighting_1", "efx_booster_lighting_2",
                           "efx_booster_lighting",   "efx_booster_skillbomb",
                           "efx_booster_sweat",      "efx_break",
                           "efx_ui_buffcross",       "efx_ui_bufflight",
                           "efx_ui_buffscattering",  "efx_game_blockbomd",
                           "efx_game_fireacross",    "efx_game_firecross",
                           "efx_game_firevertical",  "efx_game_propline",
                           "efx_game_safeline",      "efx_gamebg_star",
                           "efx_game_propquake",     "efx_game_starslider",
                           "efx_skin_item_glow",     "ball/eff_hx_ice_02",
                           "ball/eff_hx_demon_001",  "ball/eff_hx_demon_002"}) {
    names.push_back(game);
  }
  // The count covers 18 ball effects, 18 trails, 31 game effects and 3 under "ball/", 70 in all. A
  // name added to or dropped from a list has to be matched here.
  ASSERT_EQ(names.size(), 18u + 18u + 31u + 3u);
  auto& particles = ParticleManager::Instance();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Playing the effect proves both that the layout builds and that it holds particles, since
    // PlayParticle returns null otherwise.
    engine::GameObject* copy = particles.PlayParticle(name, board, {0, 0}, 1, 110, false);
    ASSERT_NE(copy, nullptr) << particles.lastError();
    // Destroyed at once, so looping effects do not pile up on the board while the list is worked
    // through.
    copy->scene().Destroy(*copy);
  }
  // The beam is a layout of its own: a line, not particles.
  std::string error;
  // Loaded directly, because PlayParticle would refuse a layout without a particle system.
  EXPECT_NE(engine::ResourceLoader::Of().LoadPrefab("efx_ui_buffray", &error), nullptr) << error;
}

}  // namespace
}  // namespace board_test
