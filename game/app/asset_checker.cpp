#include "game/app/asset_checker.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/art/sprite_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/fx/particle_system.h"
#include "engine/res/component_registry.h"
#include "engine/res/resource_loader.h"
#include "engine/ui/panel_manager.h"
#include "game/app/game_setup.h"
#include "game/data/economy_report.h"
#include "game/data/remote_config_defaults.h"
#include "game/data/remote_config_key.h"
#include "game/data/table_check.h"
#include "game/data/template_manager.h"
#include "game/generator/level_checker.h"
#include "game/level/panel_game.h"
#include "game/screens/panel_booster.h"
#include "game/screens/panel_booster_detail.h"
#include "game/screens/panel_booster_faq.h"
#include "game/screens/panel_game_over.h"
#include "game/screens/panel_gdpr.h"
#include "game/screens/panel_home.h"
#include "game/screens/panel_lucky_draw.h"
#include "game/screens/panel_pause.h"
#include "game/screens/panel_pop_affirm.h"
#include "game/screens/panel_pop_award.h"
#include "game/screens/panel_pop_guide.h"
#include "game/screens/panel_pop_quit.h"
#include "game/screens/panel_pop_rate.h"
#include "game/screens/panel_pop_setting.h"
#include "game/screens/panel_pop_slot.h"
#include "game/screens/panel_pop_upgrade.h"
#include "game/screens/panel_preload.h"
#include "game/screens/panel_preview.h"
#include "game/screens/panel_rebirth.h"
#include "game/screens/panel_skin.h"
#include "game/screens/panel_skin_preview.h"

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

// Text keys a layout names: the id of every CSText component.
void CollectTextKeys(const nlohmann::json& node, std::vector<std::string>& out) {
  if (node.is_object()) {
    const auto type = node.find("type");
    const auto id = node.find("id");
    if (type != node.end() && *type == "CSText" && id != node.end() && id->is_string())
      out.push_back(id->get<std::string>());
    for (const auto& [key, value] : node.items()) CollectTextKeys(value, out);
  } else if (node.is_array()) {
    for (const auto& value : node) CollectTextKeys(value, out);
  }
}

// Every screen the game opens; each one's layout is the prefab named after it in lower case.
constexpr std::string_view kScreens[] = {
    PanelBooster::kPanelName,     PanelBoosterDetail::kPanelName, PanelBoosterFAQ::kPanelName,
    PanelGame::kPanelName,        PanelGameOver::kPanelName,      PanelGDPR::kPanelName,
    PanelHome::kPanelName,        PanelLuckyDraw::kPanelName,     PanelPause::kPanelName,
    PanelPopAffirm::kPanelName,   PanelPopAward::kPanelName,      PanelPopGuide::kPanelName,
    PanelPopQuit::kPanelName,     PanelPopRate::kPanelName,       PanelPopSetting::kPanelName,
    PanelPopSlot::kPanelName,     PanelPopUpgrade::kPanelName,    PanelPreload::kPanelName,
    PanelPreview::kPanelName,     PanelReBirth::kPanelName,       PanelSkin::kPanelName,
    PanelSkinPreview::kPanelName,
};

// The screen is 10 world units tall: a particle that can grow past this is a fault of the
// data (a size written in canvas units, a curve key a hundred times too big), and costs the
// renderer a picture of millions of pixels each frame.
constexpr float kMaxParticleWorldUnits = 12;

std::string PathIn(const engine::GameObject& root, const engine::GameObject& g) {
  if (&g == &root || !g.parent()) return g.name();
  return PathIn(root, *g.parent()) + "/" + g.name();
}

// A line for every particle system of `built` whose particles can grow past a screen.
void CheckParticleSizes(const engine::GameObject& built, const std::string& label,
                        std::vector<std::string>& faults) {
  std::vector<engine::ParticleSystem*> systems;
  built.GetComponentsInChildren(systems, true);
  for (const engine::ParticleSystem* system : systems) {
    const engine::Vec2 size = system->LargestParticle();
    if (std::max(size.x, size.y) <= kMaxParticleWorldUnits) continue;
    std::ostringstream line;
    line << std::setprecision(3) << label << ": " << PathIn(built, system->gameObject())
         << ": its particles grow to " << size.x << " x " << size.y << " world units, over the "
         << kMaxParticleWorldUnits << " allowed (the screen is 10 tall): see its size, "
         << "sizeOverLifetime and aspect";
    faults.push_back(line.str());
  }
}

