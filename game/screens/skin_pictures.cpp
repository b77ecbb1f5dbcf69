/*
 * Gathers the sprite names the skin screen needs, from its layouts and from the ball and effect
 * tables, then requests them from the sprite library in small batches. Start launches the Paint
 * routine, which takes the list from Names once and yields between batches.
 */
#include "game/screens/skin_pictures.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/art/sprite_library.h"
#include "engine/core/engine.h"
#include "engine/res/prefab.h"
#include "engine/res/resource_loader.h"
#include "game/data/template_manager.h"

namespace game {

namespace {

// Walks the node and its children depth first; components without fields, or whose "sprite" is not
// a string, are passed over.
void CollectSprites(const engine::PrefabNode& node, std::vector<std::string>& out) {
  for (const engine::PrefabComponent& c : node.components) {
    if (!c.fields) continue;
    auto it = c.fields->find("sprite");
    if (it != c.fields->end() && it->is_string()) out.push_back(it->get<std::string>());
  }
  for (const engine::PrefabNode& child : node.children) CollectSprites(child, out);
}

}  // namespace

std::vector<std::string> SkinPictures::Names() {
  std::vector<std::string> names;
  for (const char* layout : {"panelskin", "ballskinitem", "efxskinitem", "panelskinpreview"}) {
    if (const engine::Prefab* p = engine::ResourceLoader::Of().LoadPrefab(layout))
      CollectSprites(p->root, names);
  }
  TemplateManager& tables = TemplateManager::Instance();
  for (const BallTemplate& ball : tables.GetBallTemplate()) names.push_back(ball.img);
  for (const EfxTemplate& efx : tables.GetEfxTemplate()) {
    names.push_back(efx.brick);
    names.push_back(efx.shard);
  }
  std::sort(names.begin(), names.end());
  // std::unique drops only neighbouring repeats, so the sort has to come first.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void SkinPictures::Start() {
  StartRoutine(Paint());
}

engine::Routine SkinPictures::Paint() {
  const std::vector<std::string> names = Names();
  engine::SpriteLibrary& sprites = engine().Get<engine::SpriteLibrary>();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Yields before indexes 0, 4, 8 and so on, so even the first batch waits for a frame after
    // Start.
    if (i % kPerFrame == 0) co_await engine::NextFrame();
    // The result is dropped: the call is made for its effect on the library. Names without a
    // sprite are skipped.
    if (sprites.Has(names[i])) sprites.Get(names[i]);
  }
}

}  // namespace game
