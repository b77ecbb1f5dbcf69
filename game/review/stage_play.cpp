#include "game/review/stage_play.h"

#include <algorithm>
#include <string>

#include "engine/app/scene_catalog.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scratch_dir.h"
#include "engine/ui/panel_manager.h"
#include "game/board/board_manager.h"
#include "game/level/game_controller.h"
#include "game/level/panel_game.h"
#include "game/review/level_scene.h"

namespace game {

namespace {

constexpr const char* kSceneName = "difficulty-stage";
constexpr int kStartFrames = 30;

// A person gives up on a stage long before the strong bot's limits.
LevelBotLimits PlayerLimits() {
  LevelBotLimits limits;
  limits.turns = 80;
  return limits;
}

}  // namespace

StagePlay PlayStageAsPlayer(const engine::AppOptions& base, int stage, const PlayerModel& model,
                            std::uint64_t seed, const std::optional<std::string>& levelText) {
  StagePlay play;
  engine::ScratchDir scratch("difficulty-" + std::to_string(stage));
  engine::AppOptions options = base;
  options.mode = engine::AppMode::Headless;
  options.scene = kSceneName;
  options.frames.reset();
  options.engine.dataDir = scratch.path();
  options.engine.seed = seed;
  engine::SceneCatalog catalog;
  catalog.Add(kSceneName, [stage, &levelText](engine::Engine& e) {
    BuildLevelScene(e, stage);
    // The level board belongs to this game's engine: the text goes with it.
    if (levelText) {
      BoardManager::Instance().reader.SetTextSource(
          [&levelText](std::string_view) { return *levelText; });
    }
  });
  engine::App app(options);
  std::string error;
  if (!app.Start(catalog, error)) return play;
  engine::Engine& engine = app.engine();
  auto* panel = engine::PanelManager::Of().Get<PanelGame>();
  if (!panel || !panel->controller) return play;
  // The level reads its bricks once the screen has opened.
  for (int frame = 0; frame < kStartFrames && panel->controller->blocks->empty(); ++frame)
    engine.Tick();
  for (const auto& record : *panel->controller->blocks) {
    play.brickIds.insert(record->id);
    if (record->blockType <= 1) play.stageTurns = std::max(play.stageTurns, record->posY);
  }
  auto& bot = engine.scene().CreateObject("PlayerBot").AddComponent<PlayerBot>();
  bot.model = model;
  const LevelBotRecord r = PlayLevelWithBot(engine, stage, PlayerLimits(), &bot);
  play.ok = true;
  play.won = r.result == "win";
  play.stars = play.won ? r.stars : 0;
  play.turns = r.turns;
  // A stage lost, or played past the turns a person would give it, came to the bottom.
  play.closestRow = play.won ? std::min(bot.closestRow, play.stageTurns) : 0;
  return play;
}

}  // namespace game
