/*
 * Builds ready-made scenes of the game's start and registers them by name in the scene catalog.
 * Adding a scene only stores a lambda; the managers start and panels open when the catalog runs
 * it. Apart from "loading", the scenes start through StartWithoutLoadingScreen, then open the home
 * screen, and some lay a panel, a banner or key presses over it. That order matters, because the
 * later steps use the save record and the scene's objects that the start has to set up first.
 */
#include "game/review/start_scenes.h"

#include <memory>
#include <utility>

#include "engine/app/scene_catalog.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/keyboard.h"
#include "engine/platform/device.h"
#include "engine/ui/panel_manager.h"
#include "game/data/save_manager.h"
#include "game/data/stage_in_play.h"
#include "game/data/status_manager.h"
#include "game/screens/panel_home.h"
#include "game/screens/panel_pop_quit.h"
#include "game/screens/panel_preview.h"
#include "game/screens/save_notice.h"

namespace game {

// Works on its own copy of the options, so the set a catalog lambda holds stays unchanged for the
// next run. The device override is a side effect, and callers pass the result straight to a
// builder, which puts the language in place before the builder's body opens a screen. Any language
// other than English sets the device to "zh-Hans".
StartOptions WithLanguage(engine::Engine& engine, StartOptions options,
                          engine::SystemLanguage language) {
  engine.Get<engine::Device>().SetLanguageOverride(
      language == engine::SystemLanguage::English ? "en" : "zh-Hans");
  options.useTestConfig = true;
  options.product = false;
  options.testLanguage = language;
  return options;
}

namespace {

// Looks at the scene's root objects only, not at their children, and returns the first SaveNotice
// found, or null when no root carries one.
SaveNotice* FindNotice(engine::Engine& engine) {
  engine::Scene& scene = engine.scene();
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    if (auto* notice = scene.root(i)->GetComponent<SaveNotice>()) return notice;
  }
  return nullptr;
}

// The home screen with stage 7 in play, as a game ended mid-stage leaves it.
void BuildContinueScene(engine::Engine& engine, const StartOptions& options) {
  StartWithoutLoadingScreen(engine, options);
  StatusManager& status = SaveManager::Status();
  // The record's level and the saved stage below carry the same number, 7.
  status.gameData.level = 7;
  SavedStage stage;
  stage.stage = 7;
  stage.turn = 3;
  stage.ballBaseNum = 53;
  stage.tryBallSkin = stage.tryEfxSkin = -1;
  // The saved stage takes the engine generator's present state along with its turn and bricks.
  stage.random = engine.random().State();
  stage.bricks = {{1, 0, 0, 12, 1, "", "brick", 5, 6, true, false, 9, true}};
  // Saved as play saves it (in the scene's scratch folder) and found as a start finds it.
  status.SetStageInPlay(stage);
  // The three calls depend on their order: the stage is set in the record, the record is written,
  // and only then is the stage read back. The home screen opens after that, so it meets the
  // reloaded stage.
  status.SaveData();
  status.ReloadStageInPlay();
  engine::PanelManager::Of().Open<PanelHome>(std::make_shared<PanelHomeData>());
}

}  // namespace

void BuildHomeScene(engine::Engine& engine, const StartOptions& options) {
  StartWithoutLoadingScreen(engine, options);
  engine::PanelManager::Of().Open<PanelHome>(std::make_shared<PanelHomeData>());
}

void BuildPreviewScene(engine::Engine& engine, const StartOptions& options, int stage,
                       int boosterLevel) {
  StartWithoutLoadingScreen(engine, options);
  // Shown only: the record in memory changes, nothing is written.
  StatusManager& status = SaveManager::Status();
  // PanelPreview is opened below without data of its own, so the stage has to be in the record
  // before the panels open.
  status.gameData.level = stage;
  // A streak as play builds it: each step raises the level and the first starts its timer.
  SaveManager::ClearBooseterLevel();
  // Starts from the cleared level, so a streak already in the record is not added to. A
  // boosterLevel of 3 makes three calls; 0 makes none and leaves the streak cleared.
  for (int i = 0; i < boosterLevel; ++i) SaveManager::AddBoosterLevel();
  engine::PanelManager::Of().Open<PanelHome>(std::make_shared<PanelHomeData>());
  // Opened second, so that the preview lies over the home screen.
  engine::PanelManager::Of().Open<PanelPreview>();
}

