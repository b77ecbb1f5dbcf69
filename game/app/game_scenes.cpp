#include "game/app/game_scenes.h"

#include <string>

#include "engine/core/log.h"
#include "game/data/template_manager.h"
#include "game/review/board_showcase.h"
#include "game/review/booster_scenes.h"
#include "game/review/end_scenes.h"
#include "game/review/gallery_scene.h"
#include "game/review/level_scene.h"
#include "game/review/setting_scenes.h"
#include "game/review/skin_scenes.h"
#include "game/review/start_scenes.h"
#include "game/screens/level_screen_link.h"
#include "game/screens/skin_shop.h"

namespace game {

namespace {

// Stage 1 on the level screen, with the screens around it plugged in as in the game (its
// diamond counter among them).
PanelGame* BuildConnectedLevel(engine::Engine& e) {
  LevelScreenLink::Connect();
  return BuildLevelScene(e, 1);
}

// A level on stage 1 played up to `shot` (take its screenshot with --frames 1).
void AddLevelShot(engine::SceneCatalog& catalog, const std::string& name, LevelShot shot,
                  const char* summary) {
  catalog.Add(
      name,
      [shot, name](engine::Engine& e) {
        if (BuildConnectedLevel(e) && !PutLevelInState(e, shot))
          engine::Log::Warning("scene ", name, ": the level did not get there");
      },
      summary);
}

// Stage 1 mid-volley with each shipped skin but the default on trial: the ball, its trail and
// its break effect on the board ("level-tried-202" ... "level-tried-218"). The catalogue is
// made before the tables are read, so the ids are the shipped range; a scene whose skin has no
// row says so.
void AddTriedSkinShots(engine::SceneCatalog& catalog) {
  constexpr int kFirstTried = 202, kLastTried = 218;
  for (int id = kFirstTried; id <= kLastTried; ++id) {
    const std::string name = "level-tried-" + std::to_string(id);
    catalog.Add(
        name,
        [id, name](engine::Engine& e) {
          if (!BuildConnectedLevel(e)) return;
          if (!TemplateManager::Instance().GetBallTemplate().Find(id))
            engine::Log::Warning("scene ", name, ": the ball table has no skin ", id);
          SkinShop::TryBall(id, true);
          SkinShop::TryEfx(id, true);
          if (!PutLevelInState(e, LevelShot::Volley))
            engine::Log::Warning("scene ", name, ": the level did not get there");
        },
        "stage 1 mid-volley with ball and effect " + std::to_string(id) + " on trial");
  }
}

}  // namespace

engine::SceneCatalog MakeSceneCatalog(const StartOptions& start) {
  engine::SceneCatalog catalog;
  AddStartScene(catalog, start);
  AddStartReviewScenes(catalog, start);
  AddGalleryScenes(catalog);
  catalog.Add(
      "board", [](engine::Engine& e) { BuildBoardShowcase(e, false); },
      "a board holding every brick kind and item");
  catalog.Add(
      "board-blast", [](engine::Engine& e) { BuildBoardShowcase(e, true); },
      "the same board mid-blast");
  catalog.Add(
      "level", [](engine::Engine& e) { BuildConnectedLevel(e); }, "stage 1 on the level screen");
  AddLevelShot(catalog, "level-aim", LevelShot::Aim, "stage 1 while aiming (use --frames 1)");
  AddLevelShot(catalog, "level-golden", LevelShot::GoldenAim, "stage 1 aiming with golden aim");
  AddLevelShot(catalog, "level-volley", LevelShot::Volley, "stage 1 mid-volley with 50 balls");
  AddLevelShot(catalog, "level-danger", LevelShot::Danger, "the danger warning");
  AddLevelShot(catalog, "level-too-flat", LevelShot::TooFlat,
               "an aim dragged flatter than allowed: its own sign, the line kept (--frames 1)");
  AddLevelShot(catalog, "level-grade", LevelShot::Grade,
               "the turn's grade banner, held at its biggest, with the bricks come down near it");
  AddTriedSkinShots(catalog);
  AddSkinScenes(catalog, start);
  AddEndScenes(catalog);
  AddPrizeScenes(catalog);
  AddBoosterScenes(catalog);
  AddSettingScenes(catalog, start);
  return catalog;
}

}  // namespace game
