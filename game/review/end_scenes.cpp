#include "game/review/end_scenes.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/app/scene_catalog.h"
#include "engine/core/engine.h"
#include "engine/res/component_registry.h"
#include "engine/ui/panel_manager.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/level/game_controller.h"
#include "game/level/level_screens.h"
#include "game/level/panel_game.h"
#include "game/review/level_scene.h"
#include "game/screens/level_screen_link.h"
#include "game/screens/panel_game_over.h"
#include "game/screens/panel_lucky_draw.h"
#include "game/screens/panel_pause.h"
#include "game/screens/panel_pop_guide.h"
#include "game/screens/panel_pop_slot.h"
#include "game/screens/panel_rebirth.h"
#include "game/screens/screens_components.h"

namespace game {

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kStartFrames = 3;  // the level starts one frame after its screen opens
constexpr int kShowFrames = 30;  // a panel's show animation, with margin

// The record a review scene shows: in memory only (screenshots run in a scratch folder).
struct Record {
  int stage = 7;
  int coins = 350;
  int boxlevel = 0;
  int boosterLevel = 0;
};

// The level screen on `record.stage`, started, with the screens plugged in; then `open`, then
// `frames` more frames.
void BuildOverLevel(engine::Engine& engine, const Record& record, const std::function<void()>& open,
                    int frames) {
  auto& registry = engine.Get<engine::ComponentRegistry>();
  if (!registry.Has("BtnSetting")) RegisterScreensComponents(registry);
  if (!BuildLevelScene(engine, record.stage)) return;
  LevelScreenLink::Connect();
  engine.TickFrames(kStartFrames);
  GameDatas& data = SaveManager::Status().gameData;
  data.coin = record.coins;
  data.boxlevel = record.boxlevel;
  data.boosterLevel = record.boosterLevel;
  open();
  engine.TickFrames(frames);
}

// The result of the stage just played, ended through the level screen as play ends it: the
// run's score against the stage's `earlierBest` (0: its first play) is kept, and a win raises
// the stage counter.
void OpenResult(bool win, int stars, int score = 1480, int earlierBest = 0) {
  auto* level = engine::PanelManager::Of().Get<PanelGame>();
  if (!level || !level->controller) return;
  SaveManager::RecordScore(SaveManager::GetLevel(), earlierBest);
  level->controller->Score = score;
  level->ReportLevelEnd(win);
  if (win) SaveManager::UpLevel();
  std::shared_ptr<PanelGameOverData> result = level->ResultData();
  result->GameWin = win;
  result->StarCount = stars;
  LevelScreens::Of().Open(LevelScreen::GameOver, result);
}

// The chest tapped on the result of `record.stage` won with two stars.
void AddChestScene(engine::SceneCatalog& catalog, std::string name, Record record,
                   std::string summary) {
  catalog.Add(
      std::move(name),
      [record](engine::Engine& e) {
        BuildOverLevel(
            e, record,
            [] {
              OpenResult(true, 2);
              if (auto* result = engine::PanelManager::Of().Get<PanelGameOver>())
                result->BtnOpenBox();
            },
            kShowFrames);
      },
      std::move(summary));
}

}  // namespace

void AddEndScenes(engine::SceneCatalog& catalog) {
  catalog.Add(
      "result-win",
      [](engine::Engine& e) {
        // Every star lit: three half-second steps and the last fade.
        BuildOverLevel(
            e, {.stage = 7, .boxlevel = 4}, [] { OpenResult(true, 3); },
            2 * kFramesPerSecond + kShowFrames);
      },
      "the result of stage 7 won with three stars and a chest to claim");
  catalog.Add(
      "result-no-chest",
      [](engine::Engine& e) {
        // Past the last stage chest of the table, every chest claimed.
        BuildOverLevel(
            e, {.stage = 402, .boxlevel = 400}, [] { OpenResult(true, 2); },
            2 * kFramesPerSecond + kShowFrames);
      },
      "a won stage with no chest ahead: the wheel and the slot close up");
  catalog.Add(
      "result-best",
      [](engine::Engine& e) {
        BuildOverLevel(
            e, {.stage = 7, .boxlevel = 5}, [] { OpenResult(true, 2, 2360, 1480); },
            2 * kFramesPerSecond + kShowFrames);
      },
      "the result of stage 7 won with a score that beats its best");
  catalog.Add(
      "result-loss",
      [](engine::Engine& e) {
        BuildOverLevel(
            e, {.stage = 7}, [] { OpenResult(false, 0, 620, 1480); }, kShowFrames);
      },
      "the result of stage 7 lost, below its best");
  AddChestScene(catalog, "award", {.stage = 31, .boxlevel = 19},
                "the reward pop-up of the chests of stages 20, 25 and 30 (a ball among them)");
  AddChestScene(catalog, "award-ahead", {.stage = 9, .boxlevel = 5},
                "the pop-up of the stage-10 chest, one stage ahead (stage 9 won): what it holds");
  catalog.Add(
      "revive",
      [](engine::Engine& e) {
        BuildOverLevel(
            e, {.stage = 7}, [] { LevelScreens::Of().Open(LevelScreen::ReBirth); },
            3 * kFramesPerSecond + 10);
      },
      "the revive offer mid-countdown");
  catalog.Add(
      "revive-poor",
      [](engine::Engine& e) {
        BuildOverLevel(
            e, {.stage = 7, .coins = 120}, [] { LevelScreens::Of().Open(LevelScreen::ReBirth); },
            3 * kFramesPerSecond + 10);
      },
      "the revive offer with too few diamonds for it");
  catalog.Add(
      "pause",
      [](engine::Engine& e) {
        BuildOverLevel(
            e, {.stage = 7},
            [] {
              SaveManager::SetMusic(false);
              LevelScreens::Of().Open(LevelScreen::Pause);
            },
            kShowFrames);
      },
      "the pause screen with the music off");
  catalog.Add(
      "pause-affirm",
      [](engine::Engine& e) {
        BuildOverLevel(
            e, {.stage = 7, .boosterLevel = 2},
            [] {
              LevelScreens::Of().Open(LevelScreen::Pause);
              if (auto* pause = engine::PanelManager::Of().Get<PanelPause>()) pause->OnBtnHome();
            },
            kShowFrames);
      },
      "Home pressed on the pause screen with a win streak of 2 at stake");
  catalog.Add(
      "pause-help",
      [](engine::Engine& e) {
        BuildOverLevel(
            e, {.stage = 7},
            [] {
              LevelScreens::Of().Open(LevelScreen::Pause);
              engine::PanelManager::Of().Open<PanelPopGuide>();
            },
            kShowFrames);
      },
      "the props' help over the pause screen");
}

