#pragma once

// The real level screen (layout "panelgame") on a level written by the test: bricks are
// given by the board row they stand on once the level has started, and the level file is
// made from them. Screens the level hands over to (revive, booster, result, preview) are
// stood in for by recorders.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/events/event_bus.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/text.h"
#include "game/board/block.h"
#include "game/board/board_manager.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/level/ball_group.h"
#include "game/level/game_controller.h"
#include "game/level/level_events.h"
#include "game/level/level_screens.h"
#include "game/level/panel_game.h"
#include "game/review/level_scene.h"
#include "support/engine_test.h"

namespace level_screen_test {

using game::GameState;

// One brick of a test level: its kind, its life and the cell it stands on after the start.
struct Brick {
  int id = 1;
  int life = 1;
  int x = 0;
  int y = 0;
};

// A level file holding `bricks`. The start lowers every brick by one row, so a brick meant
// for board row y sits in file row (rows − 1 − y) from the top of a file of `rows` rows.
inline std::string MapText(const std::vector<Brick>& bricks) {
  int rows = 1;
  for (const Brick& b : bricks) rows = std::max(rows, b.y + 1);
  std::vector<std::vector<int>> ids(rows, std::vector<int>(11, 0));
  std::vector<std::vector<int>> lives(rows, std::vector<int>(11, 0));
  for (const Brick& b : bricks) {
    ids[rows - 1 - b.y][b.x] = b.id;
    lives[rows - 1 - b.y][b.x] = b.id > 30 ? b.life / 2 : b.life;
  }
  auto layer = [rows](int type, const std::vector<std::vector<int>>& cells) {
    std::ostringstream out;
    out << "[layer]\ntype=Tile Layer " << type << "\ndata=\n";
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < 11; ++c) out << cells[r][c] << (c < 10 ? "," : "");
      out << (r + 1 < rows ? ",\n" : ".\n");
    }
    return out.str();
  };
  return layer(1, ids) + "\n" + layer(2, lives);
}

// A finger that drags from above the level's launch point towards `degrees` (from the
// right-pointing horizontal) and lets go there, through the engine's injected touches.
inline void DragShot(engine::Engine& engine, game::PanelGame& level, float degrees) {
  auto& camera = engine.Get<engine::Camera>();
  auto& input = engine.Get<engine::Input>();
  const engine::Vec2 launch = camera.WorldToScreen(level.BallCounterPosition());
  const float r = degrees * 3.14159265f / 180.0f;
  const engine::Vec2 start{launch.x, launch.y - 200};
  const engine::Vec2 end{launch.x + 500 * std::cos(r), launch.y - 500 * std::sin(r)};
  input.InjectTouchDown(start);
  engine.Tick();
  input.InjectTouchMove(end);
  engine.TickFrames(2);
  input.InjectTouchUp(end);
  engine.TickFrames(2);
}

class LevelScreenTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& bus = engine::EventBus::Of();
    bus.Register<game::OnGameOverEvent>(
        this, [this](game::OnGameOverEvent& e) { gameOvers.push_back(e); });
  }

  void TearDown() override {
    engine::EventBus::Of().UnregisterAll(this);
    EngineTest::TearDown();
  }

  // Opens the level screen on stage `stage` whose level file is `text`, and lets it start.
  void StartLevelText(const std::string& text, int stage = 1) {
    levelText = text;
    panel = game::BuildLevelScene(*engine, stage);
    ASSERT_NE(panel, nullptr);
    game::BoardManager::Instance().reader.SetTextSource(
        [this](std::string_view) { return levelText; });
    engine->TickFrames(3);
    controller = panel->controller;
    ASSERT_NE(controller, nullptr) << Log();
    ASSERT_TRUE(controller->inGameStatus(GameState::PLAY));
  }
  void StartLevel(const std::vector<Brick>& bricks, int stage = 1) {
    StartLevelText(MapText(bricks), stage);
  }

  // A level file from tests/fixtures/maps/.
  static std::string FixtureMap(const std::string& name) {
    std::ifstream in(FixturesDir() / "maps" / name);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  // Stands in for screen `screen`: records each opening, and closes it at once when asked.
  void Record(game::LevelScreen screen, bool closeAtOnce = false) {
    game::LevelScreens::Of().Register(
        screen, [this, screen, closeAtOnce](std::shared_ptr<engine::PanelData> data,
                                            std::function<void()> onClosed) {
          opened.push_back({screen, data});
          if (closeAtOnce && onClosed) onClosed();
        });
  }
  int OpenCount(game::LevelScreen screen) const {
    return static_cast<int>(std::count_if(opened.begin(), opened.end(),
                                          [screen](const auto& o) { return o.first == screen; }));
  }

  // The record at board cell (x, y) that stands on the board, or null.
  std::shared_ptr<game::BlockData> At(int x, int y) const {
    for (const auto& b : *controller->blocks) {
      if (b->posX == x && b->posY == y && b->inCreated && !b->isDestory) return b;
    }
    return nullptr;
  }
  int Standing() const {
    int n = 0;
    for (const auto& b : *controller->blocks) n += b->inCreated && !b->isDestory ? 1 : 0;
    return n;
  }

  std::string Text(const char* widget) const {
    engine::GameObject* g = panel->widget(widget);
    engine::Text* t = g ? g->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  engine::Button* ButtonOf(const char* widget) const {
    engine::GameObject* g = panel->widget(widget);
    return g ? g->GetComponent<engine::Button>() : nullptr;
  }
  bool Shown(const char* widget) const {
    engine::GameObject* g = panel->widget(widget);
    return g && g->activeInHierarchy();
  }

  // A volley fired at `degrees` from the right-pointing horizontal, as the aim line sends it.
  void Shoot(float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    engine::EventBus::Of().Send(game::ShootStartEvent{{std::cos(r), std::sin(r)}});
  }
  // The recall button, then frames until the balls are home and the next turn has begun.
  void RecallAndWait() {
    panel->OnBtnRecycleBall();
    TickUntil(
        [this] {
          return !controller->inGameStatus(GameState::LAUNCHED) &&
                 !controller->inGameStatus(GameState::FAST);
        },
        300);
  }

  bool TickUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      engine->Tick();
    }
    return done();
  }

  void TouchShot(float degrees) { DragShot(*engine, *panel, degrees); }

  // The engine's log so far, for failure messages.
  std::string Log() const {
    std::string all;
    for (const std::string& line : logLines) all += line + "\n";
    return all;
  }

  std::string levelText;
  game::PanelGame* panel = nullptr;
  game::GameController* controller = nullptr;
  std::vector<game::OnGameOverEvent> gameOvers;
  std::vector<std::pair<game::LevelScreen, std::shared_ptr<engine::PanelData>>> opened;
};

}  // namespace level_screen_test
