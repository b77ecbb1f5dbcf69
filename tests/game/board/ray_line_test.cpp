#include <gtest/gtest.h>

#include <typeinfo>

#include "board_fixture.h"
#include "engine/fx/line_renderer.h"
#include "engine/res/resource_loader.h"
#include "game/board/logica.h"
#include "game/board/ray_line.h"

namespace board_test {
namespace {

// The level screen's walls, top and floor around the 11 × 12 board.
class RayLineTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    auto mark = [&](const char* name, engine::Vec2 at) {
      engine->scene().CreateObject(name).transform().SetPosition(at);
    };
    mark("LeftLand", {-10, 600});
    mark("RightLand", {1088, 600});
    mark("TopLand", {539, 1190});
    mark("BottomLand", {539, -20});
  }

  game::RayLine* MakeBeam() {
    engine::GameObject* copy = engine::ResourceLoader::Of().Instantiate("efx_ui_buffray", nullptr);
    return copy ? copy->GetComponent<game::RayLine>() : nullptr;
  }

  static bool Invisible(const engine::LineRenderer& line) {
    return line.startWidth <= 0 && line.endWidth <= 0 && line.startColor.a <= 0 &&
           line.endColor.a <= 0;
  }
};

TEST_F(RayLineTest, RowBeamsRunWallToWallAndColumnBeamsTopToFloor) {
  game::RayLine* row = MakeBeam();
  ASSERT_NE(row, nullptr);
  for (int column : {0, 7}) {
    row->CreatRayLineWidth(CellCentre(column, 5), false);
    const auto& p = row->lineRenderer->positions();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0], (engine::Vec2{-10, CellCentre(0, 5).y}));
    EXPECT_EQ(p[1], (engine::Vec2{1088, CellCentre(0, 5).y}));
  }
  game::RayLine* column = MakeBeam();
  column->CreatRayLineWidth(CellCentre(3, 8), true);
  EXPECT_EQ(column->lineRenderer->positions()[0], (engine::Vec2{CellCentre(3, 8).x, 1190}));
  EXPECT_EQ(column->lineRenderer->positions()[1], (engine::Vec2{CellCentre(3, 8).x, -20}));
  EXPECT_TRUE(Invisible(*column->lineRenderer));
  EXPECT_FALSE(column->top->activeSelf());
  EXPECT_FALSE(column->bottom->activeSelf());
}

TEST_F(RayLineTest, OverlappingFlashesEndInvisibleTwoTenthsAfterTheLast) {
  game::RayLine* beam = MakeBeam();
  beam->CreatRayLineWidth(CellCentre(4, 4), false);
  int faded = 0;
  float widest = 0;
  for (int i = 0; i < 3; ++i) {
    beam->DoAnim([&] { ++faded; });
    for (int f = 0; f < 3; ++f) {  // 0.05 s
      engine->Tick();
      widest = std::max(widest, beam->lineRenderer->startWidth);
    }
  }
  EXPECT_TRUE(beam->gameObject().activeSelf());
  EXPECT_GT(widest, 0.3f);
  EXPECT_EQ(faded, 0) << "a flash lasts 0.2 s";
  EXPECT_GT(beam->lineRenderer->startColor.a, 0);
  engine->TickFrames(10);  // 0.2 s after the last start, with the frame it started in
  EXPECT_EQ(faded, 3);
  EXPECT_TRUE(Invisible(*beam->lineRenderer));
  EXPECT_TRUE(beam->gameObject().activeSelf());
}

TEST_F(RayLineTest, RowBeamItemEnteredByThreeBallsHitsThriceAndLaysOneBeam) {
  game::Block* item = Place(13, 5, 5, 1);
  if (typeid(*item->BlockLogic.Get()) == typeid(game::Logica))
    GTEST_SKIP() << "no behaviour table yet";
  game::Block* left = Place(1, 0, 5, 10);
  game::Block* right = Place(1, 9, 5, 10);
  game::Block* other = Place(1, 9, 6, 10);
  std::vector<game::RayLine*> beams;
  item->EfxGroup->gameObject().GetComponentsInChildren<game::RayLine>(beams, true);
  ASSERT_EQ(beams.size(), 1u);
  engine::GameObject& ball = engine->scene().CreateObject("Ball");
  ball.AddComponent<FakeBall>();
  for (int i = 0; i < 3; ++i) {
    item->BlockLogic->OnTrigger(ball);
    EXPECT_EQ(beams[0]->flashesRunning(), i + 1) << "each entry flashes the one beam";
    engine->TickFrames(3);
  }
  beams.clear();
  item->EfxGroup->gameObject().GetComponentsInChildren<game::RayLine>(beams, true);
  ASSERT_EQ(beams.size(), 1u) << "entering again lays no second beam";
  EXPECT_EQ(left->GetLife(), 7);
  EXPECT_EQ(right->GetLife(), 7);
  EXPECT_EQ(other->GetLife(), 10);
  EXPECT_EQ(beams[0]->lineRenderer->positions()[0].x, -10);
  EXPECT_EQ(beams[0]->flashesRunning(), 3) << "0.2 s flashes 3 frames apart overlap";
  engine->TickFrames(20);
  EXPECT_EQ(beams[0]->flashesRunning(), 0);
  EXPECT_TRUE(item->BlockLogic->isAttected);
}

}  // namespace
}  // namespace board_test
