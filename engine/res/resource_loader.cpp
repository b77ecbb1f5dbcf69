/*
 * Finds text and prefab files under the root folder, caches parsed prefabs and builds them into
 * scene objects. A name loses its scheme, is checked by IsConfined and is then tried against a
 * list of candidate paths. LoadPrefab parses on the first request and keeps the result, good or
 * bad; Instantiate walks that result through BuildNode, which asks the ComponentRegistry for each
 * component. Errors gain their prefixes on the way up: BuildNode adds the component's path and
 * Instantiate the file.
 */
#include "engine/res/resource_loader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/res/component_registry.h"

namespace engine {

namespace {

constexpr std::string_view kScheme = "resources://";

std::string_view StripScheme(std::string_view name) {
  if (name.substr(0, kScheme.size()) == kScheme) name.remove_prefix(kScheme.size());
  return name;
}

// Names are relative, slash-separated and stay under the root.
bool IsConfined(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos)
    return false;
  if (name.find(':') != std::string_view::npos) return false;
  // Compares whole segments: "a/../b" is refused while "a..b" passes.
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// "resources://ball/eff.json" → "ball/eff": the one spelling used for lookup and caching.
std::string PrefabKey(std::string_view name) {
  std::string n(StripScheme(name));
  if (EndsWith(n, ".json")) n.resize(n.size() - 5);
  return n;
}

// No level, table, layout or effect comes near this; a bigger file is not ours.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::error_code ec;
  // The size is asked for before opening, so a file over the limit is turned down without being
  // read.
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxFileBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file comes back as an empty text, not as a failure.
  text << in.rdbuf();
  return text.str();
}

void ApplyRect(const PrefabRect& r, RectTransform& t) {
  t.SetAnchors(r.anchorMin, r.anchorMax);
  t.SetPivot(r.pivot);
  t.SetAnchoredPosition(r.pos);
  t.SetSizeDelta(r.size);
  t.SetLocalRotation(r.rotation);
  t.SetLocalScale(r.scale);
}

// Builds `node`'s components and children on `object`; the first error, unprefixed.
std::string BuildNode(const PrefabNode& node, GameObject& object,
                      const ComponentRegistry& registry) {
  // The rect goes on first, so each factory gets an object that already has its layout values.
  ApplyRect(node.rect, object.transform());
  for (const PrefabComponent& c : node.components) {
    // Relies on `fields` being set, as Parse does for each component it reads.
    std::string error = registry.Create(c.type, object, *c.fields);
    if (!error.empty()) return c.path + ": " + error;
  }
  for (const PrefabNode& childNode : node.children) {
    GameObject& child = object.scene().CreateObject(childNode.name, &object);
    // Switched off before its components are added, to match the state the file asks for.
    if (!childNode.active) child.SetActive(false);
    std::string error = BuildNode(childNode, child, registry);
    // Passed on as it is, because the component's path already starts from the root.
    if (!error.empty()) return error;
  }
  return {};
}

}  // namespace

ResourceLoader::ResourceLoader(Engine& engine)
    : engine_(engine), root_(engine.options().assetsDir) {}

ResourceLoader& ResourceLoader::Of() {
  return Engine::Current().Get<ResourceLoader>();
}

// Empties the cache, as its entries, failed ones included, belong to the old root. Prefab pointers
// from LoadPrefab point into that cache and must not be used after this.
void ResourceLoader::SetRoot(std::filesystem::path root) {
  root_ = std::move(root);
  prefabs_.clear();
}

