#pragma once

#include <filesystem>
#include <string>

#include "engine/core/engine_system.h"

namespace engine {
class Engine;
}

namespace game {

// The device's identifiers as analytics report them. On the desktop `_UUID` is an install
// id: 32 random hex digits made on the first start and kept in the data dir (never a
// hardware id); without a data dir it lasts for the run. `GoogleAdId` is filled by the
// attribution service. One per engine; main thread only.
class MobleInfoTool : public engine::EngineSystem {
 public:
  static constexpr const char* kInstallIdFile = "install_id";

  explicit MobleInfoTool(engine::Engine& engine);
  static MobleInfoTool& Instance();

  std::string _UUID;
  std::string _DeviceToken;
  std::string _IDFV;
  std::string GoogleAdId;

  // The native side's setters.
  void SetUUID(std::string id) { _UUID = std::move(id); }
  void SetIDFV(std::string id) { _IDFV = std::move(id); }
  void SetDeviceToken(std::string token) { _DeviceToken = std::move(token); }

 private:
  // The kept install id, or a new one written with an atomic rename. A kept file that does
  // not hold an id is replaced.
  static std::string LoadOrCreateInstallId(const std::filesystem::path& dataDir);
};

}  // namespace game
