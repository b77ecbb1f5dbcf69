#include "game/app/game_scenes.h"

#include "game/screens/gallery_scene.h"

namespace game {

engine::SceneCatalog MakeSceneCatalog() {
  engine::SceneCatalog catalog;
  AddGalleryScenes(catalog);
  return catalog;
}

}  // namespace game
