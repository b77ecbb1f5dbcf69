#include "game/review/booster_scenes.h"

#include <memory>

#include "engine/app/scene_catalog.h"
#include "engine/core/engine.h"
#include "engine/ui/panel_manager.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/level/level_screens.h"
#include "game/review/start_scenes.h"
#include "game/screens/level_screen_link.h"
#include "game/screens/panel_booster.h"
#include "game/screens/panel_booster_detail.h"
#include "game/screens/panel_booster_faq.h"
#include "game/screens/panel_preview.h"

namespace game {

namespace {

constexpr int kSceneStage = 8;
constexpr int kLevelStartFrames = 3;  // the level screen starts its stage a frame after opening

// The home screen with the record on `stage` at streak `boosterLevel`. The streak is raised
// through the save rules, so its timer runs as in play (the scene's save folder is scratch).
void HomeOnStage(engine::Engine& engine, int stage, int boosterLevel) {
  BuildHomeScene(engine, StartOptions{});
  SaveManager::Status().gameData.level = stage;
  for (int i = 0; i < boosterLevel; ++i) SaveManager::AddBoosterLevel();
}

// A stage under way with no streak, then the gauge at `boosterLevel` for `type`, opened as
// the level screen opens it at the end of a stage.
void BoosterOverLevel(engine::Engine& engine, BoosterType type, int boosterLevel) {
  HomeOnStage(engine, kSceneStage, 0);
  LevelScreenLink::OpenLevel();
  engine.TickFrames(kLevelStartFrames);
  for (int i = 0; i < boosterLevel; ++i) SaveManager::AddBoosterLevel();
  auto data = std::make_shared<PanelBoosterData>();
  data->boosterType = type;
  data->boosterlevel = SaveManager::GetBooseterLevel();
  LevelScreens::Of().Open(LevelScreen::Booster, data);
}

void FaqOverPreview(engine::Engine& engine) {
  HomeOnStage(engine, kSceneStage, 2);
  engine::PanelManager::Of().Open<PanelPreview>();
  engine::PanelManager::Of().Open<PanelBoosterFAQ>();
}

}  // namespace

void AddBoosterScenes(engine::SceneCatalog& catalog) {
  catalog.Add(
      "booster-win", [](engine::Engine& e) { BoosterOverLevel(e, BoosterType::Win, 2); },
      "a stage won at streak 2: the needle climbs to 3 (try --frames 130)");
  catalog.Add(
      "booster-win-top", [](engine::Engine& e) { BoosterOverLevel(e, BoosterType::Win, 5); },
      "a stage won at the top streak: the needle strains at the end (try --frames 110)");
  catalog.Add(
      "booster-lose", [](engine::Engine& e) { BoosterOverLevel(e, BoosterType::Lose, 4); },
      "a stage lost at streak 4: the needle falls back (try --frames 120)");
  catalog.Add(
      "booster-start",
      [](engine::Engine& e) {
        // The level screen itself offers the booster of a running streak when the stage starts.
        HomeOnStage(e, kSceneStage, 3);
        LevelScreenLink::OpenLevel();
      },
      "a stage starting at streak 3: the booster is announced (try --frames 130)");
  catalog.Add(
      "preview-streak",
      [](engine::Engine& e) {
        HomeOnStage(e, kSceneStage, 2);
        engine::PanelManager::Of().Open<PanelPreview>();
      },
      "the preview of stage 8 at streak 2: the stage's name over the streak gauge");
  catalog.Add(
      "booster-faq", [](engine::Engine& e) { FaqOverPreview(e); },
      "the win-streak help over the preview, with the time left");
  catalog.Add(
      "booster-detail",
      [](engine::Engine& e) {
        FaqOverPreview(e);
        engine::PanelManager::Of().Open<PanelBoosterDetail>();
      },
      "the five streak boosters");
}

}  // namespace game
