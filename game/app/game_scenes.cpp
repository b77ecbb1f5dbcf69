#include "game/app/game_scenes.h"

#include "game/board/board_showcase.h"
#include "game/screens/gallery_scene.h"

namespace game {

engine::SceneCatalog MakeSceneCatalog() {
  engine::SceneCatalog catalog;
  AddGalleryScenes(catalog);
  catalog.Add("board", [](engine::Engine& e) { BuildBoardShowcase(e, false); }, "a board holding every brick kind and item");
  catalog.Add("board-blast", [](engine::Engine& e) { BuildBoardShowcase(e, true); }, "the same board mid-blast");
  return catalog;
}

}  // namespace game
