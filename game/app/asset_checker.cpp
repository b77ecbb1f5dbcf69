#include "game/app/asset_checker.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/art/sprite_library.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/fx/fx_components.h"
#include "engine/physics/physics_components.h"
#include "engine/res/component_registry.h"
#include "engine/res/resource_loader.h"
#include "engine/ui/ui_components.h"
#include "game/app/game_setup.h"
#include "game/data/economy_report.h"
#include "game/data/remote_config_defaults.h"
#include "game/data/remote_config_key.h"
#include "game/data/table_check.h"
#include "game/data/template_manager.h"
#include "game/generator/level_checker.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// Sprite names a layout or effect file asks for: every string under a "sprite" key.
void CollectSprites(const nlohmann::json& node, std::vector<std::string>& out) {
  if (node.is_object()) {
    for (const auto& [key, value] : node.items()) {
      if (key == "sprite" && value.is_string() && !value.get<std::string>().empty())
        out.push_back(value.get<std::string>());
      else
        CollectSprites(value, out);
    }
  } else if (node.is_array()) {
    for (const auto& value : node) CollectSprites(value, out);
  }
}

// A quiet engine on the assets, with every component type the game's files may name.
std::unique_ptr<engine::Engine> CheckingEngine(const fs::path& assets) {
  engine::EngineOptions options;
  options.assetsDir = assets;
  options.headless = true;
  auto e = std::make_unique<engine::Engine>(options);
  auto& registry = e->Get<engine::ComponentRegistry>();
  engine::RegisterUiComponents(registry);
  engine::RegisterFxComponents(registry);
  engine::RegisterPhysicsComponents(registry);
  SetupGameEngine(*e);
  return e;
}

}  // namespace

std::vector<std::string> AssetChecker::Run() {
  std::vector<std::string> faults;
  CheckTables(faults);
  CheckLevels(faults);
  // One quiet engine serves every check that needs the loader, the sprites or the tables.
  auto e = CheckingEngine(assets_);
  CheckPrefabs(*e, faults);
  CheckTableNames(*e, faults);
  CheckSprites(*e, faults);
  CheckEconomy(faults);
  return faults;
}

int AssetChecker::Report(std::ostream& out) {
  std::vector<std::string> faults = Run();
  for (const std::string& line : economy_) out << line << "\n";
  for (const std::string& f : faults) out << f << "\n";
  if (faults.empty()) {
    out << "assets in " << assets_.string() << ": all well\n";
    return 0;
  }
  out << "assets in " << assets_.string() << ": " << faults.size()
      << (faults.size() == 1 ? " fault\n" : " faults\n");
  return 1;
}

void AssetChecker::CheckTables(std::vector<std::string>& faults) const {
  for (const TableProblem& p : game::CheckTables(assets_)) faults.push_back(p.ToString());
}

void AssetChecker::CheckLevels(std::vector<std::string>& faults) const {
  for (const levelgen::LevelProblem& p : levelgen::CheckLevels(assets_)) faults.push_back(p.Text());
}

void AssetChecker::CheckPrefabs(engine::Engine& e, std::vector<std::string>& faults) const {
  auto& loader = e.Get<engine::ResourceLoader>();
  auto& sprites = e.Get<engine::SpriteLibrary>();
  for (const char* folder : {"layouts", "effects"}) {
    for (const std::string& name : loader.PrefabNamesIn(folder)) {
      std::string label = std::string(folder) + "/" + name + ".json";
      std::string error;
      const engine::Prefab* prefab = loader.LoadPrefab(name, &error);
      if (!prefab) {
        faults.push_back(error.empty() ? label + ": cannot be read" : error);
        continue;
      }
      if (std::string types = loader.CheckTypes(*prefab); !types.empty())
        faults.push_back(label + ": " + types);
      std::ifstream in(assets_ / folder / (name + ".json"));
      std::vector<std::string> wanted;
      CollectSprites(nlohmann::json::parse(in, nullptr, false), wanted);
      for (const std::string& sprite : wanted) {
        if (!sprites.Has(sprite)) faults.push_back(label + ": no sprite named '" + sprite + "'");
      }
    }
  }
}

// The sprites and effects the tables name, each against the sprite library and the effect
// files: a misspelt name would only show as a missing picture or a silent break in play.
void AssetChecker::CheckTableNames(engine::Engine& e, std::vector<std::string>& faults) const {
  TemplateManager& templates = TemplateManager::Instance();
  if (templates.LoadAllDatas()) return;  // the table check has said what is wrong
  auto& sprites = e.Get<engine::SpriteLibrary>();
  auto& loader = e.Get<engine::ResourceLoader>();
  auto need = [&](const char* table, const std::string& id, const char* column,
                  const std::string& name, bool effect) {
    if (effect ? loader.ResolvePrefab(name).has_value() : sprites.Has(name)) return;
    faults.push_back(std::string("Template/") + table + ".txt: id " + id + ", column " + column +
                     ": no " + (effect ? "effect" : "sprite") + " named '" + name + "'");
  };
  for (const BallTemplate& b : templates.GetBallTemplate()) {
    const std::string id = std::to_string(b.id);
    need("BallTemplate", id, "name", "efx_trail_" + b.name, true);
    need("BallTemplate", id, "img", b.img, false);
    need("BallTemplate", id, "defaultEfx", b.defaultEfx, true);
  }
  for (const EfxTemplate& x : templates.GetEfxTemplate()) {
    const std::string id = std::to_string(x.id);
    need("EfxTemplate", id, "brick", x.brick, false);
    need("EfxTemplate", id, "shard", x.shard, false);
    need("EfxTemplate", id, "efx", x.efx, true);
  }
  for (const ItemTemplate& item : templates.GetItemTemplate())
    need("ItemTemplate", item.id, "itemIcon", item.itemIcon, false);
  for (const GradeTemplate& g : templates.GetGradeTemplate())
    need("GradeTemplate", std::to_string(g.id), "icon", g.icon, false);
  // A counting brick shows its stem with the band number 1 to 6; any other shows the stem.
  for (const BrickTemplate& b : templates.GetBrickTemplate()) {
    const std::string id = std::to_string(b.id);
    if (b.brickType != 0) {
      need("BrickTemplate", id, "brickName", b.brickName, false);
      continue;
    }
    for (int band = 1; band <= 6; ++band)
      need("BrickTemplate", id, "brickName", b.brickName + "_" + std::to_string(band), false);
  }
}

// The economy is printed whole, and the tables that break its rules are faults.
void AssetChecker::CheckEconomy(std::vector<std::string>& faults) {
  TemplateManager& templates = TemplateManager::Instance();
  if (!templates.isLoaded()) return;
  EconomyReport economy(templates);
  const int freeDraws =
      RemoteConfigDefaults::RemoteConfigDefaultDic()[RemoteConfigKey::luck_wheel_times].get<int>();
  economy_ = economy.Lines(freeDraws);
  for (std::string& f : economy.Faults()) faults.push_back(std::move(f));
}

void AssetChecker::CheckSprites(engine::Engine& e, std::vector<std::string>& faults) const {
  auto& sprites = e.Get<engine::SpriteLibrary>();
  std::vector<std::string> names = sprites.Names();
  if (names.empty()) faults.push_back((assets_ / "art").string() + ": no sprite descriptions");
  for (const std::string& name : names)
    sprites.Get(name);  // painting finds the faults parsing cannot
  for (const std::string& error : sprites.errors()) faults.push_back(error);
}

}  // namespace game
