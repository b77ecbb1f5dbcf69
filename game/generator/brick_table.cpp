/*
 * Turns the brick table's text, or the built-in kinds when no text is used, into a map from id to
 * brickType, from which IsCounting answers whether a brick counts, with false for an id that has
 * no entry.
 */
#include "game/generator/brick_table.h"

#include <vector>

#include "game/generator/brick_kind.h"
#include "game/generator/level_text_reader.h"

namespace game::levelgen {

namespace {

std::vector<std::string_view> Split(std::string_view text, std::string_view sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + sep.size();
  }
}

// A text ending in a blank CR LF line leaves a lone "\r" as its last row once Parse has dropped
// the final character, so that row is skipped like an empty one.
bool IsSkipped(std::string_view row) {
  return row.empty() || row == "\r" || row.starts_with("|") || row.starts_with("//") ||
         row.starts_with("##");
}

}  // namespace

BrickTable BrickTable::Parse(std::string_view text, std::string* error) {
  BrickTable table;
  if (!text.empty()) text.remove_suffix(1);
  std::vector<std::string_view> rows = Split(text, "\r\n");
  for (std::size_t r = 3; r < rows.size(); ++r) {
    if (IsSkipped(rows[r])) continue;
    std::vector<std::string_view> cols = Split(rows[r], "|");
    std::optional<int> id = cols.size() >= 4 ? LevelTextReader::ParseInt(cols[0]) : std::nullopt;
    std::optional<int> type = cols.size() >= 4 ? LevelTextReader::ParseInt(cols[3]) : std::nullopt;
    if (!id || !type) {
      // Only the first bad row is named, and only if the caller's string came in empty. Bad rows
      // are left out and the later ones are still read.
      if (error && error->empty())
        *error = "row " + std::to_string(r + 1) + ": expected id|brickName|normalType|brickType";
      continue;
    }
    table.Set(*id, *type);
  }
  return table;
}

std::optional<int> BrickTable::BrickType(int id) const {
  auto it = types_.find(id);
  if (it == types_.end()) return std::nullopt;
  return it->second;
}

bool BrickTable::IsCounting(int id) const {
  std::optional<int> type = BrickType(id);
  return type && *type <= 1;
}

BrickTable BrickTable::Default() {
  BrickTable table;
  // NOTE: the generator judges by whether a brick can be broken by balls, which counts the
  // ice brick; the game counts what the shipped table says (BrickKind::counts). Changing this
  // would change every generated level.
  for (const BrickKind& kind : BrickKinds()) {
    bool counts = kind.solid && kind.breakable;
    // Ids 1-5 and 31 get 0, other solid bricks that break get 1, and the rest get 2, which keeps
    // them out of IsCounting.
    table.Set(kind.id, counts ? (kind.id <= 5 || kind.id == 31 ? 0 : 1) : 2);
  }
  return table;
}

}  // namespace game::levelgen
