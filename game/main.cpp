// Brick Volley: reads the command line, then checks the content, renders a screenshot, or runs
// the game in its window or headless.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/contact_sheet.h"
#include "engine/core/log.h"
#include "engine/core/scratch_dir.h"
#include "engine/platform/device.h"
#include "game/analytics/analytics_settings.h"
#include "game/app/asset_checker.h"
#include "game/app/command_line.h"
#include "game/app/game_paths.h"
#include "game/app/game_scenes.h"
#include "game/app/game_setup.h"
#include "game/data/remote_config_manager.h"
#include "game/review/autoplay_run.h"
#include "game/review/difficulty_run.h"

namespace {

engine::AppMode ModeOf(const game::CommandLine& cl) {
  if (!cl.screenshotPath.empty()) return engine::AppMode::Screenshot;
  return cl.headless ? engine::AppMode::Headless : engine::AppMode::Window;
}

engine::AppOptions OptionsOf(const game::CommandLine& cl, const std::filesystem::path& assets) {
  engine::AppOptions o;
  o.mode = ModeOf(cl);
  o.engine.seed = cl.seed;
  o.engine.assetsDir = assets;
  o.engine.dataDir =
      cl.dataDir.empty() ? game::DefaultDataDir() : std::filesystem::path(cl.dataDir);
  o.width = cl.width;
  o.height = cl.height;
  o.frames = cl.frames;
  o.screenshotPath = cl.screenshotPath;
  o.scene = cl.scene;
  if (o.scene.empty() && o.mode == engine::AppMode::Window) o.scene = game::kStartScene;
  std::string lang = cl.lang;
  o.setup = [lang](engine::Engine& engine) {
    if (!lang.empty()) engine.Get<engine::Device>().SetLanguageOverride(lang);
    game::SetupGameEngine(engine);
  };
  return o;
}

game::AutoplayOptions AutoplayOf(const game::CommandLine& cl) {
  game::AutoplayOptions run;
  run.levels = cl.levels;
  run.seed = cl.seed;
  run.reportPath = cl.reportPath;
  run.stopAtTurn = cl.stopAtTurn;
  run.dataDir = cl.dataDir;
  run.headless = cl.headless;
  run.devLog = cl.devLog;
  run.product = cl.product;
  return run;
}

// Every scene in both shipped languages, one sheet a language.
int RenderContactSheets(const game::CommandLine& cl, const std::filesystem::path& assets,
                        const engine::SceneCatalog& catalog) {
  engine::AppOptions base = OptionsOf(cl, assets);
  // A second and a half: every panel has finished opening and the scenes' moves have begun.
  base.frames = cl.frames.value_or(90);
  base.setup = [](engine::Engine& engine) { game::SetupGameEngine(engine); };
  std::vector<engine::SheetVariant> variants;
  for (const char* lang : {"en", "zh-Hans"}) {
    variants.push_back({lang, [lang](engine::Engine& engine) {
                          engine.Get<engine::Device>().SetLanguageOverride(lang);
                        }});
  }
  return engine::RenderContactSheets(catalog, base, variants, cl.contactSheetDir, std::cerr);
}

game::DifficultyOptions DifficultyOf(const game::CommandLine& cl) {
  game::DifficultyOptions run;
  if (cl.levels) run.levels = *cl.levels;
  run.tries = cl.tries.value_or(run.tries);
  run.jobs = cl.jobs.value_or(0);
  run.seed = cl.seed;
  run.reportPath = cl.reportPath;
  run.shapeDir = cl.shapeDir;
  return run;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "brickvolley: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto cl = game::CommandLine::Parse(args, error);
  if (!cl) {
    std::fprintf(stderr, "brickvolley: %s\n%s", error.c_str(),
                 game::CommandLine::Usage("brickvolley").c_str());
    return 2;
  }
  engine::SceneCatalog catalog =
      game::MakeSceneCatalog(game::StartOptions{cl->devLog, cl->product});
  if (cl->help) {
    std::cout << game::CommandLine::Usage("brickvolley") << "\nScenes (--scene NAME):\n"
              << catalog.Describe();
    return 0;
  }
  engine::Log::SetEnabled(cl->devLog);
  std::filesystem::path assets = cl->assetsDir.empty()
                                     ? game::DefaultAssetsDir(argv[0], BV_SOURCE_ASSETS)
                                     : std::filesystem::path(cl->assetsDir);
  if (cl->checkAssets) return game::AssetChecker(assets).Report(std::cout);
  if (!cl->remoteConfig.empty()) game::RemoteConfigManager::SetDefaultSource(cl->remoteConfig);
  // A log that cannot be written would leave a designer looking at nothing: say so at once.
  if (!cl->analyticsLog.empty() && !std::ofstream(cl->analyticsLog, std::ios::app)) {
    return Fail("cannot write the analytics log " + cl->analyticsLog);
  }
  game::AnalyticsSettings& analytics = game::AnalyticsSettings::ProcessDefaults();
  analytics.eventLogPath = cl->analyticsLog;
  analytics.collector = cl->analyticsCollector;
  analytics.referrerHost = cl->referrerHost;
  analytics.attributionDocument = cl->attributionDoc;

  // Places the run would fail to write are told now, not found silently at the end.
  if (!cl->screenshotPath.empty()) {
    if (auto problem = game::ScreenshotPathProblem(cl->screenshotPath))
      return Fail("cannot write the screenshot " + cl->screenshotPath + ": " + *problem);
  }
  const bool plainStart =
      !cl->autoplay && !cl->difficulty && cl->screenshotPath.empty() && cl->contactSheetDir.empty();
  if (!cl->dataDir.empty() || plainStart) {
    const std::filesystem::path dir =
        cl->dataDir.empty() ? game::DefaultDataDir() : std::filesystem::path(cl->dataDir);
    if (auto problem = game::DataDirProblem(dir))
      return Fail("the save folder " + dir.string() + " cannot be used: " + *problem);
  }

  if (!cl->contactSheetDir.empty()) return RenderContactSheets(*cl, assets, catalog);
  if (cl->autoplay) return game::RunAutoplay(AutoplayOf(*cl), OptionsOf(*cl, assets));
  if (cl->difficulty) return game::RunDifficulty(DifficultyOf(*cl), OptionsOf(*cl, assets));

  // Only a plain start plays on the player's record. A scene or a screenshot shows the game as
  // it starts on a new phone, in a save folder of its own, unless --data-dir names one.
  std::unique_ptr<engine::ScratchDir> scratch;
  if ((!cl->screenshotPath.empty() || !cl->scene.empty()) && cl->dataDir.empty()) {
    scratch =
        std::make_unique<engine::ScratchDir>(cl->screenshotPath.empty() ? "scene" : "screenshot");
    cl->dataDir = scratch->path().string();
  }
  engine::App app(OptionsOf(*cl, assets));
  if (!app.Start(catalog, error)) return Fail(error);
  return app.Run();
}
