/*
 * Keeps scene builders in a map sorted by name, which gives Names and Describe their order.
 */
#include "engine/app/scene_catalog.h"

namespace engine {

// Adding a name again replaces its builder and summary.
void SceneCatalog::Add(std::string name, Builder builder, std::string summary) {
  scenes_[std::move(name)] = Entry{std::move(builder), std::move(summary)};
}

bool SceneCatalog::Build(const std::string& name, Engine& engine) const {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) return false;
  it->second.builder(engine);
  return true;
}

std::vector<std::string> SceneCatalog::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : scenes_) names.push_back(name);
  return names;
}

// Summaries line up: a 4-letter name gets 14 spaces, one of 18 or more gets one.
std::string SceneCatalog::Describe() const {
  std::string out;
  for (const auto& [name, entry] : scenes_) {
    out += "  " + name;
    if (!entry.summary.empty())
      out += std::string(name.size() < 18 ? 18 - name.size() : 1, ' ') + entry.summary;
    out += "\n";
  }
  return out;
}

}  // namespace engine
