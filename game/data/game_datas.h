#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/data/timer_state.h"

namespace game {

// A local wall-clock date and time, whole seconds ("1970-01-01 00:00:00").
using LocalDateTime = std::chrono::local_seconds;

// "YYYY-MM-DD HH:MM:SS".
std::string FormatDateTime(LocalDateTime when);
// The inverse of FormatDateTime; nullopt for any other text.
std::optional<LocalDateTime> ParseDateTime(const std::string& text);
// The local clock now.
LocalDateTime LocalNow();

// Every saved field of the player record, in saved order, as X(type, name, default for a new
// player). This list is the record's one home: the struct below, the saved keys, the reader
// and the writer (game_datas.cpp) are all made from it, so a new field is one line here. The
// saved key is the field's name. bestScores holds stage N's best score at index N - 1 (0: not
// played yet). A new type also needs its reader and writer overloads in
// game_datas.cpp (the build says so).
#define BV_GAME_DATAS_FIELDS(X)             \
  X(int, level, 1)                          \
  X(int, star, 0)                           \
  X(int, coin, 150)                         \
  X(int, propAddBall, 2)                    \
  X(int, propDeleteLine, 2)                 \
  X(int, propQuake, 2)                      \
  X(int, ballSkin, 201)                     \
  X(int, efxSkin, 201)                      \
  X(int, boosterLevel, 0)                   \
  X(int, boxlevel, 0)                       \
  X(std::vector<TimerState>, timerList, {}) \
  X(int, LaunchTime, 0)                     \
  X(int, LaunchDay, 0)                      \
  X(LocalDateTime, LastLaunchDate, {})      \
  X(bool, Music, true)                      \
  X(bool, Sound, true)                      \
  X(bool, Vibrate, true)                    \
  X(int, LuckyDailyUpgrade, 1)              \
  X(int, LuckyDailyTime, 0)                 \
  X(std::vector<int>, ballList, {})         \
  X(std::vector<int>, efxlList, {})         \
  X(std::vector<int>, skillList, {})        \
  X(std::vector<int>, ballTryList, {})      \
  X(std::vector<int>, efxTryList, {})       \
  X(std::vector<int>, bestScores, {})

// The player record, saved whole under "GAME_DATAS". Defaults are a new player's.
struct GameDatas {
#define BV_DECLARE_FIELD(type, name, init) type name = init;
  BV_GAME_DATAS_FIELDS(BV_DECLARE_FIELD)
#undef BV_DECLARE_FIELD
};

// The saved form of the record and its migration. See the format rules in game_datas.cpp.
class GameDatasFormat {
 public:
  // The version this build writes.
  static constexpr int kVersion = 1;

  // The record as JSON text, "version" first. Keys in `extra` that this build does not know
  // (written by a newer build) are kept as they were.
  static std::string Write(const GameDatas& record, const nlohmann::json& extra, int version);

  struct ReadResult {
    std::optional<GameDatas> record;  // absent when the text cannot be read
    int version = 0;                  // the version the text was written with
    std::string error;                // why it cannot be read: names the field
  };
  // Reads and migrates a saved record. Absent keys take the defaults; a key of the wrong
  // type, a text that is not a JSON object or a bad version makes the record unreadable.
  // `extra` receives the keys this build does not know.
  static ReadResult Read(const std::string& text, nlohmann::json* extra = nullptr);
};

// Typed use through the store (Save<GameDatas>/Load<GameDatas>); from_json throws
// nlohmann::json::other_error on a record that cannot be read.
void to_json(nlohmann::json& j, const GameDatas& record);
void from_json(const nlohmann::json& j, GameDatas& record);

}  // namespace game