std::optional<std::filesystem::path> ResourceLoader::FindFile(
    std::string_view name, const std::vector<std::string>& candidates) const {
  // Only `name` is checked, so callers have to build `candidates` from that same name.
  if (!IsConfined(name)) {
    Log::Warning("ResourceLoader: refused resource name '", name, "' (outside the assets folder)");
    return std::nullopt;
  }
  std::error_code ec;
  // The first candidate that is a regular file wins, so their order is the order of preference.
  // With `ec`, a path that cannot be examined counts as not found instead of throwing.
  for (const std::string& rel : candidates) {
    std::filesystem::path file = root_ / rel;
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

std::string ResourceLoader::Label(const std::filesystem::path& file) const {
  return file.string();
}

std::optional<std::filesystem::path> ResourceLoader::ResolveText(std::string_view name) const {
  std::string n(StripScheme(name));
  return FindFile(n, {n, n + ".txt", n + ".json"});
}

std::optional<std::string> ResourceLoader::LoadText(std::string_view name) const {
  std::string_view n = StripScheme(name);
  // Checked here as well as in FindFile, whose refusal looks the same as a missing file and would
  // let the name go on to the providers.
  if (!IsConfined(n)) {
    Log::Warning("ResourceLoader: refused resource name '", name, "' (outside the assets folder)");
    return std::nullopt;
  }
  if (auto file = ResolveText(n)) {
    if (auto text = ReadFile(*file)) return text;
    Log::Warning("ResourceLoader: cannot read ", Label(*file));
  }
  // Files come before providers, and a file that cannot be read still falls through to them. They
  // are asked in the order they were added, and the first text wins.
  for (const TextProvider& provider : providers_) {
    if (auto text = provider(n)) return text;
  }
  return std::nullopt;
}

void ResourceLoader::AddTextProvider(TextProvider provider) {
  if (provider) providers_.push_back(std::move(provider));
}

std::optional<std::filesystem::path> ResourceLoader::ResolvePrefab(std::string_view name) const {
  std::string n = PrefabKey(name);
  // A layout hides an effect of the same name; LoadEffect is the way to prefer the effect.
  return FindFile(n, {"layouts/" + n + ".json", "effects/" + n + ".json", n + ".json"});
}

const Prefab* ResourceLoader::LoadEffect(std::string_view name, std::string* error) {
  const std::string n = PrefabKey(name);
  const std::string scoped = "effects/" + n;
  // For "ball/eff" this loads "effects/ball/eff", which is also its cache key, so a layout called
  // "ball/eff" keeps a separate entry. Looking in the cache first saves a search on disk.
  if (prefabs_.count(scoped) || FindFile(n, {scoped + ".json"})) return LoadPrefab(scoped, error);
  return LoadPrefab(n, error);
}

GameObject* ResourceLoader::InstantiateEffect(std::string_view name, GameObject* parent,
                                              std::string* error) {
  const Prefab* prefab = LoadEffect(name, error);
  return prefab ? Instantiate(*prefab, parent, error) : nullptr;
}

std::vector<std::string> ResourceLoader::PrefabNamesIn(std::string_view folder) const {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  fs::path dir = root_ / fs::path(folder);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return names;
  for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    // Names are relative to `folder`, without the extension and with forward slashes on every
    // platform.
    fs::path rel = fs::relative(entry.path(), dir, ec);
    rel.replace_extension();
    names.push_back(rel.generic_string());
  }
  // Directory iteration has no fixed order, so sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

const Prefab* ResourceLoader::LoadPrefab(std::string_view name, std::string* error) {
  std::string key = PrefabKey(name);
  auto cached = prefabs_.find(key);
  // Failures are cached too: a bad name is read and logged once, then gives the same error until
  // SetRoot.
  if (cached == prefabs_.end()) {
    CachedPrefab entry;
    if (auto file = ResolvePrefab(key)) {
      if (auto text = ReadFile(*file)) {
        entry.prefab = Prefab::Parse(*text, key, Label(*file), entry.error);
      } else {
        entry.error = Label(*file) + ": cannot read the file";
      }
    } else {
      entry.error = "no layout or effect named '" + std::string(name) + "' under " + Label(root_);
    }
    // A file that is there but cannot be used is damaged content; a name with no file is the
    // caller's to judge (many names are optional).
    if (!entry.error.empty() && ResolvePrefab(key))
      Log::Fault(entry.error);
    else if (!entry.error.empty())
      Log::Error("ResourceLoader: ", entry.error);
    cached = prefabs_.emplace(std::move(key), std::move(entry)).first;
  }
  // On success this sets the caller's text to empty, clearing an older message.
  if (error) *error = cached->second.error;
  return cached->second.prefab ? &*cached->second.prefab : nullptr;
}

std::string ResourceLoader::CheckTypes(const Prefab& prefab) const {
  // Find may give null; without a registry the first component met is reported as unknown.
  const ComponentRegistry* registry = engine_.Find<ComponentRegistry>();
  std::vector<const PrefabNode*> stack{&prefab.root};
  while (!stack.empty()) {
    const PrefabNode* node = stack.back();
    stack.pop_back();
    for (const PrefabComponent& c : node->components) {
      if (!registry || !registry->Has(c.type)) {
        return prefab.file + ": " + c.path + ": unknown component type '" + c.type + "'";
      }
    }
    // Pushed in reverse so that the first child is popped first. This visits components in the
    // same order as BuildNode, without creating objects.
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
      stack.push_back(&*it);
  }
  return {};
}

GameObject* ResourceLoader::Instantiate(const Prefab& prefab, GameObject* parent,
                                        std::string* error) {
  GameObject& root = engine_.scene().CreateObject(prefab.root.name, parent);
  // Inactive while building, so no Awake runs before the whole tree is there.
  root.SetActive(false);
  std::string problem = BuildNode(prefab.root, root, engine_.Get<ComponentRegistry>());
  if (!problem.empty()) {
    problem = prefab.file + ": " + problem;
    Log::Fault(problem);
    // The partly built root is destroyed, and the caller gets null with the reason.
    engine_.scene().Destroy(root);
    if (error) *error = problem;
    return nullptr;
  }
  if (error) error->clear();
  // The root's own flag is applied last; one marked inactive in its file is returned inactive.
  root.SetActive(prefab.root.active);
  return &root;
}

GameObject* ResourceLoader::Instantiate(std::string_view name, GameObject* parent,
                                        std::string* error) {
  // A failed load leaves its reason in `error`; after a good one, the build sets or clears it.
  const Prefab* prefab = LoadPrefab(name, error);
  return prefab ? Instantiate(*prefab, parent, error) : nullptr;
}

}  // namespace engine
