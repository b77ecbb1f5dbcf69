/*
 * Gathers sprite names from layouts, effects and data tables into one list whose order is the
 * order of need. Each list is filled with repeats and cleaned once at the end, where the first
 * place of a name counts, so the order in which sources are added matters. All builds on Stage for
 * that reason.
 */
#include "game/screens/screen_pictures.h"

#include <string_view>
#include <unordered_set>

#include "engine/art/sprite_library.h"
#include "engine/res/prefab.h"
#include "engine/res/resource_loader.h"
#include "engine/ui/panel_manager.h"
#include "game/data/template_manager.h"
#include "game/level/panel_game.h"
#include "game/screens/panel_game_over.h"
#include "game/screens/panel_home.h"
#include "game/screens/panel_pause.h"
#include "game/screens/panel_preview.h"
#include "game/screens/panel_rebirth.h"

namespace game {

namespace {

// Keeps the first of each name.
void Unique(std::vector<std::string>& names) {
  // insert reports false for a name already seen, which marks it for removal: a, b, a, c becomes
  // a, b, c.
  std::unordered_set<std::string> seen;
  std::erase_if(names, [&seen](const std::string& n) { return !seen.insert(n).second; });
}

// Appends to the list, and adds nothing when the layout can't be loaded.
void LayoutSprites(std::string_view layout, std::vector<std::string>& out) {
  if (const engine::Prefab* p = engine::ResourceLoader::Of().LoadPrefab(layout))
    p->SpriteNames(out);
}

}  // namespace

std::vector<std::string> ScreenPictures::Stage() {
  std::vector<std::string> names;
  // The panels in the order a stage opens them, and the parts the level builds its board of.
  for (std::string_view panel :
       {PanelHome::kPanelName, PanelPreview::kPanelName, PanelGame::kPanelName,
        PanelPause::kPanelName, PanelReBirth::kPanelName, PanelGameOver::kPanelName})
    LayoutSprites(engine::PanelManager::LayoutOf(panel), names);
  for (std::string_view part : {"block", "ball", "textscore", "panelbase", "btncoin"})
    LayoutSprites(part, names);
  TemplateManager& tables = TemplateManager::Instance();
  // A brick's pictures share its stem: the stem, its bands and their flashes.
  const std::vector<std::string> all = engine::SpriteLibrary::Of().Names();
  for (const BrickTemplate& brick : tables.GetBrickTemplate()) {
    // Every name starts with an empty stem, so such a row would pull the whole sprite library into
    // the stage's list.
    if (brick.brickName.empty()) continue;
    for (const std::string& name : all) {
      // A plain prefix test: if one stem begins another, the longer one's pictures match both, and
      // Unique drops the repeats.
      if (name.starts_with(brick.brickName)) names.push_back(name);
    }
  }
  for (const GradeTemplate& grade : tables.GetGradeTemplate()) names.push_back(grade.icon);
  for (const ItemTemplate& item : tables.GetItemTemplate()) names.push_back(item.itemIcon);
  // Runs after all sources are in, since layouts and tables may name the same picture.
  Unique(names);
  return names;
}

std::vector<std::string> ScreenPictures::Skin() {
  std::vector<std::string> names;
  for (std::string_view layout : {"panelskin", "ballskinitem", "efxskinitem", "panelskinpreview"})
    LayoutSprites(layout, names);
  TemplateManager& tables = TemplateManager::Instance();
  for (const BallTemplate& ball : tables.GetBallTemplate()) names.push_back(ball.img);
  // An effect row gives the brick and shard pictures here; its effect prefab is covered by All.
  for (const EfxTemplate& efx : tables.GetEfxTemplate()) {
    names.push_back(efx.brick);
    names.push_back(efx.shard);
  }
  Unique(names);
  return names;
}

std::vector<std::string> ScreenPictures::All() {
  // Stage's names go in first so that Unique keeps them at the front, even though the loop over
  // all layouts meets many of them again.
  std::vector<std::string> names = Stage();
  engine::ResourceLoader& loader = engine::ResourceLoader::Of();
  for (const std::string& layout : loader.PrefabNamesIn("layouts")) LayoutSprites(layout, names);
  for (const std::string& effect : loader.PrefabNamesIn("effects")) {
    if (const engine::Prefab* p = loader.LoadEffect(effect)) p->SpriteNames(names);
  }
  Unique(names);
  return names;
}

}  // namespace game