// Builds `prefab` as the game would, with every component, under a sleeping holder so that
// nothing wakes, and checks the sizes of its particles; the first fault that stops the build,
// or empty.
std::string Build(engine::Engine& e, const engine::Prefab& prefab, const std::string& label,
                  std::vector<std::string>& faults) {
  engine::GameObject& holder = e.scene().CreateObject("AssetCheck");
  holder.SetActive(false);
  std::string error;
  if (engine::GameObject* built =
          e.Get<engine::ResourceLoader>().Instantiate(prefab, &holder, &error))
    CheckParticleSizes(*built, label, faults);
  e.scene().Destroy(holder);
  return error;
}

}  // namespace

std::vector<std::string> AssetChecker::Run() {
  // Every fault the readers would tell on the log is in the list this returns; the log keeps
  // quiet meanwhile so each is printed once.
  engine::Log::SetSink([](engine::Log::Level, std::string_view) {});
  struct RestoreLog {
    ~RestoreLog() { engine::Log::SetSink({}); }
  } restore;
  std::vector<std::string> faults;
  CheckTables(faults);
  CheckLevels(faults);
  // One quiet engine serves every check that needs the loader, the sprites or the tables.
  auto e = MakeContentEngine(assets_);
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
  for (std::string_view screen : kScreens) {
    const std::string layout = engine::PanelManager::LayoutOf(screen);
    if (!loader.ResolvePrefab(layout))
      faults.push_back((assets_ / "layouts" / (layout + ".json")).string() +
                       ": missing: the layout of " + std::string(screen));
  }
  auto& sprites = e.Get<engine::SpriteLibrary>();
  for (const char* folder : {"layouts", "effects"}) {
    for (const std::string& name : loader.PrefabNamesIn(folder)) {
      std::string label = std::string(folder) + "/" + name + ".json";
      std::string error;
      const bool effect = std::string_view(folder) == "effects";
      // A lookup by name finds the layout first: an effect of the same name would never show
      // where a plain name is asked for.
      if (effect && fs::exists(assets_ / "layouts" / (name + ".json")))
        faults.push_back(label + ": has the name of the layout layouts/" + name +
                         ".json; give the effect a name of its own");
      const engine::Prefab* prefab =
          effect ? loader.LoadEffect(name, &error) : loader.LoadPrefab(name, &error);
      if (!prefab) {
        faults.push_back(error.empty() ? label + ": cannot be read" : error);
        continue;
      }
      if (std::string types = loader.CheckTypes(*prefab); !types.empty())
        faults.push_back(label + ": " + types);
      else if (std::string built = Build(e, *prefab, label, faults); !built.empty())
        faults.push_back(built);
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
// files, and the text keys the layouts name, against the texts: a misspelt name would only show
// as a missing picture, a silent break in play or a key on the screen.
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
  // A key without a row would show itself on the screen.
  for (const std::string& name : loader.PrefabNamesIn("layouts")) {
    if (!loader.LoadPrefab(name)) continue;  // told already, and maybe too deep to walk
    std::ifstream in(assets_ / "layouts" / (name + ".json"));
    std::vector<std::string> keys;
    CollectTextKeys(nlohmann::json::parse(in, nullptr, false), keys);
    for (const std::string& key : keys) {
      if (!templates.GetLanguageTemplate().Find(key))
        faults.push_back("layouts/" + name + ".json: no text for key '" + key + "'");
    }
  }
  // So would a picture's words.
  for (const engine::SpriteLibrary::NamedKey& k : sprites.TextKeys()) {
    if (!templates.GetLanguageTemplate().Find(k.key))
      faults.push_back("art/" + std::filesystem::path(k.file).filename().string() + ": sprite '" +
                       k.sprite + "': no text for key '" + k.key + "'");
  }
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
