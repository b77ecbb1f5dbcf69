/*
 * Fills the configuration tables from text, taken from the engine's resource loader or from a
 * source the caller supplies. Both ways meet in the LoadAllDatas that takes a source: it empties
 * the tables, then has LoadTable fetch and parse them one by one until one fails. The loaded flag
 * is set only after a run without a fault.
 */
#include "game/data/template_manager.h"

#include "engine/core/engine.h"
#include "engine/res/resource_loader.h"
#include "game/data/table_reader.h"

namespace game {

TemplateManager::TemplateManager(engine::Engine& engine) : engine_(engine) {}

TemplateManager& TemplateManager::Instance() {
  return engine::Engine::Current().Get<TemplateManager>();
}

std::optional<TableProblem> TemplateManager::LoadAllDatas() {
  auto& loader = engine_.Get<engine::ResourceLoader>();
  return LoadAllDatas([&loader](std::string_view name) { return loader.LoadText(name); });
}

template <class T>
std::optional<TableProblem> TemplateManager::LoadTable(const TextSource& source,
                                                       TemplateTable<T>& table) {
  // This name has no extension; it is what the source receives and what a fault carries, and
  // TableProblem::ToString adds ".txt".
  const std::string file = std::string("Template/") + T::kName;
  std::optional<std::string> text = source(file);
  if (!text) return TableProblem{file, -1, 0, "the table file is missing"};
  TableProblem problem;
  // Without a problem list, Read stops at the first fault, and the records added before it stay in
  // the table.
  if (!TableReader::Read(file, *text, table, &problem)) return problem;
  return std::nullopt;
}

std::optional<TableProblem> TemplateManager::LoadAllDatas(const TextSource& source) {
  // TemplateTable::Add refuses a key it already holds, so loading again over filled tables would
  // report repeated ids. Clearing also ends the life of row pointers handed out earlier.
  ClearAll();
  loaded_ = false;
  // Each assignment below yields the optional, which tests true when it holds a fault, so || skips
  // the remaining tables.
  std::optional<TableProblem> fault;
  // In the documented order; the first fault stops the reading.
  (fault = LoadTable(source, _lstBannerTemplate)) ||
      (fault = LoadTable(source, _lstInterstitialTemplate)) ||
      (fault = LoadTable(source, _lstRewardTemplate)) ||
      (fault = LoadTable(source, _lstAttributionTemplate)) ||
      (fault = LoadTable(source, _lstEfxTemplate)) ||
      (fault = LoadTable(source, _lstBallTemplate)) ||
      (fault = LoadTable(source, _lstItemTemplate)) ||
      (fault = LoadTable(source, _lstWheelTemplate)) ||
      (fault = LoadTable(source, _lstLanguageTemplate)) ||
      (fault = LoadTable(source, _lstChestTemplate)) ||
      (fault = LoadTable(source, _lstSlotTemplate)) ||
      (fault = LoadTable(source, _lstBrickTemplate)) ||
      (fault = LoadTable(source, _lstGradeTemplate));
  loaded_ = !fault;
  return fault;
}

void TemplateManager::ClearAll() {
  _lstBallTemplate.Clear();
  _lstEfxTemplate.Clear();
  _lstItemTemplate.Clear();
  _lstChestTemplate.Clear();
  _lstWheelTemplate.Clear();
  _lstSlotTemplate.Clear();
  _lstBrickTemplate.Clear();
  _lstGradeTemplate.Clear();
  _lstLanguageTemplate.Clear();
  _lstBannerTemplate.Clear();
  _lstInterstitialTemplate.Clear();
  _lstRewardTemplate.Clear();
  _lstAttributionTemplate.Clear();
}

}  // namespace game
