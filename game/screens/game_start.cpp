/*
 * Starts the game in one of two ways, both resting on AddManagers, which registers the component
 * types and creates the managers. BuildStartScene then adds the EnterManager, which fits the
 * canvas and opens the loading screen. StartWithoutLoadingScreen does the canvas fitting itself
 * and runs the loading screen's items directly. AddStartScene only puts a builder into the
 * catalog.
 */
#include "game/screens/game_start.h"

#include "engine/app/scene_catalog.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/res/component_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/panel_manager.h"
#include "game/board/board_manager.h"
#include "game/board/particle_manager.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/data/test_manager.h"
#include "game/level/level_screen_components.h"
#include "game/screens/content_fault_notice.h"
#include "game/screens/data_manager.h"
#include "game/screens/enter_manager.h"
#include "game/screens/level_screen_link.h"
#include "game/screens/panel_preload.h"
#include "game/screens/save_notice.h"
#include "game/screens/screens_components.h"
#include "game/screens/sound_manager.h"

namespace game {

namespace {

// The layouts of the start scene need the engine's and the game's component types; each set
// is registered once, whoever comes first.
void EnsureComponentTypes(engine::Engine& engine) {
  auto& registry = engine.Get<engine::ComponentRegistry>();
  EnsureLevelComponentTypes(registry);
  // "BtnCoin" stands for the whole set: if it is known, the screens' types are not registered a
  // second time.
  if (!registry.Has("BtnCoin")) RegisterScreensComponents(registry);
}

// The start scene's managers, on one object that lives for the whole run.
engine::GameObject& AddManagers(engine::Engine& engine, const StartOptions& options) {
  EnsureComponentTypes(engine);
  engine::GameObject& managers = engine.scene().CreateObject("Managers");
  // TestManager comes first and gets its switches before the other managers are added, so they are
  // already set for any that read them.
  TestManager& test = managers.AddComponent<TestManager>();
  test.showLog = options.showLog;
  test.product = options.product;
  // A product run overrides the test switch: with both set, the result is false.
  test.useTestConfig = options.useTestConfig && !options.product;
  test.language = options.testLanguage;
  managers.AddComponent<DataManager>();
  managers.AddComponent<SoundManager>();
  managers.AddComponent<ParticleManager>();
  managers.AddComponent<BoardManager>();
  managers.AddComponent<SaveNotice>();
  managers.AddComponent<ContentFaultNotice>();
  LevelScreenLink::Connect();
  return managers;
}

}  // namespace

void StartWithoutLoadingScreen(engine::Engine& engine, const StartOptions& options) {
  AddManagers(engine, options);
  auto& canvas = engine::PanelManager::Of().rootCanvas();
  canvas.SetReferenceResolution(EnterManager::kReferenceResolution);
  canvas.SetMatchWidthOrHeight(EnterManager::MatchFor(engine.Get<engine::Device>().screenSize()));
  // The items run back to back in list order, with no panel opened here to show progress.
  for (const auto& item : PanelPreload::LoadItems()) item.run();
  if (TestManager* test = TestManager::Instance()) test->ShowLogCheck();
}

void BuildStartScene(engine::Engine& engine, const StartOptions& options) {
  AddManagers(engine, options);
  // The managers must exist by now: creating EnterManager opens the loading screen and looks for
  // TestManager at once.
  engine.scene().CreateObject("Enter").AddComponent<EnterManager>();
}

void AddStartScene(engine::SceneCatalog& catalog, const StartOptions& options) {
  // The options are captured by copy, so the builder does not depend on the caller's object living
  // on.
  catalog.Add(
      kStartScene, [options](engine::Engine& e) { BuildStartScene(e, options); },
      "the game: loading screen, then the home screen");
}

}  // namespace game
