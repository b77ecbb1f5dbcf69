#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

// The local default of every remote setting.
struct RemoteConfigDefaults {
  // Setting name → default value (int, bool or text). The "update_popup" default names the
  // running application's version, so the map is built for the current engine.
  static std::map<std::string, nlohmann::json> RemoteConfigDefaultDic();
};

}  // namespace game
