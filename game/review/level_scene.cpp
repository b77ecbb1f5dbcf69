#include "game/review/level_scene.h"

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/fx/animator.h"
#include "engine/input/input.h"
#include "engine/res/component_registry.h"
#include "engine/ui/panel_manager.h"
#include "game/board/board_manager.h"
#include "game/data/language_manager.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/data/table_problem.h"
#include "game/data/template_manager.h"
#include "game/level/ball_group.h"
#include "game/level/game_controller.h"
#include "game/level/level_screen_components.h"
#include "game/level/panel_game.h"

namespace game {

namespace {

constexpr int kSettleFrames = 3;  // the level starts one frame after the screen opens
constexpr int kAimFrames = 4;
constexpr int kVolleyFrameLimit = 900;

void RegisterTypes(engine::Engine& engine) {
  EnsureLevelComponentTypes(engine.Get<engine::ComponentRegistry>());
}

PanelGame* Level(engine::Engine& engine) {
  return engine.Get<engine::PanelManager>().Get<PanelGame>();
}

// The launch point on the screen, in pixels.
engine::Vec2 LaunchOnScreen(engine::Engine& engine, const PanelGame& panel) {
  return engine.Get<engine::Camera>().WorldToScreen(panel.BallCounterPosition());
}

// A finger pressed above the launch point and dragged up and to the left, still held.
void DragAim(engine::Engine& engine, const PanelGame& panel) {
  auto& input = engine.Get<engine::Input>();
  const engine::Vec2 launch = LaunchOnScreen(engine, panel);
  const float px = engine.Get<engine::Camera>().screenSize().y / 1920.0f;
  input.InjectTouchDown({launch.x, launch.y - 300 * px});
  engine.Tick();
  input.InjectTouchMove({launch.x - 260 * px, launch.y - 700 * px});
  engine.TickFrames(kAimFrames);
}

// The aim of DragAim, then the finger slides out to the left almost level with the launch point.
void DragTooFlat(engine::Engine& engine, const PanelGame& panel) {
  DragAim(engine, panel);
  const engine::Vec2 launch = LaunchOnScreen(engine, panel);
  const float px = engine.Get<engine::Camera>().screenSize().y / 1920.0f;
  engine.Get<engine::Input>().InjectTouchMove({launch.x - 900 * px, launch.y - 40 * px});
  engine.TickFrames(kAimFrames);
}

bool Volley(engine::Engine& engine, PanelGame& panel) {
  DragAim(engine, panel);
  const engine::Vec2 launch = LaunchOnScreen(engine, panel);
  const float px = engine.Get<engine::Camera>().screenSize().y / 1920.0f;
  engine.Get<engine::Input>().InjectTouchUp({launch.x - 260 * px, launch.y - 700 * px});
  BallGroup* launcher = panel.ballController;
  for (int i = 0; i < kVolleyFrameLimit && launcher; ++i) {
    engine.Tick();
    if (launcher->balls.size() >= 50 || (i > 10 && !launcher->isFiring())) return true;
  }
  engine::Log::Error("[LevelScene] the volley did not get under way");
  return false;
}

bool Danger(engine::Engine& engine, PanelGame& panel) {
  GameController* controller = panel.controller;
  for (int turn = 0; controller && turn < GameController::verNum && !panel.isDangerShown();
       ++turn) {
    controller->MoveMap();
    engine.TickFrames(15);  // the bricks glide into their new rows
  }
  if (panel.isDangerShown()) return true;
  engine::Log::Error("[LevelScene] the board never came down to the danger rows");
  return false;
}

// The board come down to the danger rows, the bricks as near the banner as play brings them,
// and the widest grade word shown and held where it is biggest (its pop), whatever the
// screenshot's frame count.
bool Grade(engine::Engine& engine, PanelGame& panel) {
  constexpr int kWidestGrade = 5;
  constexpr int kPopFrames = 11;  // 0.18 s: the word at its largest
  if (!Danger(engine, panel)) return false;
  const std::size_t index = kWidestGrade - 1;
  if (index >= panel.gradeAnimator.size() || !panel.gradeAnimator[index]) {
    engine::Log::Error("[LevelScene] the level has no grade ", kWidestGrade);
    return false;
  }
  panel.ShowGrade(kWidestGrade, {});
  engine.TickFrames(kPopFrames);
  panel.gradeAnimator[index]->SetSpeed(0);
  return true;
}

}  // namespace

PanelGame* BuildLevelScene(engine::Engine& engine, int stage) {
  RegisterTypes(engine);
  if (!TemplateManager::Instance().isLoaded()) {
    if (auto problem = TemplateManager::Instance().LoadAllDatas()) {
      engine::Log::Error("[LevelScene] the tables could not be read: ", problem->file, " row ",
                         problem->row, " column ", problem->column);
    }
  }
  LanguageManager::Instance().Init();
  StatusManager& status = engine.Get<StatusManager>();
  if (!status.inited) status.InitData();
  status.gameData.level = stage;
  status.SaveData();
  BoardManager::Instance().Init();
  PanelGame* panel = engine.Get<engine::PanelManager>().Open<PanelGame>();
  if (!panel) engine::Log::Error("[LevelScene] the level screen could not be opened");
  return panel;
}

bool PutLevelInState(engine::Engine& engine, LevelShot shot) {
  PanelGame* panel = Level(engine);
  if (!panel || !panel->controller) {
    engine::Log::Error("[LevelScene] no level screen to play");
    return false;
  }
  engine.TickFrames(kSettleFrames);
  // The normal line needs golden aim off; every other moment keeps it on, as a new run has
  // it. The button keeps its text in step.
  if (SaveManager::GetOnAimUse() != (shot != LevelShot::Aim)) panel->OnBtnAim();
  switch (shot) {
    case LevelShot::Aim:
    case LevelShot::GoldenAim:
      DragAim(engine, *panel);
      return true;
    case LevelShot::Volley:
      return Volley(engine, *panel);
    case LevelShot::Danger:
      return Danger(engine, *panel);
    case LevelShot::TooFlat:
      DragTooFlat(engine, *panel);
      return true;
    case LevelShot::Grade:
      return Grade(engine, *panel);
  }
  return false;
}

}  // namespace game