namespace {

// The result of stage 7 won, then the prize wheel opened from it.
PanelLuckyDraw* OpenWheel() {
  OpenResult(true, 3);
  if (auto* result = engine::PanelManager::Of().Get<PanelGameOver>()) result->OnBtnLuckyDraw();
  return engine::PanelManager::Of().Get<PanelLuckyDraw>();
}

// Stage 7 won; `open` puts a prize screen up and `start` sets it going once it has shown;
// the picture is `seconds` later.
void AddPrizeScene(engine::SceneCatalog& catalog, const char* name, double seconds,
                   std::function<void()> open, std::function<void()> start, const char* summary) {
  catalog.Add(
      name,
      [seconds, open, start](engine::Engine& e) {
        BuildOverLevel(
            e, {.stage = 7},
            [&e, open, start] {
              open();
              e.TickFrames(kShowFrames);
              start();
            },
            static_cast<int>(seconds * kFramesPerSecond));
      },
      summary);
}

// The wheel, a free spin started, `seconds` into it.
void AddSpinScene(engine::SceneCatalog& catalog, const char* name, double seconds,
                  const char* summary) {
  AddPrizeScene(
      catalog, name, seconds, [] { OpenWheel(); },
      [] {
        if (auto* wheel = engine::PanelManager::Of().Get<PanelLuckyDraw>()) wheel->OnBtnDrawClick();
      },
      summary);
}

// The slot opened from the result, pulled, `seconds` into its roll.
void AddSlotScene(engine::SceneCatalog& catalog, const char* name, double seconds,
                  const char* summary) {
  AddPrizeScene(
      catalog, name, seconds,
      [] {
        OpenResult(true, 3);
        if (auto* result = engine::PanelManager::Of().Get<PanelGameOver>()) result->OnBtnSlot(true);
      },
      [] {
        if (auto* slot = engine::PanelManager::Of().Get<PanelPopSlot>()) slot->OnBtnRockClick();
      },
      summary);
}

}  // namespace

void AddPrizeScenes(engine::SceneCatalog& catalog) {
  catalog.Add(
      "luckydraw",
      [](engine::Engine& e) {
        BuildOverLevel(
            e, {.stage = 7}, [] { OpenWheel(); }, kShowFrames);
      },
      "the prize wheel at rest, opened from the result of stage 7");
  AddSpinScene(catalog, "luckydraw-spin", 2.0, "the prize wheel two seconds into a free spin");
  AddSpinScene(catalog, "luckydraw-prize", 5.2,
               "the prize wheel stopped with the won slot lit, before the reward pop-up");
  catalog.Add(
      "luckydraw-upgrade",
      [](engine::Engine& e) {
        BuildOverLevel(
            e, {.stage = 7},
            [] {
              if (PanelLuckyDraw* wheel = OpenWheel()) wheel->OnBtnUpgradeClick();
            },
            kShowFrames);
      },
      "the offer of the prize wheel's next multiplier");
  AddSlotScene(catalog, "slot-roll", 0.93, "the bonus slot's reel mid-roll");
  AddSlotScene(catalog, "slot-stop", 2.1, "the bonus slot's reel settling on its payout");
}

}  // namespace game
