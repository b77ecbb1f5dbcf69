#include "game/data/game_datas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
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

// Random values of each saved type, extremes and non-finite numbers among them.
class RandomValues {
 public:
  explicit RandomValues(unsigned seed) : rng_(seed) {}

  void Fill(int& v) {
    constexpr int kExtremes[] = {std::numeric_limits<int>::min(), -1, 0, 1,
                                 std::numeric_limits<int>::max()};
    v = Pick(3) ? kExtremes[Below(std::size(kExtremes))] : static_cast<int>(rng_());
  }
  void Fill(bool& v) { v = Pick(1); }
  void Fill(float& v) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float kExtremes[] = {std::nanf(""),
                               kInf,
                               -kInf,
                               std::numeric_limits<float>::max(),
                               -std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::denorm_min(),
                               0.0f,
                               -0.0f};
    v = Pick(3) ? kExtremes[Below(std::size(kExtremes))]
                : std::uniform_real_distribution<float>(-1e6f, 1e6f)(rng_);
  }
  void Fill(std::string& v) {
    v.clear();
    for (std::size_t n = Below(6); n > 0; --n) v += static_cast<char>('A' + Below(26));
  }
  void Fill(LocalDateTime& v) {
    using namespace std::chrono;
    auto first = local_days{year{0} / 1 / 1}, last = local_days{year{9999} / 12 / 31};
    auto span = duration_cast<seconds>(last - first).count();
    v = first + seconds(std::uniform_int_distribution<long long>(0, span)(rng_));
  }
  void Fill(std::vector<int>& v) {
    v.resize(Below(4));
    for (int& item : v) Fill(item);
  }
  void Fill(std::vector<TimerState>& v) {
    v.resize(Below(3));
    for (TimerState& timer : v) {
#define BV_FILL_TIMER_FIELD(type, name) Fill(timer.name);
      BV_TIMER_STATE_SAVED_FIELDS(BV_FILL_TIMER_FIELD)
#undef BV_FILL_TIMER_FIELD
    }
  }

 private:
  bool Pick(unsigned oneIn) {
    return Below(oneIn + 1) == 0;
  }
  std::size_t Below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }
  std::mt19937 rng_;
};

// What a record reads back as: floats finite (NaN as 0), no negative diamonds or props, no stage
// below the first; everything else as it was.
GameDatas AsReadBack(GameDatas d) {
  auto finite = [](float& f) {
    constexpr float kMax = std::numeric_limits<float>::max();
    f = std::isnan(f) ? 0.0f : std::clamp(f, -kMax, kMax);
  };
  for (TimerState& t : d.timerList) {
    finite(t.delayTime);
    finite(t.attackTime);
    finite(t.currentTime);
  }
  d.level = std::max(d.level, 1);
  for (int* count : {&d.coin, &d.propAddBall, &d.propDeleteLine, &d.propQuake}) {
    *count = std::max(*count, 0);
  }
  return d;
}

TEST(GameDatasTest, AnyRecordTheGameWritesReadsBack) {
  RandomValues random(20240229);
  for (int round = 0; round < 1000; ++round) {
    GameDatas record;
#define BV_FILL_FIELD(type, name, init) random.Fill(record.name);
    BV_GAME_DATAS_FIELDS(BV_FILL_FIELD)
#undef BV_FILL_FIELD
    std::string text =
        GameDatasFormat::Write(record, nlohmann::json::object(), GameDatasFormat::kVersion);
    auto back = GameDatasFormat::Read(text);
    ASSERT_TRUE(back.record) << "round " << round << ": " << back.error << "\n" << text;
    const GameDatas want = AsReadBack(record);
#define BV_EXPECT_FIELD(type, name, init) \
  ASSERT_TRUE(SameSaved(back.record->name, want.name)) << "round " << round << ": " #name;
    BV_GAME_DATAS_FIELDS(BV_EXPECT_FIELD)
#undef BV_EXPECT_FIELD
  }
}

// Numbers of the right type that no play can reach, in a record written elsewhere.
TEST(GameDatasTest, UnplayableNumbersReadAsTheNearestPlayable) {
  auto back = GameDatasFormat::Read(
      R"({"version":1,"level":-3,"coin":-50,"propAddBall":-1,"propDeleteLine":-2147483648,)"
      R"("propQuake":4,"star":-7,"timerList":[{"timerKey":"BOOSTER","delayTime":1e39,)"
      R"("attackTime":-1e300,"currentTime":1e-50}]})");
  ASSERT_TRUE(back.record) << back.error;
  const GameDatas& d = *back.record;
  EXPECT_EQ(d.level, 1);
  EXPECT_EQ(d.coin, 0);
  EXPECT_EQ(d.propAddBall, 0);
  EXPECT_EQ(d.propDeleteLine, 0);
  EXPECT_EQ(d.propQuake, 4);
  EXPECT_EQ(d.star, -7) << "stars are not a count the player spends";
  ASSERT_EQ(d.timerList.size(), 1u);
  EXPECT_EQ(d.timerList[0].delayTime, std::numeric_limits<float>::max());
  EXPECT_EQ(d.timerList[0].attackTime, -std::numeric_limits<float>::max());
  EXPECT_EQ(d.timerList[0].currentTime, 0.0f);
}

}  // namespace
}  // namespace game_test
