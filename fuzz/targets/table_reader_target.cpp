/*
 * Runs one text through the table reader as each record type in turn, so a single input reaches
 * the field handling of them all. The results are thrown away; only the act of reading matters.
 */
#include <string_view>
#include <vector>

#include "fuzz/targets/fuzz_targets.h"
#include "game/data/table_reader.h"
#include "game/data/template_records.h"

namespace bv_fuzz {

namespace {

// Reads the text twice, because the reader can report in two ways: first into a list of problems,
// each of which is also formatted, then into a single problem with no list. Each pass gets a fresh
// table, so rows from the first cannot meet those of the second.
template <class T>
void ReadAs(std::string_view text) {
  game::TemplateTable<T> table;
  std::vector<game::TableProblem> problems;
  game::TableReader::Read("fuzz", text, table, nullptr, &problems);
  for (const game::TableProblem& p : problems) (void)p.ToString();
  game::TemplateTable<T> strict;
  game::TableProblem problem;
  game::TableReader::Read("fuzz", text, strict, &problem);
}

}  // namespace

int TableReader(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadAs<game::BallTemplate>(text);
  ReadAs<game::EfxTemplate>(text);
  ReadAs<game::ItemTemplate>(text);
  ReadAs<game::ChestTemplate>(text);
  ReadAs<game::WheelTemplate>(text);
  ReadAs<game::SlotTemplate>(text);
  ReadAs<game::BrickTemplate>(text);
  ReadAs<game::GradeTemplate>(text);
  ReadAs<game::LanguageTemplate>(text);
  ReadAs<game::AttributionTemplate>(text);
  ReadAs<game::BannerTemplate>(text);
  ReadAs<game::InterstitialTemplate>(text);
  ReadAs<game::RewardTemplate>(text);
  return 0;
}

}  // namespace bv_fuzz
