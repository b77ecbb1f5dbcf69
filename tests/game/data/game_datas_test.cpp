#include "game/data/game_datas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game_test {
namespace {

using game::GameDatas;
using game::GameDatasFormat;
using game::LocalDateTime;
using game::TimerState;

// A value of each saved type unlike a new player's; `n` keeps the fields apart.
void Vary(int& v, int n) {
  v = 1000 + n;
}
void Vary(bool& v, int) {
  v = !v;
}
void Vary(LocalDateTime& v, int n) {
  v = game::ParseDateTime("2024-02-29 13:14:15").value() + std::chrono::seconds(n);
}
void Vary(std::vector<int>& v, int n) {
  v = {n, n + 1, n};
}
void Vary(std::vector<TimerState>& v, int n) {
  TimerState timer("T" + std::to_string(n), 86400.5f, false);
  timer.currentTime = 12.25f;
  timer.HasRepeat = true;
  v = {timer, TimerState("BOOSTER", 3.0f, false)};
}

bool SameSaved(const TimerState& a, const TimerState& b) {
  bool same = true;
#define BV_SAME_TIMER_FIELD(type, name) same = same && a.name == b.name;
  BV_TIMER_STATE_SAVED_FIELDS(BV_SAME_TIMER_FIELD)
#undef BV_SAME_TIMER_FIELD
  return same;
}
template <class T>
bool SameSaved(const T& a, const T& b) {
  return a == b;
}
bool SameSaved(const std::vector<TimerState>& a, const std::vector<TimerState>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!SameSaved(a[i], b[i])) return false;
  }
  return true;
}

// Every field of the record, changed from a new player's, survives a save and a load; and a
// record loaded with its unknown keys kept (as the game does) writes the changes, not the
// values it was loaded with.
TEST(GameDatasTest, EveryFieldIsWrittenAndReadBack) {
  nlohmann::json extra;
  auto loaded = GameDatasFormat::Read(
      GameDatasFormat::Write(GameDatas(), nlohmann::json::object(), GameDatasFormat::kVersion),
      &extra);
  ASSERT_TRUE(loaded.record) << loaded.error;
  EXPECT_TRUE(extra.empty()) << "a key of the record was taken for a newer build's: " << extra;

  GameDatas changed = *loaded.record;
  int n = 0;
#define BV_VARY_FIELD(type, name, init) Vary(changed.name, ++n);
  BV_GAME_DATAS_FIELDS(BV_VARY_FIELD)
#undef BV_VARY_FIELD

  std::string text = GameDatasFormat::Write(changed, extra, GameDatasFormat::kVersion);
  auto back = GameDatasFormat::Read(text);
  ASSERT_TRUE(back.record) << back.error << "\n" << text;
#define BV_EXPECT_FIELD(type, name, init) \
  EXPECT_TRUE(SameSaved(back.record->name, changed.name)) << #name << " in " << text;
  BV_GAME_DATAS_FIELDS(BV_EXPECT_FIELD)
#undef BV_EXPECT_FIELD
}

}  // namespace
}  // namespace game_test
