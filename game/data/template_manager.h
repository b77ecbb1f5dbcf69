#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine_system.h"
#include "game/data/table_problem.h"
#include "game/data/template_records.h"
#include "game/data/template_table.h"

namespace engine {
class Engine;
}

namespace game {

// Owns every configuration table for the whole run.
//
// One instance per engine (TemplateManager::Instance()), created empty on first use.
// LoadAllDatas() reads the tables once at start-up; afterwards the tables never change and
// callers only look rows up by key and walk them in file order.
class TemplateManager : public engine::EngineSystem {
 public:
  // Where table texts come from: the resource name ("Template/BallTemplate") → its text.
  using TextSource = std::function<std::optional<std::string>(std::string_view name)>;

  // The table names in the order LoadAllDatas reads them.
  static constexpr const char* kLoadOrder[] = {
      "BannerTemplate",   "InterstitialTemplate", "RewardTemplate", "AttributionTemplate",
      "EfxTemplate",      "BallTemplate",         "ItemTemplate",   "WheelTemplate",
      "LanguageTemplate", "ChestTemplate",        "SlotTemplate",   "BrickTemplate",
      "GradeTemplate"};

  explicit TemplateManager(engine::Engine& engine);

  // The manager of the current engine.
  static TemplateManager& Instance();

  // Reads every table through the engine's ResourceLoader. Returns the first fault (a missing
  // file, a row with too few columns, a value that does not parse, a repeated id) naming the
  // file, row and column; start-up stops on it. Tables read before the fault stay filled.
  std::optional<TableProblem> LoadAllDatas();
  // The same with texts from `source` (tests, benchmarks, the asset checker).
  std::optional<TableProblem> LoadAllDatas(const TextSource& source);
  bool isLoaded() const { return loaded_; }

  const TemplateTable<BallTemplate>& GetBallTemplate() const { return _lstBallTemplate; }
  const TemplateTable<EfxTemplate>& GetEfxTemplate() const { return _lstEfxTemplate; }
  const TemplateTable<ItemTemplate>& GetItemTemplate() const { return _lstItemTemplate; }
  const TemplateTable<ChestTemplate>& GetChestTemplate() const { return _lstChestTemplate; }
  const TemplateTable<WheelTemplate>& GetWheelTemplate() const { return _lstWheelTemplate; }
  const TemplateTable<SlotTemplate>& GetSlotTemplate() const { return _lstSlotTemplate; }
  const TemplateTable<BrickTemplate>& GetBrickTemplate() const { return _lstBrickTemplate; }
  const TemplateTable<GradeTemplate>& GetGradeTemplate() const { return _lstGradeTemplate; }
  const TemplateTable<LanguageTemplate>& GetLanguageTemplate() const {
    return _lstLanguageTemplate;
  }
  const TemplateTable<BannerTemplate>& GetBannerTemplate() const { return _lstBannerTemplate; }
  const TemplateTable<InterstitialTemplate>& GetInterstitialTemplate() const {
    return _lstInterstitialTemplate;
  }
  const TemplateTable<RewardTemplate>& GetRewardTemplate() const { return _lstRewardTemplate; }
  const TemplateTable<AttributionTemplate>& GetAttributionTemplate() const {
    return _lstAttributionTemplate;
  }

 private:
  template <class T>
  std::optional<TableProblem> LoadTable(const TextSource& source, TemplateTable<T>& table);
  void ClearAll();

  engine::Engine& engine_;
  bool loaded_ = false;
  TemplateTable<BallTemplate> _lstBallTemplate;
  TemplateTable<EfxTemplate> _lstEfxTemplate;
  TemplateTable<ItemTemplate> _lstItemTemplate;
  TemplateTable<ChestTemplate> _lstChestTemplate;
  TemplateTable<WheelTemplate> _lstWheelTemplate;
  TemplateTable<SlotTemplate> _lstSlotTemplate;
  TemplateTable<BrickTemplate> _lstBrickTemplate;
  TemplateTable<GradeTemplate> _lstGradeTemplate;
  TemplateTable<LanguageTemplate> _lstLanguageTemplate;
  TemplateTable<BannerTemplate> _lstBannerTemplate;
  TemplateTable<InterstitialTemplate> _lstInterstitialTemplate;
  TemplateTable<RewardTemplate> _lstRewardTemplate;
  TemplateTable<AttributionTemplate> _lstAttributionTemplate;
};

}  // namespace game
