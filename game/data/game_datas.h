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

// The player record, saved whole under "GAME_DATAS". Defaults are a new player's.
struct GameDatas {
  int level = 1;
  int star = 0;
  int coin = 150;
  int propAddBall = 2;
  int propDeleteLine = 2;
  int propQuake = 2;
  int ballSkin = 201;
  int efxSkin = 201;
  int boosterLevel = 0;
  int boxlevel = 0;
  std::vector<TimerState> timerList;
  int LaunchTime = 0;
  int LaunchDay = 0;
  LocalDateTime LastLaunchDate{};
  bool Music = true;
  bool Sound = true;
  bool Vibrate = true;
  int LuckyDailyUpgrade = 1;
  int LuckyDailyTime = 0;
  std::vector<int> ballList;
  std::vector<int> efxlList;
  std::vector<int> skillList;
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
