// A stage in play survives the end of the game: saved with the record at every turn's start,
// put back exactly when the game starts again, and gone once the stage ends.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/store/key_value_store.h"
#include "game/data/stage_in_play.h"
#include "game/level/bottom_land.h"
#include "game/level/btn_bottom.h"
#include "game/level/stage_keeper.h"
#include "level_screen_fixture.h"

namespace {

using namespace level_screen_test;
using game::SavedStage;
using game::StageInPlayFormat;

class StageResumeTest : public LevelScreenTest {
 protected:
  // Three rows on the board, a gate, a tough brick and a row still above the board.
  static std::vector<Brick> Bricks() {
    return {{1, 40, 2, 9}, {1, 3, 5, 8},  {11, 6, 7, 8}, {1, 900, 0, 7},
            {6, 5, 9, 7},  {1, 8, 4, 12}, {1, 12, 6, 13}};
  }

  std::optional<std::string> StoredEntry() {
    return engine->Get<engine::KeyValueStore>().LoadRaw(StageInPlayFormat::kKey);
  }
  game::StatusManager& Status() { return engine->Get<game::StatusManager>(); }

  // Fires a volley and recalls it: the next turn starts (and is saved).
  void PlayATurn(float degrees) {
    Shoot(degrees);
    engine->TickFrames(40);
    RecallAndWait();
    engine->TickFrames(20);
    ASSERT_TRUE(controller->inGameStatus(GameState::PLAY)) << Log();
  }
};

TEST_F(StageResumeTest, ATurnComesBackExactlyAsItWasSaved) {
  StartLevel(Bricks());
  PlayATurn(70);
  PlayATurn(110);
  // The add-ball prop at the start of turn 3: its balls and its used button are part of it.
  panel->OnBthAddBall();
  const std::optional<std::string> saved = StoredEntry();
  ASSERT_TRUE(saved);
  auto read = StageInPlayFormat::Read(*saved);
  ASSERT_TRUE(read.stage) << read.error;
  EXPECT_EQ(read.stage->turn, 2);
  EXPECT_TRUE(read.stage->addBallUsed);
  EXPECT_EQ(read.stage->ballAddNum, game::GameController::kPropBalls);
  EXPECT_EQ(*read.stage, game::StageKeeper::Capture(*panel)) << "the entry is the level now";
  const std::string balls = engine->random().State();

  RestartEngine();  // the game ended without a word (the process was killed)
  StartLevel(Bricks());
  SavedStage now = game::StageKeeper::Capture(*panel);
  EXPECT_EQ(now, *read.stage);
  EXPECT_EQ(StageInPlayFormat::Write(now), *saved) << "the full state, byte for byte";
  EXPECT_EQ(engine->random().State(), balls) << "the play's generator goes on where it was";
  EXPECT_EQ(Text("TxtScore"), std::to_string(read.stage->score));
  EXPECT_FALSE(panel->BtnPropAddBall->isAble()) << "the add-ball prop was used this turn";
  EXPECT_EQ(controller->_BallRealNum, controller->_BallBaseNum + game::GameController::kPropBalls);
  // Every brick on the board shows the life it had.
  for (const auto& record : *controller->blocks) {
    if (!record->inCreated || record->isDestory) continue;
    const game::Block* b = record->block.Get();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->TxtLife->text(), std::to_string(b->_life));
  }
  EXPECT_EQ(OpenCount(game::LevelScreen::Booster), 0) << "no start booster again";
}

TEST_F(StageResumeTest, LeavingMidStageLosesTheStreakButKeepsTheStagesBooster) {
  StartLevel(Bricks(), 6);
  // The stage had the bounce booster from a streak of 2.
  controller->BoosterBounce();
  panel->KeepStage(game::PanelGame::Keep::TurnStart);
  Status().gameData.boosterLevel = 2;
  Status().SaveData();

  RestartEngine();
  StartLevel(Bricks(), 6);
  EXPECT_EQ(game::SaveManager::GetBooseterLevel(), 0);
  ASSERT_NE(controller->bottomLand(), nullptr);
  EXPECT_TRUE(controller->bottomLand()->isSolid());
  EXPECT_EQ(controller->bottomLand()->BounceNum, game::BottomLand::kBoosterBounces);
}

// However the stage ends, its saved turn goes with it.
TEST_F(StageResumeTest, WinLossRestartAndHomeEachEndTheSavedStage) {
  const struct {
    const char* name;
    std::function<void()> end;
  } cases[] = {
      {"win",
       [] {
         engine::EventBus::Of().Send(game::OnGameOverEvent{true, false});
       }},
      {"loss",
       [this] {
         controller->ReBirthTimes = 1;  // no revive offer: the loss is final at once
         engine::EventBus::Of().Send(game::OnGameOverEvent{false, false});
       }},
      {"restart", [] { engine::EventBus::Of().Send(game::NextLevelEvent{}); }},
      {"home", [] { engine::PanelManager::Of().Close<game::PanelGame>(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    Record(game::LevelScreen::GameOver);
    Record(game::LevelScreen::Preview);
    StartLevel(Bricks());
    PlayATurn(80);
    ASSERT_TRUE(StoredEntry());
    c.end();
    engine->TickFrames(5);
    EXPECT_FALSE(StoredEntry());
    EXPECT_FALSE(Status().StageInPlay());
    RestartEngine();
    EXPECT_FALSE(engine->Get<game::StatusManager>().StageInPlay());
  }
}

// A saved stage naming a brick the table lacks cannot be put back: it is kept aside, the
// player is told once, and the stage starts anew.
TEST_F(StageResumeTest, AStageWithAnUnknownBrickIsKeptAsideAndStartsAnew) {
  StartLevel(Bricks());
  PlayATurn(80);
  std::string entry = *StoredEntry();
  const std::string brick = R"("id":1,)";
  entry.replace(entry.find(brick), brick.size(), R"("id":977,)");
  ASSERT_TRUE(engine->Get<engine::KeyValueStore>().SaveRaw(StageInPlayFormat::kKey, entry));

  RestartEngine();
  StartLevel(Bricks());
  EXPECT_EQ(controller->ShootTimes, 0) << "the stage starts anew";
  auto trouble = Status().TakeTrouble();
  ASSERT_TRUE(trouble);
  EXPECT_EQ(trouble->kind, game::SaveTrouble::Kind::StageKeptAside);
  EXPECT_NE(trouble->line.find("brick 977"), std::string::npos) << trouble->line;
  EXPECT_FALSE(Status().TakeTrouble()) << "told once";
  auto& store = engine->Get<engine::KeyValueStore>();
  // The new stage's first turn is saved again; the damaged one is kept as it was.
  const std::string aside = trouble->where.substr(trouble->where.find('(') + 1);
  EXPECT_EQ(store.LoadRaw(aside.substr(0, aside.size() - 1)), entry);
}

}  // namespace