// The lambdas hold `options` by value, because the catalog can run them after the caller's
// reference has ended.
void AddStartReviewScenes(engine::SceneCatalog& catalog, const StartOptions& options) {
  catalog.Add(
      "loading", [options](engine::Engine& e) { BuildStartScene(e, options); },
      "the loading screen (screenshots: its first frames)");
  catalog.Add(
      "home-en",
      [options](engine::Engine& e) {
        BuildHomeScene(e, WithLanguage(e, options, engine::SystemLanguage::English));
      },
      "the home screen in English");
  catalog.Add(
      "home-zh",
      [options](engine::Engine& e) {
        BuildHomeScene(e, WithLanguage(e, options, engine::SystemLanguage::ChineseSimplified));
      },
      "the home screen in Chinese");
  // One pass registers one scene, so both languages share the same key presses. `language` is
  // captured by value, as the list it comes from ends with the loop.
  for (const auto& [name, language] :
       {std::pair{"focus-en", engine::SystemLanguage::English},
        std::pair{"focus-zh", engine::SystemLanguage::ChineseSimplified}}) {
    catalog.Add(
        name,
        [options, language](engine::Engine& e) {
          BuildHomeScene(e, WithLanguage(e, options, language));
          // The keys as a player presses them: Tab brings the focus to Play, Right moves it
          // on to the entry right of it.
          auto& keys = e.Get<engine::Keyboard>();
          keys.InjectKeyDown(engine::Key::Tab);
          // Runs one frame of a sixtieth of a second between Tab and the arrows, so that Tab's
          // focus is in place when Down and Right arrive. Those two are injected without a frame
          // between them.
          e.Tick(1.0 / 60.0);
          keys.InjectKeyDown(engine::Key::Down);
          keys.InjectKeyDown(engine::Key::Right);
        },
        "the keyboard focus on the home screen: Tab, Down and Right put it on the settings");
  }
  catalog.Add(
      "home-continue-en",
      [options](engine::Engine& e) {
        BuildContinueScene(e, WithLanguage(e, options, engine::SystemLanguage::English));
      },
      "the home screen with a stage in play saved: Play reads \"Continue stage 7\"");
  catalog.Add(
      "home-continue-zh",
      [options](engine::Engine& e) {
        BuildContinueScene(e, WithLanguage(e, options, engine::SystemLanguage::ChineseSimplified));
      },
      "the same in Chinese");
  catalog.Add(
      "home-quit",
      [options](engine::Engine& e) {
        BuildHomeScene(e, options);
        // Needs the home screen opened first, as the question lies over it.
        engine::PanelManager::Of().Open<PanelPopQuit>();
      },
      "the question before quitting, over the home screen (Back on home)");
  catalog.Add(
      "save-damaged",
      [options](engine::Engine& e) {
        BuildHomeScene(e, options);
        // Shown only: the banner of a record kept aside, the store untouched.
        SaveTrouble kept{SaveTrouble::Kind::KeptAside,
                         e.options().dataDir.string() +
                             "/brickvolley.db (GAME_DATAS.unreadable.2026-12-26 07:30:00)",
                         ""};
        // The search comes after the home screen is built. If no root carries a notice, the scene
        // still opens, without the banner.
        if (auto* notice = FindNotice(e)) notice->Show(kept);
      },
      "the home screen telling the player their record could not be read (try --lang)");
  // Leaves boosterLevel at its default of 0, so this preview shows no streak.
  catalog.Add(
      "preview-1", [options](engine::Engine& e) { BuildPreviewScene(e, options, 1); },
      "the preview of stage 1");
  catalog.Add(
      "preview-tall",
      [options](engine::Engine& e) { BuildPreviewScene(e, options, kTallPreviewStage, 3); },
      "the preview of a tall stage, with the win-streak gauge at level 3");
}

}  // namespace game
