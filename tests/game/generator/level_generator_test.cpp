#include "game/generator/level_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/generator/brick_table.h"
#include "game/generator/difficulty_curve.h"
#include "game/generator/level_checker.h"
#include "game/generator/level_fairness.h"
#include "game/generator/level_text_reader.h"

namespace game::levelgen {
namespace {

TEST(LevelGenerator, SameStageAndSeedGiveTheSameLevel) {
  for (int stage : {1, 57, 300, 1234}) {
    SCOPED_TRACE(stage);
    EXPECT_EQ(GenerateLevelText(stage, 7), GenerateLevelText(stage, 7));
    EXPECT_NE(GenerateLevelText(stage, 7), GenerateLevelText(stage, 8));
  }
  EXPECT_NE(GenerateLevelText(10), GenerateLevelText(11));
}

// Every stage of the shipped range and well past it reads and passes the checker, and uses
// only kinds that have been introduced by then.
TEST(LevelGenerator, LevelsPassTheCheckerAndIntroduceKindsInOrder) {
  BrickTable table = BrickTable::Default();
  std::set<int> seen;
  for (int stage = 1; stage <= kShippedLevels + 120; ++stage) {
    std::string text = GenerateLevelText(stage);
    std::string file = "mapdata" + std::to_string(stage);
    for (const LevelProblem& p : CheckLevelText(file, text, table, stage))
      ADD_FAILURE() << p.Text();
    for (const LevelTextBrick& b : LevelTextReader().Read(text).bricks) {
      ASSERT_GT(FirstStageOf(b.id), 0) << file << " uses id " << b.id;
      ASSERT_LE(FirstStageOf(b.id), stage) << file << " uses id " << b.id << " before its time";
      seen.insert(b.id);
    }
  }
  // The +ball item comes early, blasts before beams, beams before gates and fixed bricks.
  EXPECT_LT(FirstStageOf(16), FirstStageOf(6));
  EXPECT_LT(FirstStageOf(9), FirstStageOf(13));
  EXPECT_LT(FirstStageOf(15), FirstStageOf(11));
  EXPECT_LT(FirstStageOf(11), FirstStageOf(10));
  EXPECT_LT(FirstStageOf(10), FirstStageOf(18));
  for (int id :
       {1, 2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 24, 25, 26, 29, 31, 32}) {
    EXPECT_TRUE(seen.count(id)) << "id " << id << " never appears";
  }
}

TEST(LevelGenerator, EarlyLevelsAreShortAndSimple) {
  for (int stage = 1; stage <= 3; ++stage) {
    LevelTextResult read = LevelTextReader().Read(GenerateLevelText(stage));
    EXPECT_LE(read.rows, 12);
    for (const LevelTextBrick& b : read.bricks) EXPECT_EQ(b.id, 1);
  }
}

// The star marks count the bricks the board shows at the start; a level whose bricks reach far
// above them gives three stars for any win.
TEST(LevelGenerator, BricksReachOnlyAFewRowsAboveTheView) {
  for (int stage : {1, 40, 60, 119, 120, 250, 300, 420}) {
    for (int layout : {0, kMostLayouts}) {
      SCOPED_TRACE(testing::Message() << "stage " << stage << " layout " << layout);
      const LevelGrid g = GenerateLevel(stage, kDefaultSeed, 1, layout);
      int highest = 0;
      for (int r = 0; r < g.rows; ++r) {
        for (int x = 0; x < kRowCells; ++x) {
          if (g.Id(x, r) != 0) highest = std::max(highest, g.StartRow(r));
        }
      }
      EXPECT_LT(highest, kViewRows + kHiddenRows);
    }
  }
}

TEST(LevelGenerator, AnswersOnlyStagesPastTheShippedOnes) {
  EXPECT_EQ(GeneratedLevelText("resources://Maps/mapdata301"),
            GenerateLevelText(301, kDefaultSeed, TailLifeScale(301)));
  EXPECT_EQ(GeneratedLevelText("Maps/mapdata5000"),
            GenerateLevelText(5000, kDefaultSeed, TailLifeScale(5000)));
  for (const char* name :
       {"resources://Maps/mapdata300", "Maps/mapdata1", "Maps/mapdata0301", "Maps/mapdata301x",
        "Maps/mapdata", "Template/BrickTemplate", "Maps/mapdata99999999999"}) {
    EXPECT_FALSE(GeneratedLevelText(name)) << name;
  }
}

// The life scale the difficulty measure picks moves the lives of the counting bricks and
// nothing else, the file names it, and however high it asks to go the level stays fair.
TEST(LevelGenerator, TheLifeScaleMovesOnlyTheCountingLivesAndStaysFair) {
  const BrickTable table = BrickTable::Default();
  const auto countingLife = [&](const LevelGrid& g) {
    long long sum = 0;
    for (std::size_t i = 0; i < g.ids.size(); ++i)
      sum += table.IsCounting(g.ids[i]) ? g.lives[i] : 0;
    return sum;
  };
  for (int stage : {30, 150, 290}) {
    SCOPED_TRACE(stage);
    const LevelGrid plain = GenerateLevel(stage);
    const LevelGrid easier = GenerateLevel(stage, kDefaultSeed, 0.5);
    const LevelGrid hardest = GenerateLevel(stage, kDefaultSeed, kMostLifeScale);
    EXPECT_EQ(easier.ids, plain.ids);
    EXPECT_EQ(hardest.ids, plain.ids);
    EXPECT_LT(countingLife(easier), countingLife(plain));
    EXPECT_GT(countingLife(hardest), countingLife(plain));
    for (std::size_t i = 0; i < plain.ids.size(); ++i) {
      if (!table.IsCounting(plain.ids[i])) {
        EXPECT_EQ(hardest.lives[i], plain.lives[i]);
      }
    }
    EXPECT_LE(JudgeLevel(hardest, table, stage).peakLoad, kMostShapedLoad);
    const std::string text = GenerateLevelText(stage, kDefaultSeed, kMostLifeScale);
    for (const LevelProblem& p : CheckLevelText("shaped", text, table, stage))
      ADD_FAILURE() << p.Text();
  }
  EXPECT_NE(GenerateLevelText(5, kDefaultSeed, 0.75).find("life_scale=0.750\n"), std::string::npos);
  EXPECT_EQ(GenerateLevelText(5).find("life_scale"), std::string::npos);
  EXPECT_DOUBLE_EQ(LifeScaleInText(GenerateLevelText(5, kDefaultSeed, 0.75), 1), 0.75);
  EXPECT_DOUBLE_EQ(LifeScaleInText(GenerateLevelText(5), 0.5), 0.5) << "no scale named";
  EXPECT_DOUBLE_EQ(LifeScaleInText("[layer]\nlife_scale=2\n", 1), 1) << "only the header counts";
}

// A stage drawn anew (the shaping's re-roll) is another level of the same stage: the file
// names its layout, reading the file gives it back so the level can be made again exactly,
// and it passes the checker like the stage's own draw.
TEST(LevelGenerator, AnotherLayoutIsAnotherFairLevelThatItsFileNames) {
  const BrickTable table = BrickTable::Default();
  for (int stage : {12, 140, 240}) {
    SCOPED_TRACE(stage);
    EXPECT_EQ(GenerateLevelText(stage, kDefaultSeed, 0.8, 0),
              GenerateLevelText(stage, kDefaultSeed, 0.8));
    std::set<std::vector<int>> shapes;
    for (int layout = 0; layout <= kMostLayouts; ++layout) {
      const std::string text = GenerateLevelText(stage, kDefaultSeed, 0.8, layout);
      EXPECT_EQ(LayoutInText(text), layout);
      EXPECT_DOUBLE_EQ(LifeScaleInText(text, 1), 0.8);
      EXPECT_EQ(text, GenerateLevelText(stage, kDefaultSeed, LifeScaleInText(text, 1),
                                        LayoutInText(text)));
      for (const LevelProblem& p : CheckLevelText("drawn", text, table, stage))
        ADD_FAILURE() << p.Text();
      shapes.insert(GenerateLevel(stage, kDefaultSeed, 0.8, layout).ids);
    }
    EXPECT_EQ(shapes.size(), static_cast<std::size_t>(kMostLayouts + 1)) << "every draw differs";
  }
  EXPECT_EQ(GenerateLevelText(5).find("layout="), std::string::npos);
  EXPECT_EQ(LayoutInText("[header]\nlayout=x\n"), 0);
  EXPECT_EQ(LayoutInText("[layer]\nlayout=3\n"), 0) << "only the header counts";
}

}  // namespace
}  // namespace game::levelgen
