// Save format of the player record ("GAME_DATAS"). Rules, for every build that touches it:
//  1. The record is one JSON object whose first key is "version" (an integer). A record
//     without it was written before the field existed and is version 0.
//  2. Keys are only ever added, never renamed, retyped or given a new meaning. A new key is
//     one line of BV_GAME_DATAS_FIELDS (game_datas.h) with its default, so an older record
//     simply lacks it and reads as that default.
//  3. Old records migrate on load: one step per version in kMigrations, applied in order to
//     the JSON before it is read. A step may only add or fill keys.
//  4. A record from a newer build is read by its known keys; the unknown keys and the higher
//     version are written back untouched, so a downgrade loses nothing.
//  5. A key of the wrong type makes the whole record unreadable. The caller keeps such a
//     record aside and starts a new one; it is never overwritten (see StatusManager).
//  6. Nothing is written that cannot be read back: floats are kept finite (FiniteFloat).
//     Values of the right type that no play can reach read as the nearest playable ones
//     (KeepPlayable).
// Types: ints are 32-bit integers, bools JSON booleans, dates "YYYY-MM-DD HH:MM:SS" local
// time, timers objects of the keys of BV_TIMER_STATE_SAVED_FIELDS (timer_state.h).
#include "game/data/game_datas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/json_limits.h"
#include "game/data/field_reader.h"

namespace game {

namespace {

using nlohmann::json;

using MigrationStep = void (*)(json&);
// kMigrations[v] brings a record of version v to v + 1.
constexpr MigrationStep kMigrations[] = {
    // 0 → 1: the version field itself; the keys are the same.
    [](json&) {},
};
static_assert(std::size(kMigrations) == GameDatasFormat::kVersion);

#define BV_FIELD_KEY(type, name, init) #name,
constexpr const char* kKnownKeys[] = {"version", BV_GAME_DATAS_FIELDS(BV_FIELD_KEY)};
#undef BV_FIELD_KEY

bool IsKnownKey(const std::string& key) {
  for (const char* known : kKnownKeys) {
    if (key == known) return true;
  }
  return false;
}

// A damaged or foreign record may hold counts no play can reach: a negative count of diamonds
// or props reads as none, a stage below the first as the first.
void KeepPlayable(GameDatas& d) {
  d.level = std::max(d.level, 1);
  for (int* count : {&d.coin, &d.propAddBall, &d.propDeleteLine, &d.propQuake}) {
    *count = std::max(*count, 0);
  }
}

void ReadFields(FieldReader& r, GameDatas& d) {
#define BV_READ_FIELD(type, name, init) r.Read(#name, d.name);
  BV_GAME_DATAS_FIELDS(BV_READ_FIELD)
#undef BV_READ_FIELD
}

// The saved form of one field's value.
template <class T>
nlohmann::ordered_json Saved(const T& value) {
  return value;
}
nlohmann::ordered_json Saved(float value) {
  return FiniteFloat(value);
}
nlohmann::ordered_json Saved(const LocalDateTime& when) {
  return FormatDateTime(when);
}
nlohmann::ordered_json Saved(const std::vector<TimerState>& timers) {
  auto list = nlohmann::ordered_json::array();
  for (const TimerState& t : timers) {
    nlohmann::ordered_json timer;
#define BV_WRITE_TIMER_FIELD(type, name) timer[#name] = Saved(t.name);
    BV_TIMER_STATE_SAVED_FIELDS(BV_WRITE_TIMER_FIELD)
#undef BV_WRITE_TIMER_FIELD
    list.push_back(std::move(timer));
  }
  return list;
}

}  // namespace

std::string FormatDateTime(LocalDateTime when) {
  using namespace std::chrono;
  auto day = floor<days>(when);
  year_month_day ymd{day};
  hh_mm_ss<seconds> hms{when - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()));
  return text;
}

std::optional<LocalDateTime> ParseDateTime(const std::string& text) {
  using namespace std::chrono;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) !=
      6) {
    return std::nullopt;
  }
  year_month_day ymd{year{y}, month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
  bool timeOk = h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60;
  if (static_cast<std::size_t>(used) != text.size() || !ymd.ok() || !timeOk) return std::nullopt;
  return local_days{ymd} + hours{h} + minutes{mi} + seconds{s};
}

LocalDateTime LocalNow() {
  using namespace std::chrono;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  year_month_day ymd{year{local.tm_year + 1900}, month(static_cast<unsigned>(local.tm_mon + 1)),
                     day(static_cast<unsigned>(local.tm_mday))};
  return local_days{ymd} + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

std::string GameDatasFormat::Write(const GameDatas& d, const nlohmann::json& extra, int version) {
  nlohmann::ordered_json j;
  j["version"] = version;
#define BV_WRITE_FIELD(type, name, init) j[#name] = Saved(d.name);
  BV_GAME_DATAS_FIELDS(BV_WRITE_FIELD)
#undef BV_WRITE_FIELD
  if (extra.is_object()) {
    for (auto it = extra.begin(); it != extra.end(); ++it) {
      if (!IsKnownKey(it.key())) j[it.key()] = nlohmann::ordered_json::parse(it.value().dump());
    }
  }
  return j.dump();
}

GameDatasFormat::ReadResult GameDatasFormat::Read(const std::string& text, nlohmann::json* extra) {
  ReadResult result;
  // NOTE: the JSON reader stops at a NUL byte, so a record with bytes after one would read
  // as its head alone and lose the rest at the next save.
  if (text.find('\0') != std::string::npos) {
    result.error = "not valid JSON (a NUL byte)";
    return result;
  }
  if (engine::json_limits::NestingDepth(text) > engine::json_limits::kMaxDepth) {
    result.error =
        "nested deeper than " + std::to_string(engine::json_limits::kMaxDepth) + " levels";
    return result;
  }
  json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) {
    result.error = j.is_discarded() ? "not valid JSON" : "not a JSON object";
    return result;
  }
  if (j.contains("version") && (!IsJsonInt(j["version"]) || j["version"].get<int>() < 0)) {
    result.error = "\"version\" must be a non-negative integer";
    return result;
  }
  result.version = j.value("version", 0);
  for (int v = result.version; v < kVersion; ++v) kMigrations[v](j);

  GameDatas record;
  FieldReader reader(j, "");
  ReadFields(reader, record);
  if (!reader.ok()) {
    result.error = reader.error();
    return result;
  }
  KeepPlayable(record);
  if (extra) {
    *extra = json::object();
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!IsKnownKey(it.key())) (*extra)[it.key()] = it.value();
    }
  }
  result.record = std::move(record);
  return result;
}

void to_json(nlohmann::json& j, const GameDatas& record) {
  j = nlohmann::json::parse(
      GameDatasFormat::Write(record, nlohmann::json::object(), GameDatasFormat::kVersion));
}

void from_json(const nlohmann::json& j, GameDatas& record) {
  auto result = GameDatasFormat::Read(j.dump());
  if (!result.record)
    throw nlohmann::json::other_error::create(501, "GAME_DATAS: " + result.error, &j);
  record = std::move(*result.record);
}

}  // namespace game
