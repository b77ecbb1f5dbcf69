/*
 * Lays a fixed table of pieces out on a board of 11 by 12 cells in the engine's scene, for a
 * picture of the board at rest or with blasts under way. Component types and brick tables are made
 * ready first, then the canvas, the board area and the board, and each entry of the table becomes
 * a BlockData that goes both to the BoardGroup and to BoardManager. Thirty frames pass before the
 * still picture is done. For the blast picture, blocks remembered during the build are then set
 * off together and five more frames run.
 */
#include "game/review/board_showcase.h"

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/events/event_bus.h"
#include "engine/fx/fx_components.h"
#include "engine/physics/composite_collider2d.h"
#include "engine/physics/physics_components.h"
#include "engine/res/component_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_components.h"
#include "game/board/block.h"
#include "game/board/board_components.h"
#include "game/board/board_events.h"
#include "game/board/board_group.h"
#include "game/board/board_manager.h"
#include "game/board/logica.h"
#include "game/board/particle_manager.h"
#include "game/board/ray_line.h"
#include "game/data/template_manager.h"

namespace game {

namespace {

// One cell is 98 units, so the board comes to 1078 by 1176.
constexpr float kCell = 1078.0f / 11;

// x is the column, 0 to 10, and y the row, counted upwards so that 11 is the top row.
struct Piece {
  int id, x, y, life;
};

// Bricks by row, from the top of the board.
const std::vector<Piece> kPieces = {
    // Numbers through the six colour bands (band width 10).
    {1, 0, 11, 5},
    {1, 1, 11, 15},
    {1, 2, 11, 25},
    {1, 3, 11, 35},
    {1, 4, 11, 45},
    {1, 5, 11, 55},
    {1, 6, 11, 62},
    {31, 7, 11, 8},
    {1, 8, 11, 3},
    {1, 9, 11, 12},
    {1, 10, 11, 48},
    // Triangles, the four blast bricks and a fixed brick.
    {2, 0, 10, 9},
    {3, 1, 10, 19},
    {4, 2, 10, 29},
    {5, 3, 10, 39},
    {6, 4, 10, 6},
    {7, 5, 10, 7},
    {8, 6, 10, 8},
    {9, 7, 10, 9},
    {10, 8, 10, 10},
    {2, 9, 10, 52},
    {4, 10, 10, 58},
    // Gates and items.
    {11, 0, 9, 11},
    {12, 1, 9, 12},
    {33, 2, 9, 22},
    {32, 3, 9, 24},
    {13, 4, 9, 1},
    {14, 5, 9, 1},
    {15, 6, 9, 1},
    {16, 7, 9, 1},
    {17, 8, 9, 1},
    {28, 9, 9, 1},
    {1, 10, 9, 30},
    // The giant, the blocker, the lasting bricks and the ice brick.
    {18, 1, 6, 40},
    {19, 4, 7, 1},
    {24, 5, 7, 14},
    {25, 6, 7, 25},
    {26, 7, 7, 3},
    {29, 8, 7, 17},
    {27, 9, 7, 21},
    {1, 10, 7, 33},
    // Wide and tall bricks.
    {20, 5, 5, 18},
    {22, 9, 4, 27},
    {21, 3, 3, 44},
    {23, 0, 2, 36},
    {1, 6, 1, 2},
    {1, 7, 1, 1},
};

// One component name stands for each group of registrations: when it is known, the whole group is
// taken as done. This lets the showcase run in an engine that is already set up, and again after
// an earlier call.
void EnsureSetUp(engine::Engine& engine) {
  auto& registry = engine.Get<engine::ComponentRegistry>();
  if (!registry.Has("Image")) engine::RegisterUiComponents(registry);
  if (!registry.Has("ParticleSystem")) engine::RegisterFxComponents(registry);
  if (!registry.Has("PolygonCollider2D")) engine::RegisterPhysicsComponents(registry);
  if (!registry.Has("Block")) RegisterBoardComponents(registry);
  TemplateManager& tables = TemplateManager::Instance();
  if (!tables.isLoaded()) tables.LoadAllDatas();
}

}  // namespace

void BuildBoardShowcase(engine::Engine& engine, bool midBlast) {
  EnsureSetUp(engine);
  engine::Scene& scene = engine.scene();

  engine::GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::GameObject& field = scene.CreateObject("Field", &canvas);
  field.transform().SetAnchors({0, 0}, {1, 1});
  field.transform().SetSizeDelta({0, 0});
  field.AddComponent<engine::Image>().SetColor(*engine::Color::FromHex("#15214A"));
  field.GetComponent<engine::Image>()->SetRaycastTarget(false);

  engine::GameObject& area = scene.CreateObject("BoardArea", &canvas);
  // The area is 1080 by 1180, a margin of 1 unit at each side of the board and 2 above and below.
  area.transform().SetSize({1080, 12 * kCell + 4});
  area.transform().SetAnchoredPosition({0, 40});
  area.AddComponent<engine::Image>().SetColor(*engine::Color::FromHex("#111C3D"));
  area.GetComponent<engine::Image>()->SetRaycastTarget(false);

  // Walls, top and floor of the level screen, which the beams run between.
  auto mark = [&](const char* name, engine::Vec2 pos) {
    engine::GameObject& o = scene.CreateObject(name, &area);
    o.transform().SetAnchoredPosition(pos);
  };
  mark("LeftLand", {-540, 0});
  mark("RightLand", {540, 0});
  // Half of twelve cells is 588 units, so these two marks lie on the board's own edges and not on
  // those of the slightly taller area.
  mark("TopLand", {0, 6 * kCell});
  mark("BottomLand", {0, -6 * kCell});

  engine::GameObject& board = scene.CreateObject("Board", &area);
  board.transform().SetSize({11 * kCell, 12 * kCell});
  board.AddComponent<engine::CompositeCollider2D>();
  BoardGroup& group = board.AddComponent<BoardGroup>();

  BoardManager& manager = BoardManager::Instance();
  // Each of these stays null when its piece is not shown, so the blasts below test them first.
  Block* bomb = nullptr;
  Block* across = nullptr;
  Block* beam = nullptr;
  for (const Piece& p : kPieces) {
    auto data = std::make_shared<BlockData>();
    data->SetId(p.id);
    // A piece without a row in the brick table keeps the default types and name of BlockData and
    // is still placed.
    if (const BrickTemplate* row = TemplateManager::Instance().GetBrickTemplate().Find(p.id)) {
      data->SetBlockType(row->brickType);
      data->SetNormalType(row->normalType);
      data->brickName = row->brickName;
    }
    data->SetLife(p.life);
    data->SetPos(p.x, p.y);
    // The lives in the top row are chosen for this width: 5, 15, 25, 35, 45 and 55 fall one into
    // each band of ten.
    data->intervalLife = 10;
    // The group gets the data before the block is made, so it lists a piece even when ShowBlock
    // returns null.
    group.blocks->push_back(data);
    Block* b = manager.ShowBlock(data, &board, kCell);
    if (!b) continue;
    // These ids occur once each in kPieces; with a second piece of the same id, the later one
    // would be kept.
    if (p.id == 9) bomb = b;
    if (p.id == 6) across = b;
    if (p.id == 13) beam = b;
  }
  // Past the flashes that bricks give when they come into view.
  engine.TickFrames(30);
  if (!midBlast) return;

  // A few hits so that numbers pop and flash, then the blasts.
  ParticleManager& particles = ParticleManager::Instance();
  // Both bricks stand in row 10 and the row blast goes first. The test runs anew for each brick,
  // so a bomb that has lost its BlockLogic by then is passed over.
  for (Block* b : {across, bomb}) {
    if (b && b->BlockLogic) b->BlockBreak(1000, true);
  }
  if (beam) {
    std::vector<RayLine*> lines;
    beam->EfxGroup->gameObject().GetComponentsInChildren<RayLine>(lines, true);
    for (RayLine* line : lines) {
      // Each line is set from the beam brick's position before its animation is started.
      line->CreatRayLineWidth(beam->transform().position(), false);
      line->DoAnim();
    }
  }
  // This effect belongs to no block: the point, 637 by 147 units in the board's own space, is
  // turned into a scene position by TransformPoint.
  particles.PlayBlockBreakEfx(board.transform().TransformPoint({kCell * 6.5f, kCell * 1.5f}));
  // All the effects have been started by now, so they share these five frames and are caught at
  // the same age; a larger count shows them further on.
  engine.TickFrames(5);
}

}  // namespace game
