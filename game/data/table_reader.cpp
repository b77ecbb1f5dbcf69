/*
 * Cuts a table text into row views and recognises the rows that hold no record.
 */
#include "game/data/table_reader.h"

namespace game {

std::vector<std::string_view> TableReader::SplitRows(std::string_view text) {
  std::vector<std::string_view> rows;
  if (text.empty()) return rows;
  // With "a\r\nb\r\n" this drops the final LF, so the rows are "a" and "b\r".
  text.remove_suffix(1);
  for (;;) {
    auto at = text.find("\r\n");
    rows.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return rows;
    text.remove_prefix(at + 2);
  }
}

bool TableReader::IsSkipped(std::string_view row) {
  return row.empty() || row == "\r" || row.starts_with('|') || row.starts_with("//") ||
         row.starts_with("##");
}

}  // namespace game
