#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Engine;

// The scenes the game can start in by name (`--scene NAME`): the game registers a builder per
// scene before the app starts, and the app builds the one asked for into a fresh engine.
class SceneCatalog {
 public:
  using Builder = std::function<void(Engine& engine)>;

  void Add(std::string name, Builder builder, std::string summary = {});
  bool Has(const std::string& name) const { return scenes_.count(name) != 0; }
  // Builds `name` into `engine`; false when no such scene is registered.
  bool Build(const std::string& name, Engine& engine) const;
  std::vector<std::string> Names() const;
  // "name  summary" lines for the usage text and error messages.
  std::string Describe() const;

 private:
  struct Entry {
    Builder builder;
    std::string summary;
  };
  std::map<std::string, Entry> scenes_;
};

}  // namespace engine
