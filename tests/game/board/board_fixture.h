#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/events/event_bus.h"
#include "engine/fx/fx_components.h"
#include "engine/physics/composite_collider2d.h"
#include "engine/physics/physics_components.h"
#include "engine/res/component_registry.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "game/board/block.h"
#include "game/board/board_ball.h"
#include "game/board/board_components.h"
#include "game/board/board_group.h"
#include "game/board/board_host.h"
#include "game/board/board_manager.h"
#include "game/board/particle_manager.h"
#include "game/data/template_manager.h"
#include "game/level/level_events.h"
#include "support/engine_test.h"

namespace board_test {

// The level screen as the board sees it: a score that tests read back.
class FakeHost : public game::BoardHost {
 public:
  int score = 0;
  int interval = 10;
  int refreshes = 0;
  std::vector<int> grades;

  int layer() const override { return 100; }
  int BreakWorth() const override { return interval; }
  void AddBreakScore() override {
    score += interval;
    interval += 10;
  }
  void RefreshScore() override { ++refreshes; }
  void ShowGrade(int grade, std::function<void()> done) override {
    grades.push_back(grade);
    if (done) done();
  }
  engine::Vec2 BallCounterPosition() const override { return {540, 0}; }
};

// A ball as far as bricks and items care.
class FakeBall : public game::BoardBall {
 public:
  int scatters = 0;
  void Scattering() override { ++scatters; }
};

// A board of 11 columns of 98-unit cells with its bottom left corner at the world origin,
// the shipped tables and layouts, and a brick placed the way the level controller does it.
class BoardTest : public testing_support::EngineTest {
 protected:
  static constexpr float kCell = 98;

  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_FALSE(game::TemplateManager::Instance().LoadAllDatas().has_value());
    auto& registry = engine::ComponentRegistry::Of();
    engine::RegisterUiComponents(registry);
    engine::RegisterFxComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    game::RegisterBoardComponents(registry);
    game::BoardManager::Instance().Init();
    game::ParticleManager::Instance().Init();
    board = &engine->scene().CreateObject("Board");
    board->transform().SetAnchors({0, 0}, {0, 0});
    board->transform().SetPivot({0, 0});
    board->transform().SetSize({kCell * 11, kCell * 12});
    board->AddComponent<engine::CompositeCollider2D>();
    group = &board->AddComponent<game::BoardGroup>();
    group->SetHost(&host);
    engine->Tick();
    engine::EventBus::Of().Register<game::OnGameOverEvent>(
        this, [this](game::OnGameOverEvent& e) { gameOvers.push_back(e); });
  }

  void TearDown() override {
    engine::EventBus::Of().UnregisterAll(this);
    EngineTest::TearDown();
  }

  // A record of brick `id` at (x, y) with `life`, listed on the board but not placed.
  std::shared_ptr<game::BlockData> Record(int id, int x, int y, int life, float interval = 0) {
    auto data = std::make_shared<game::BlockData>();
    data->SetId(id);
    const game::BrickTemplate* row = game::TemplateManager::Instance().GetBrickTemplate().Find(id);
    if (row) {
      data->SetBlockType(row->brickType);
      data->SetNormalType(row->normalType);
      data->brickName = row->brickName;
    }
    data->life = life;
    data->SetPos(x, y);
    data->intervalLife = interval;
    group->blocks->push_back(data);
    return data;
  }

  // Places a brick object for `data` as the level controller does.
  game::Block* Show(const std::shared_ptr<game::BlockData>& data) {
    game::Block* b = game::BoardManager::Instance().ShowBlock(data, board, kCell);
    if (!b) ADD_FAILURE() << game::BoardManager::Instance().lastError();
    return b;
  }

  game::Block* Place(int id, int x, int y, int life, float interval = 0) {
    return Show(Record(id, x, y, life, interval));
  }

  static engine::Vec2 CellCentre(int x, int y) {
    return {kCell * x + kCell / 2, kCell * y + kCell / 2};
  }

  // One ball contact at `point`, announced to every brick.
  void Contact(engine::Vec2 point, int ballId = 0) {
    game::OnCollisionEnterEvent e;
    e.contacts.push_back({point, {0, 1}});
    e.ballId = ballId;
    engine::EventBus::Of().Send(e);
  }

  static std::string LifeText(const game::Block& b) { return b.TxtLife->text(); }
  // On the board: registered for events and shown.
  static bool OnBoard(const game::Block& b) {
    return b.registered() && b.gameObject().activeSelf();
  }

  FakeHost host;
  engine::GameObject* board = nullptr;
  game::BoardGroup* group = nullptr;
  std::vector<game::OnGameOverEvent> gameOvers;
};

}  // namespace board_test
