// The figures of a difficulty run: a stage handed over by its worker comes back whole, and
// the table and the summary say what the plays said.

#include "game/review/difficulty_report.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::PlayerModel;
using game::StageDifficulty;
using game::StagePlay;

// A stage whose new player won `newWins` of 10 plays and whose practised player won
// `practisedWins`, each win with three stars in 6 turns, each loss with a brick at the bottom.
StageDifficulty Stage(int stage, int newWins, int practisedWins, std::set<int> ids = {1}) {
  StageDifficulty s;
  s.stage = stage;
  s.stageTurns = 12;
  s.brickIds = std::move(ids);
  s.settings.resize(2);
  for (int i = 0; i < 10; ++i) {
    for (int k = 0; k < 2; ++k) {
      StagePlay play;
      play.ok = true;
      play.won = i < (k == 0 ? newWins : practisedWins);
      play.stars = play.won ? 3 : 0;
      play.turns = 6;
      play.closestRow = play.won ? 4 : 0;
      s.settings[static_cast<std::size_t>(k)].Add(play);
    }
  }
  return s;
}

TEST(DifficultyReport, AStageComesBackWholeFromItsWorker) {
  StageDifficulty s = Stage(45, 7, 9, {1, 2, 11, 12});
  s.settings[1].failed = true;
  const auto back = StageDifficulty::Parse(s.Serialise());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Serialise(), s.Serialise());
  EXPECT_EQ(back->brickIds, s.brickIds);
  EXPECT_DOUBLE_EQ(back->settings[0].WinRate(), 0.7);
  EXPECT_TRUE(back->settings[1].failed);
  for (const char* bad : {"", "45 12", "45 12 2 1", "45 12 99 1", "45 12 0 1 10 7"})
    EXPECT_FALSE(StageDifficulty::Parse(bad)) << bad;
}

TEST(DifficultyReport, TheTableAndTheSummarySayWhatThePlaysSaid) {
  const auto settings = PlayerModel::Settings();
  const std::vector<StageDifficulty> stages = {Stage(9, 10, 10), Stage(10, 4, 1, {1, 6}),
                                               Stage(11, 9, 10, {1, 6, 16})};
  const std::string csv = game::DifficultyCsv(stages, settings);
  EXPECT_NE(csv.find("\n10,12,10,0.400,3.00,0.400,6.00,1.60,10,0.100,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\n9,12,10,1.000,3.00,1.000,6.00,4.00,10,1.000,3.00,1.000,6.00,4.00,1\n"),
            std::string::npos)
      << csv;
  EXPECT_NE(csv.find(",6\n11,"), std::string::npos) << "stage 10 brings in the row blast";
  EXPECT_NE(csv.find(",16\n"), std::string::npos) << "stage 11 brings in the extra ball";
  const std::string summary = game::DifficultySummary(stages, settings);
  EXPECT_NE(summary.find("new: stages 1-10 70%, stages 11-11 90%, all 77%; lowest stage 10 at "
                         "40%; 0 stages under 20%; widest step between neighbours 60%, 2 steps "
                         "over 30%; 1 stages with three stars in every try"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("practised: stages 1-10 55%, stages 11-11 100%, all 70%; lowest stage 10 "
                         "at 10%; 1 stages under 20%; widest step between neighbours 90%, 2 "
                         "steps over 30%; 2 stages with three stars in every try"),
            std::string::npos)
      << summary;
}

}  // namespace
