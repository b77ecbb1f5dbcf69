/*
 * Turns the JSON text of a record into optional fields, then folds them into the current game
 * data. Read checks the nesting depth, parses without exceptions and reads the fields in turn, so
 * its result holds either a complete record or an error text. MergeInto is a separate step, which
 * means nothing in the current data changes when reading fails.
 */
#include "game/data/game_datas_import.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/json_limits.h"

namespace game {

namespace {

using nlohmann::json;

// Accepts whole numbers that fit an int. Unsigned values are compared as unsigned first, since a
// huge one would wrap if read as signed. 2147483648 is refused, and so is 3.0, which the parser
// stores as a float.
bool IsInt(const json& v) {
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::numeric_limits<int>::max();
  auto n = v.get<std::int64_t>();
  return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

bool ReadInt(const json& j, const char* key, std::optional<int>& out, std::string& error) {
  auto it = j.find(key);
  // An explicit null counts as absent: the read succeeds and out stays as it was.
  if (it == j.end() || it->is_null()) return true;
  if (!IsInt(*it)) {
    error = std::string("\"") + key + "\" must be an integer";
    return false;
  }
  out = it->get<int>();
  return true;
}

bool ReadList(const json& j, const char* key, std::vector<int>& out, std::string& error) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return true;
  bool ok = it->is_array();
  // For a value that is not an array ok is already false, so nothing is indexed. An empty array
  // passes.
  for (std::size_t i = 0; ok && i < it->size(); ++i) ok = IsInt((*it)[i]);
  if (!ok) {
    error = std::string("\"") + key + "\" must be a list of integers";
    return false;
  }
  out = it->get<std::vector<int>>();
  return true;
}

}  // namespace

GameData::ReadResult GameData::Read(const std::string& text) {
  ReadResult result;
  // The depth is measured first, so text nested too deeply never reaches the parser; it becomes
  // the same discarded value as a syntax error.
  json j = engine::json_limits::NestingDepth(text) > engine::json_limits::kMaxDepth
               ? json(json::value_t::discarded)
               : json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) {
    result.error = "not a JSON object";
    return result;
  }
  GameData d;
  std::string& e = result.error;
  // The chain stops at the first field that fails, so the error names that one.
  bool ok = ReadInt(j, "stars", d.stars, e) && ReadInt(j, "rubies", d.rubies, e) &&
            ReadInt(j, "maxLevel", d.maxLevel, e) && ReadList(j, "PowerUps", d.PowerUps, e) &&
            ReadInt(j, "useBallid", d.useBallid, e) && ReadList(j, "SkinDatas", d.SkinDatas, e) &&
            ReadList(j, "EfxDatas", d.EfxDatas, e) && ReadInt(j, "boxStage", d.boxStage, e);
  if (ok) result.record = std::move(d);
  return result;
}

void GameData::MergeInto(GameDatas& record) const {
  if (stars) record.star = *stars;
  if (maxLevel) record.level = *maxLevel + 1;
  if (rubies) record.coin = *rubies;
  if (boxStage) record.boxlevel = *boxStage;
  // The lists grow rather than being replaced, so a second merge would append the same entries
  // again.
  record.ballList.insert(record.ballList.end(), SkinDatas.begin(), SkinDatas.end());
  record.efxlList.insert(record.efxlList.end(), EfxDatas.begin(), EfxDatas.end());
  if (useBallid) record.ballSkin = *useBallid;
  int* props[] = {&record.propAddBall, &record.propDeleteLine, &record.propQuake};
  // Counts are matched by position: {4, 2} sets propAddBall to 4 and propDeleteLine to 2 and
  // leaves propQuake alone. Entries past the third are ignored.
  for (std::size_t i = 0; i < PowerUps.size() && i < 3; ++i) *props[i] = PowerUps[i];
}

}  // namespace game
