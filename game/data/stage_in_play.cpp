/*
 * Turns a stage in play into one line of JSON and back. Both directions expand the same field
 * lists from the header, with each field's name as its key, so a field added there is written and
 * read without a change here. Read() tests in a fixed order: raw text, version, field types,
 * bricks, then the ranges in BrokenRule(). The first failure ends it with an error, and a stage is
 * handed back only when every step has passed.
 */
#include "game/data/stage_in_play.h"

#include <nlohmann/json.hpp>

#include "engine/core/json_limits.h"
#include "game/data/field_reader.h"

namespace game {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Bounds no play reaches; past them the entry is damaged.
constexpr int kColumns = 11;
constexpr int kMostBalls = 1'000'000;

// Chosen over the template for floats, because JSON has no NaN or infinity and the library would
// write them as null.
ordered_json Saved(float value) {
  return FiniteFloat(value);
}
template <class T>
ordered_json Saved(const T& value) {
  return value;
}

// The rules a readable entry keeps, beyond the types: the first broken one, or "".
std::string BrokenRule(const SavedStage& s) {
  // The field lists carry only type and name, so a range limit for a new field has to be added
  // here by hand.
  if (s.stage < 1) return "\"stage\" must be 1 or more";
  if (s.turn < 0) return "\"turn\" must not be negative";
  if (s.score < 0) return "\"score\" must not be negative";
  if (s.starCount < 0 || s.starCount > 3) return "\"starCount\" must be 0 to 3";
  if (s.reBirthTimes < 0) return "\"reBirthTimes\" must not be negative";
  if (s.ballBaseNum < 1 || s.ballBaseNum > kMostBalls) return "\"ballBaseNum\" is out of range";
  if (s.ballAddNum < 0 || s.ballAddNum > kMostBalls) return "\"ballAddNum\" is out of range";
  if (s.ballsOnTheirWay < 0 || s.ballsOnTheirWay > kMostBalls)
    return "\"ballsOnTheirWay\" is out of range";
  if (s.bounceBooster < 0) return "\"bounceBooster\" must not be negative";
  if (s.bricks.empty()) return "\"bricks\" is empty";
  for (std::size_t i = 0; i < s.bricks.size(); ++i) {
    const SavedBrick& b = s.bricks[i];
    if (b.posX < 0 || b.posX >= kColumns)
      return "\"bricks\"[" + std::to_string(i) + "]: \"posX\" must be 0 to 10";
  }
  return "";
}

}  // namespace

std::string StageInPlayFormat::Write(const SavedStage& s) {
  ordered_json j;
  j["version"] = kVersion;
#define BV_WRITE_STAGE_FIELD(type, name) j[#name] = Saved(s.name);
  BV_SAVED_STAGE_FIELDS(BV_WRITE_STAGE_FIELD)
#undef BV_WRITE_STAGE_FIELD
  auto& bricks = j["bricks"] = ordered_json::array();
  // `bricks` refers into `j`, which keeps its keys in a vector, so no key may be added to `j`
  // while the reference is in use.
  for (const SavedBrick& b : s.bricks) {
    ordered_json brick;
#define BV_WRITE_BRICK_FIELD(type, name) brick[#name] = Saved(b.name);
    BV_SAVED_BRICK_FIELDS(BV_WRITE_BRICK_FIELD)
#undef BV_WRITE_BRICK_FIELD
    bricks.push_back(std::move(brick));
  }
  return j.dump();
}

StageInPlayFormat::ReadResult StageInPlayFormat::Read(const std::string& text) {
  ReadResult result;
  // The parser takes a NUL byte as the end of its input, so text after one would be dropped
  // unnoticed.
  if (text.find('\0') != std::string::npos) {
    result.error = "not valid JSON (a NUL byte)";
    return result;
  }
  if (engine::json_limits::NestingDepth(text) > engine::json_limits::kMaxDepth) {
    result.error = "nested too deep";
    return result;
  }
  json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) {
    result.error = j.is_discarded() ? "not valid JSON" : "not a JSON object";
    return result;
  }
  auto version = j.find("version");
  // Tested before the fields, so an entry with another layout is reported by its version and not
  // by a missing key.
  if (version == j.end() || !IsJsonInt(*version) || version->get<int>() != kVersion) {
    result.error = "written by another version of the game (version " +
                   (version == j.end() ? std::string("none") : version->dump()) + ", this one " +
                   std::to_string(kVersion) + ")";
    return result;
  }
  SavedStage s;
  FieldReader r(j, "", FieldReader::Absent::IsError);
#define BV_READ_STAGE_FIELD(type, name) r.Read(#name, s.name);
  BV_SAVED_STAGE_FIELDS(BV_READ_STAGE_FIELD)
#undef BV_READ_STAGE_FIELD
  auto bricks = j.find("bricks");
  if (r.ok() && (bricks == j.end() || !bricks->is_array())) r.Fail("bricks", "a list of bricks");
  // A missing list has already failed `r`, so r.ok() must stay first in the condition: it keeps
  // `bricks` from being used when it is j.end().
  for (std::size_t i = 0; r.ok() && i < bricks->size(); ++i) {
    const json& item = (*bricks)[i];
    if (!item.is_object()) {
      r.Fail("bricks", "a list of brick objects");
      break;
    }
    // The index counts from 0, so an error in the third brick starts with "bricks"[2].
    FieldReader br(item, "\"bricks\"[" + std::to_string(i) + "]: ", FieldReader::Absent::IsError);
    SavedBrick b;
#define BV_READ_BRICK_FIELD(type, name) br.Read(#name, b.name);
    BV_SAVED_BRICK_FIELDS(BV_READ_BRICK_FIELD)
#undef BV_READ_BRICK_FIELD
    if (!br.ok()) {
      result.error = br.error();
      return result;
    }
    s.bricks.push_back(std::move(b));
  }
  if (!r.ok()) {
    result.error = r.error();
    return result;
  }
  if (std::string broken = BrokenRule(s); !broken.empty()) {
    result.error = std::move(broken);
    return result;
  }
  result.stage = std::move(s);
  return result;
}

}  // namespace game
