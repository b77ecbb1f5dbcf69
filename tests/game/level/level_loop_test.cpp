// Whole levels played on real physics through injected touches only: aim, release, the
// volley, the balls coming home, the board moving down, up to the end of the level.

#include <gtest/gtest.h>

#include "game/level/shoot_line.h"
#include "level_screen_fixture.h"

namespace level_screen_test {
namespace {

using game::LevelScreen;

class LevelLoopTest : public LevelScreenTest {
 protected:
  // Plays volleys at the given angles in turn until the level ends or `turns` have passed.
  // Returns the turns played.
  int Play(const std::vector<float>& angles, int turns) {
    int played = 0;
    for (; played < turns; ++played) {
      if (!controller->inGameStatus(GameState::PLAY)) break;
      const int shots = controller->ShootTimes;
      TouchShot(angles[played % angles.size()]);
      EXPECT_EQ(controller->ShootTimes, shots + 1) << "the release fired no volley";
      const bool ended = TickUntil(
          [this] {
            return !controller->inGameStatus(GameState::LAUNCHED) &&
                   !controller->inGameStatus(GameState::FAST);
          },
          6000);
      EXPECT_TRUE(ended) << "the volley never came home";
      if (!ended) break;
    }
    return played;
  }
};

TEST_F(LevelLoopTest, AWeakLevelIsWon) {
  Record(LevelScreen::GameOver);
  StartLevelText(FixtureMap("loop_win.txt"));
  const int turns = Play({60, 120, 75, 105, 48, 132}, 8);
  ASSERT_TRUE(controller->inGameStatus(GameState::NEXT)) << "after " << turns << " turns\n"
                                                         << Log();
  EXPECT_EQ(Standing(), 0);
  EXPECT_GE(controller->Score, 50) << "five bricks, at least 10 each";
  EXPECT_EQ(game::SaveManager::GetLevel(), 2);
  engine->TickSeconds(1.2);
  ASSERT_EQ(OpenCount(LevelScreen::GameOver), 1);
  auto* result = dynamic_cast<game::PanelGameOverData*>(opened.back().second.get());
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->GameWin);
  EXPECT_GE(result->StarCount, 1);
}

TEST_F(LevelLoopTest, AWallOfStrongBricksComesDownAndLoses) {
  Record(LevelScreen::ReBirth);
  StartLevelText(FixtureMap("loop_lose.txt"));
  Play({70, 110}, 4);
  ASSERT_TRUE(controller->inGameStatus(GameState::DEAD)) << Log();
  EXPECT_EQ(controller->ShootTimes, 2) << "the wall starts at row 2: two board moves reach row 0";
  EXPECT_TRUE(panel->isDangerShown());
  EXPECT_FALSE(controller->shootLine()->gameObject().activeSelf()) << "no aiming after a defeat";
  engine->TickSeconds(0.6);
  EXPECT_EQ(OpenCount(LevelScreen::ReBirth), 1);
  EXPECT_EQ(game::SaveManager::GetLevel(), 1);
}

}  // namespace
}  // namespace level_screen_test
