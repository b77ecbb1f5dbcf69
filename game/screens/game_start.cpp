#include "game/screens/game_start.h"

#include "engine/app/scene_catalog.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/res/component_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/panel_manager.h"
#include "game/board/board_manager.h"
#include "game/board/particle_manager.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/data/test_manager.h"
#include "game/level/level_screen_components.h"
#include "game/screens/data_manager.h"
#include "game/screens/enter_manager.h"
#include "game/screens/level_screen_link.h"
#include "game/screens/panel_home.h"
#include "game/screens/panel_preload.h"
#include "game/screens/panel_preview.h"
#include "game/screens/screens_components.h"
#include "game/screens/sound_manager.h"

namespace game {

namespace {

// The layouts of the start scene need the engine's and the game's component types; each set
// is registered once, whoever comes first.
void EnsureComponentTypes(engine::Engine& engine) {
  auto& registry = engine.Get<engine::ComponentRegistry>();
  EnsureLevelComponentTypes(registry);
  if (!registry.Has("BtnCoin")) RegisterScreensComponents(registry);
}

// The start scene's managers, on one object that lives for the whole run.
engine::GameObject& AddManagers(engine::Engine& engine, const StartOptions& options) {
  EnsureComponentTypes(engine);
  engine::GameObject& managers = engine.scene().CreateObject("Managers");
  TestManager& test = managers.AddComponent<TestManager>();
  test.showLog = options.showLog;
  test.product = options.product;
  test.useTestConfig = options.useTestConfig && !options.product;
  test.language = options.testLanguage;
  managers.AddComponent<DataManager>();
  managers.AddComponent<SoundManager>();
  managers.AddComponent<ParticleManager>();
  managers.AddComponent<BoardManager>();
  LevelScreenLink::Connect();
  return managers;
}

void StartWithoutLoadingScreen(engine::Engine& engine, const StartOptions& options) {
  AddManagers(engine, options);
  auto& canvas = engine::PanelManager::Of().rootCanvas();
  canvas.SetReferenceResolution(EnterManager::kReferenceResolution);
  canvas.SetMatchWidthOrHeight(EnterManager::MatchFor(engine.Get<engine::Device>().screenSize()));
  for (const auto& item : PanelPreload::LoadItems()) item.run();
  if (TestManager* test = TestManager::Instance()) test->ShowLogCheck();
}

}  // namespace

StartOptions WithLanguage(engine::Engine& engine, StartOptions options,
                          engine::SystemLanguage language) {
  engine.Get<engine::Device>().SetLanguageOverride(
      language == engine::SystemLanguage::English ? "en" : "zh-Hans");
  options.useTestConfig = true;
  options.product = false;
  options.testLanguage = language;
  return options;
}

void BuildStartScene(engine::Engine& engine, const StartOptions& options) {
  AddManagers(engine, options);
  engine.scene().CreateObject("Enter").AddComponent<EnterManager>();
}

void BuildHomeScene(engine::Engine& engine, const StartOptions& options) {
  StartWithoutLoadingScreen(engine, options);
  engine::PanelManager::Of().Open<PanelHome>(std::make_shared<PanelHomeData>());
}

void BuildPreviewScene(engine::Engine& engine, const StartOptions& options, int stage,
                       int boosterLevel) {
  StartWithoutLoadingScreen(engine, options);
  // Shown only: the record in memory changes, nothing is written.
  StatusManager& status = SaveManager::Status();
  status.gameData.level = stage;
  // A streak as play builds it: each step raises the level and the first starts its timer.
  SaveManager::ClearBooseterLevel();
  for (int i = 0; i < boosterLevel; ++i) SaveManager::AddBoosterLevel();
  engine::PanelManager::Of().Open<PanelHome>(std::make_shared<PanelHomeData>());
  engine::PanelManager::Of().Open<PanelPreview>();
}

void AddStartScenes(engine::SceneCatalog& catalog, const StartOptions& options) {
  catalog.Add(
      "game", [options](engine::Engine& e) { BuildStartScene(e, options); },
      "the game: loading screen, then the home screen");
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
  catalog.Add(
      "preview-1", [options](engine::Engine& e) { BuildPreviewScene(e, options, 1); },
      "the preview of stage 1");
  catalog.Add(
      "preview-tall",
      [options](engine::Engine& e) { BuildPreviewScene(e, options, kTallPreviewStage, 3); },
      "the preview of a tall stage, with the win-streak gauge at level 3");
}

}  // namespace game
