#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/res/prefab.h"

namespace engine {

class Engine;
class GameObject;

// Loads the game's resources by name from the assets root (EngineOptions::assetsDir).
//
// Text names: "Template/BallTemplate" → ROOT/Template/BallTemplate.txt, and
// "resources://Maps/mapdata7" → ROOT/Maps/mapdata7.txt. The "resources://" prefix is dropped;
// the name is tried as given, then with ".txt", then with ".json". Names must stay inside the
// root: ".." parts, absolute paths and backslashes are refused (logged, nothing returned).
//
// Prefab names: "panelhome" → ROOT/layouts/panelhome.json; "ball/eff_hx_ice_02" or any
// effect name → ROOT/effects/<name>.json (layouts/ is tried first, then effects/, then the
// name itself as a path under the root).
class ResourceLoader : public EngineSystem {
 public:
  using TextProvider = std::function<std::optional<std::string>(std::string_view name)>;

  explicit ResourceLoader(Engine& engine);

  // The loader of the current engine (created on first use).
  static ResourceLoader& Of();

  const std::filesystem::path& root() const { return root_; }
  // Points the loader at another assets folder (tests, --assets); clears the prefab cache.
  void SetRoot(std::filesystem::path root);

  // The text of resource `name`, or nothing when no file or provider has it.
  std::optional<std::string> LoadText(std::string_view name) const;
  // Providers are asked, in the order added, for names that have no file (the name passed is
  // without "resources://"); the first answer wins. Generated levels come in this way.
  void AddTextProvider(TextProvider provider);
  // The file LoadText would read for `name`, or nothing (no such file, or a refused name).
  std::optional<std::filesystem::path> ResolveText(std::string_view name) const;

  // The parsed prefab `name`, cached after the first load (failures too, logged once).
  // Null when it is missing or malformed; `error`, if given, gets why, naming the file and
  // the place in it.
  const Prefab* LoadPrefab(std::string_view name, std::string* error = nullptr);
  // The file LoadPrefab would read for `name`, or nothing.
  std::optional<std::filesystem::path> ResolvePrefab(std::string_view name) const;
  // Every prefab under ROOT/`folder` ("layouts", "effects"), sub-folders included, as names
  // relative to that folder without ".json" ("ball/eff_hx_ice_02"), sorted.
  std::vector<std::string> PrefabNamesIn(std::string_view folder) const;

  // Builds `prefab` under `parent` (null: a scene root) and returns its root object.
  // The root stays inactive while the tree is built, then takes the prefab's active flag,
  // so Awake / OnEnable run once the whole tree is in place. On a component error (unknown
  // type, bad fields) the partial tree is destroyed, the error logged as
  // "FILE: PATH: what", and null returned.
  GameObject* Instantiate(const Prefab& prefab, GameObject* parent, std::string* error = nullptr);
  // LoadPrefab then Instantiate.
  GameObject* Instantiate(std::string_view name, GameObject* parent, std::string* error = nullptr);

  // Effects by name: effects/NAME.json when there is one, else as LoadPrefab finds it. A layout
  // may share an effect's name (a screen's cell and the glow it shows), so code that plays an
  // effect asks for it this way.
  const Prefab* LoadEffect(std::string_view name, std::string* error = nullptr);
  GameObject* InstantiateEffect(std::string_view name, GameObject* parent,
                                std::string* error = nullptr);

  // Every component type of `prefab` is registered; else the first unknown one, as an error.
  std::string CheckTypes(const Prefab& prefab) const;

 private:
  struct CachedPrefab {
    std::optional<Prefab> prefab;
    std::string error;
  };

  std::optional<std::filesystem::path> FindFile(std::string_view name,
                                                const std::vector<std::string>& candidates) const;
  std::string Label(const std::filesystem::path& file) const;

  Engine& engine_;
  std::filesystem::path root_;
  std::vector<TextProvider> providers_;
  std::map<std::string, CachedPrefab, std::less<>> prefabs_;
};

}  // namespace engine
