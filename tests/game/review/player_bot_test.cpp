// The player model: what it reads off the aim line, the aim it picks, the hand's error, and
// that it plays through the aim line's touches without ever spending a prop.

#include "game/review/player_bot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "game/data/prop.h"
#include "game/level/level_screen_fixture.h"

namespace level_screen_test {
namespace {

using game::PlayerBot;
using game::PlayerModel;
using Sort = PlayerBot::AimSort;

constexpr float kRad = 3.14159265f / 180.0f;

// The board every choice test reads: the lowest brick alone on the right (row 2), a row
// blast up on the left (row 7), and in between a wall on row 4 with a one-cell gap in column 5
// above the launch point.
const std::vector<Brick> kBoard = {
    {1, 40, 9, 2}, {6, 40, 1, 7}, {1, 40, 2, 4}, {1, 40, 3, 4},
    {1, 40, 4, 4}, {1, 40, 6, 4}, {1, 40, 7, 4}, {1, 40, 8, 4},
};

class PlayerBotTest : public LevelScreenTest {
 protected:
  PlayerBot& Bot(PlayerModel model) {
    auto& bot = engine->scene().CreateObject("Player").AddComponent<PlayerBot>();
    bot.model = std::move(model);
    return bot;
  }
};

// One model that likes only `sort`, with no whims and a perfect hand.
PlayerModel Liking(Sort sort) {
  PlayerModel m;
  m.name = "test";
  m.lowestPreference = sort == Sort::Lowest ? 3 : 0.1f;
  m.gapPreference = sort == Sort::Gap ? 3 : 0.1f;
  m.specialPreference = sort == Sort::Special ? 3 : 0.1f;
  return m;
}

TEST_F(PlayerBotTest, EachPreferenceChoosesTheAimOfItsSort) {
  StartLevel(kBoard);
  for (Sort liked : {Sort::Lowest, Sort::Special, Sort::Gap}) {
    SCOPED_TRACE(static_cast<int>(liked));
    PlayerBot& bot = Bot(Liking(liked));
    const float angle = bot.ChooseAngle();
    EXPECT_FLOAT_EQ(angle, bot.intendedAngle) << "no spread: the hand lets go where it meant";
    const PlayerBot::Candidate read = bot.Read(angle);
    EXPECT_EQ(read.sort, liked) << angle;
    if (liked == Sort::Lowest) {
      EXPECT_LT(angle, 90) << "the lowest brick stands right of the launch point";
    }
    if (liked == Sort::Gap) {
      EXPECT_NEAR(angle, 90, 15) << "the gap is the cell above the launch point";
    }
  }
}

TEST_F(PlayerBotTest, TheSensibleAimsAreOnePerSortBestFirst) {
  StartLevel(kBoard);
  PlayerBot& bot = Bot(PlayerModel::NewPlayer());
  const auto aims = bot.SensibleAims();
  ASSERT_GE(aims.size(), 3u);
  for (std::size_t i = 0; i < aims.size(); ++i) {
    if (i > 0) {
      EXPECT_GE(aims[i - 1].worth, aims[i].worth);
    }
    for (std::size_t k = 0; k < i; ++k) EXPECT_NE(aims[k].sort, aims[i].sort);
  }
}

// Straight up the line meets nothing but the ceiling: no sort the model looks for, no hits.
TEST_F(PlayerBotTest, ALineThatMeetsNoBrickIsNoGap) {
  StartLevel({{1, 40, 9, 2}});
  PlayerBot& bot = Bot(PlayerModel::NewPlayer());
  bot.SensibleAims();
  const PlayerBot::Candidate up = bot.Read(90);
  EXPECT_EQ(up.sort, Sort::Other);
  EXPECT_EQ(up.hits, 0);
}

TEST_F(PlayerBotTest, CarelessnessIsTheShareOfWhims) {
  StartLevel(kBoard);
  const std::vector<PlayerBot::Candidate> aims = {
      {40, Sort::Lowest, 1, 2}, {90, Sort::Gap, 0, 1}, {130, Sort::Special, 1, 0.5f}};
  for (float carelessness : {0.0f, 0.3f, 1.0f}) {
    SCOPED_TRACE(carelessness);
    PlayerModel m = Liking(Sort::Lowest);
    m.carelessness = carelessness;
    PlayerBot& bot = Bot(m);
    int whims = 0;
    constexpr int kPicks = 2000;
    for (int i = 0; i < kPicks; ++i) whims += &bot.Pick(aims) != &aims.front();
    EXPECT_NEAR(static_cast<float>(whims) / kPicks, carelessness, 0.04f);
  }
}

TEST_F(PlayerBotTest, TheSpreadIsTheHandsStandardDeviationInDegrees) {
  StartLevel(kBoard);
  for (float spread : {0.0f, 1.0f, 6.0f}) {
    SCOPED_TRACE(spread);
    PlayerModel m;
    m.aimSpreadDegrees = spread;
    PlayerBot& bot = Bot(m);
    constexpr int kReleases = 4000;
    double sum = 0, squares = 0;
    for (int i = 0; i < kReleases; ++i) {
      const double error = bot.Release(90) - 90;
      sum += error;
      squares += error * error;
    }
    const double mean = sum / kReleases;
    EXPECT_NEAR(mean, 0, 0.05 + spread * 0.05);
    EXPECT_NEAR(std::sqrt(squares / kReleases - mean * mean), spread, spread * 0.06 + 1e-6);
  }
  PlayerModel shaky;
  shaky.aimSpreadDegrees = 30;
  PlayerBot& bot = Bot(shaky);
  for (int i = 0; i < 500; ++i) {
    const float a = bot.Release(PlayerBot::kLeastAngle);
    ASSERT_GE(a, PlayerBot::kLeastAngle) << "an aim the line does not take is never released";
    ASSERT_LE(a, 180 - PlayerBot::kLeastAngle);
  }
}

TEST_F(PlayerBotTest, TheSameSeedGivesTheSameAims) {
  StartLevel(kBoard);
  PlayerBot& a = Bot(PlayerModel::NewPlayer());
  PlayerBot& b = Bot(PlayerModel::NewPlayer());
  for (int turn = 0; turn < 5; ++turn) EXPECT_EQ(a.ChooseAngle(), b.ChooseAngle());
}

// It plays a whole level through releases on the aim line, and keeps the prop in its hand
// even when the wall reaches the danger rows.
TEST_F(PlayerBotTest, PlaysThroughTheAimLineAndNeverSpendsAProp) {
  Record(game::LevelScreen::ReBirth);
  Record(game::LevelScreen::GameOver);
  StartLevelText(FixtureMap("loop_lose.txt"));
  game::SaveManager::AddProp(game::Prop::REMOVE,
                             1 - game::SaveManager::GetProp(game::Prop::REMOVE));
  int volleys = 0;
  engine::EventBus::Of().Register<game::ShootStartEvent>(
      this, [&volleys](game::ShootStartEvent&) { ++volleys; });
  PlayerBot& bot = Bot(PlayerModel::Practised());
  const game::LevelBotRecord r = game::PlayLevelWithBot(*engine, 1, {10, 60 * 60 * 3}, &bot);
  EXPECT_EQ(r.result, "lose") << Log();
  EXPECT_EQ(bot.propsTapped, 0);
  EXPECT_EQ(game::SaveManager::GetProp(game::Prop::REMOVE), 1);
  EXPECT_EQ(volleys, r.turns) << "every turn was a release on the aim line";
  EXPECT_EQ(bot.volleysAimed, r.turns);
  EXPECT_EQ(bot.closestRow, 1) << "the wall stood on the danger row when the last aim was made";
}

}  // namespace
}  // namespace level_screen_test
