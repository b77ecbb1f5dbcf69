#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/store/key_value_store.h"
#include "game/data/game_config.h"
#include "game/data/status_manager.h"
#include "support/engine_test.h"

namespace game_test {

// An engine with the save state: Load() runs the record's start-up step, Stored() reads what
// the store holds under "GAME_DATAS" right now.
class SaveTest : public testing_support::EngineTest {
 protected:
  engine::KeyValueStore& Store() { return engine->Get<engine::KeyValueStore>(); }
  game::StatusManager& Status() { return engine->Get<game::StatusManager>(); }
  void Load() { Status().InitData(); }
  void RestartAndLoad() {
    RestartEngine();
    Load();
  }
  bool HasStoredRecord() { return Store().KeyExists(game::GameConfig::GAME_DATA); }
  nlohmann::json Stored() {
    auto raw = Store().LoadRaw(game::GameConfig::GAME_DATA);
    return raw ? nlohmann::json::parse(*raw) : nlohmann::json();
  }
  void StoreRecord(const nlohmann::json& record) {
    ASSERT_TRUE(Store().SaveRaw(game::GameConfig::GAME_DATA, record.dump()));
  }
};

}  // namespace game_test
