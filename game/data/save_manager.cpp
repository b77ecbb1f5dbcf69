/*
 * Answers the game's reads of the player record and applies its changes, through the StatusManager
 * that the current engine holds. Nothing is cached here: the record, the skins on trial and the
 * fallback lists all live in that StatusManager. Getters of record fields give a fixed fallback
 * until the record is loaded. Simple setters go through Change(), which tests, edits and saves in
 * one step; methods that also report, send an event or start a timer spell those steps out.
 */
#include "game/data/save_manager.h"

#include <algorithm>
#include <limits>

#include "engine/core/engine.h"
#include "engine/events/event_bus.h"
#include "game/data/data_events.h"
#include "game/data/save_flags.h"
#include "game/data/status_manager.h"
#include "game/data/timer_manager.h"

namespace game {

namespace {
constexpr int kDefaultSkin = 201;
// Best scores are kept for stages up to this one; a stage counter beyond it (a damaged record)
// must not grow the list without bound.
constexpr int kMaxScoredStage = 100000;

GameDatas& Data() {
  return SaveManager::Status().gameData;
}
bool Loaded() {
  return SaveManager::Status().InitSuccess();
}

// Counters stop at the ends of int instead of wrapping round.
int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // Only operands of the same sign can overflow, so the sign of `b` alone tells which end was
  // passed: 2147483600 + 100 gives 2147483647.
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

bool Contains(const std::vector<int>& list, int id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}
}  // namespace

StatusManager& SaveManager::Status() {
  return engine::Engine::Current().Get<StatusManager>();
}

// The save follows without comparing old and new values, so an empty lambda is a way to ask for a
// save alone, as SetTryBall does.
template <class Fn>
void SaveManager::Change(Fn change) {
  if (!Loaded()) return;
  change(Data());
  Status().SaveData();
}

// Progress.
int SaveManager::GetLevel() {
  return Loaded() ? Data().level : 0;
}
int SaveManager::GetStar() {
  return Loaded() ? Data().star : 0;
}
int SaveManager::GetBoxLevel() {
  return Loaded() ? Data().boxlevel : 0;
}
void SaveManager::AddStar(int starNum) {
  Change([&](GameDatas& d) { d.star = SaturatingAdd(d.star, starNum); });
}
void SaveManager::SetBoxLevel(int level) {
  Change([&](GameDatas& d) { d.boxlevel = level; });
}

// Stages count from 1 and the list from 0, so stage 3 is read from index 2; a stage past the end
// reads 0.
int SaveManager::GetBestScore(int stage) {
  if (!Loaded() || stage < 1) return 0;
  const std::vector<int>& best = Data().bestScores;
  // A negative score (a damaged record) reads as none.
  return static_cast<std::size_t>(stage) <= best.size() ? std::max(0, best[stage - 1]) : 0;
}
// The old best is read before the change because the result depends on it. For a stage with no
// score, 120 is stored and gives false; 150 then gives true; another 150 saves nothing and gives
// false.
bool SaveManager::RecordScore(int stage, int score) {
  const int before = GetBestScore(stage);
  if (!Loaded() || stage < 1 || stage > kMaxScoredStage || score <= before) return false;
  Change([&](GameDatas& d) {
    if (d.bestScores.size() < static_cast<std::size_t>(stage)) d.bestScores.resize(stage, 0);
    d.bestScores[stage - 1] = score;
  });
  return before > 0;
}

void SaveManager::UpLevel() {
  if (!Loaded()) return;
  Data().level = SaturatingAdd(Data().level, 1);
  if (auto& report = Status().reports.levelReached) report(Data().level);
  Status().SaveData();
}

// Diamonds.
int SaveManager::GetCoins() {
  return Loaded() ? Data().coin : 0;
}
bool SaveManager::CoinEnough(int num) {
  return GetCoins() >= num;
}

void SaveManager::AddCoin(int coin) {
  if (!Loaded()) return;
  const int before = Data().coin;
  Data().coin = SaturatingAdd(before, coin);
  // `before` is the true old balance, so when the sum stops at an end of int, the event's
  // difference is smaller than `coin`.
  engine::EventBus::Of().Send(GEventCoinChange{before, Data().coin});
  Status().SaveData();
}

// Props.
int* SaveManager::PropField(Prop prop) {
  // The pointer leads into the record itself, so writing through it changes the count. Null marks
  // a prop that is not counted, and callers test for it.
  switch (prop) {
    case Prop::ADDBALL:
      return &Data().propAddBall;
    case Prop::REMOVE:
      return &Data().propDeleteLine;
    case Prop::QUAKE:
      return &Data().propQuake;
    default:
      return nullptr;
  }
}

int SaveManager::GetProp(Prop prop) {
  if (!Loaded()) return 0;
  int* field = PropField(prop);
  return field ? *field : 0;
}

void SaveManager::AddProp(Prop prop, int num) {
  // Runs ahead of the load test, so a prop is also reported before the record is loaded, with
  // level 0, and when it is not one of the counted ones.
  if (auto& report = Status().reports.propUsed) report(GetLevel(), prop);
  if (!Loaded()) return;
  int* field = PropField(prop);
  if (!field) return;
  *field = SaturatingAdd(*field, num);
  Status().SaveData();
}

// Win-streak booster.
int SaveManager::GetBooseterLevel() {
  return Loaded() ? Data().boosterLevel : 0;
}
bool SaveManager::CanShowBooster() {
  return GetLevel() >= GameConfig::BoosterLevel && GetBooseterLevel() > 0;
}

void SaveManager::AddBoosterLevel() {
  if (!Loaded()) return;
  GameDatas& d = Data();
  d.boosterLevel += 1;
  // Going from 4 to 5 sets the flag; a further call reaches 6, is put back to 5 and sets the flag
  // again.
  if (d.boosterLevel >= SaveFlags::kTopBoosterLevel) {
    d.boosterLevel = SaveFlags::kTopBoosterLevel;
    SetBool(SaveFlags::kSkipBooster, true);
  }
  // StarTimer leaves a running timer alone; it saves the record when it starts one.
  engine::Engine::Current().Get<TimerManager>().StarTimer(TimerConfig::BOOSTER,
                                                          SaveFlags::kBoosterSeconds);
  Status().SaveData();
}

void SaveManager::ClearBooseterLevel() {
  Change([](GameDatas& d) {
    d.boosterLevel = 0;
    d.skillList.clear();
  });
  // Outside Change(), so the timer is ended even when no record is loaded.
  engine::Engine::Current().Get<TimerManager>().EndTimer(TimerConfig::BOOSTER);
}

void SaveManager::SetSkillBall(int id) {
  if (Loaded()) Data().skillList.push_back(id);
}

std::vector<int>& SaveManager::GetSkillBalls() {
  if (Loaded()) return Data().skillList;
  // The fallback list is shared between callers and emptied on each call here, so what one caller
  // adds does not reach the next; a reference kept from an earlier call sees it emptied too.
  Status().NoSkills().clear();
  return Status().NoSkills();
}

void SaveManager::ClearSkillBalls() {
  if (Loaded()) Data().skillList.clear();
}

// Skins.
int SaveManager::GetBallSkin() {
  StatusManager& s = Status();
  if (s.tryBallSkin > 0) return s.tryBallSkin;
  if (!Loaded()) return kDefaultSkin;
  if (s.gameData.ballSkin > 200) return s.gameData.ballSkin;
  // A stored id of 200 or less, such as 0, is replaced in the record as well; the repair reaches
  // storage only with the next save.
  s.gameData.ballSkin = kDefaultSkin;
  return kDefaultSkin;
}

int SaveManager::GetEfxSkin() {
  StatusManager& s = Status();
  if (s.tryEfxSkin > 0) return s.tryEfxSkin;
  return Loaded() ? s.gameData.efxSkin : kDefaultSkin;
}

bool SaveManager::isBallSkin(int id) {
  return id == GetBallSkin();
}
bool SaveManager::isEfxSkin(int id) {
  return id == GetEfxSkin();
}
bool SaveManager::HaveBallSkin(int id) {
  return Loaded() && Contains(Data().ballList, id);
}
bool SaveManager::HaveEfxSkin(int id) {
  return Loaded() && Contains(Data().efxlList, id);
}
void SaveManager::SetBallSkin(int id) {
  // StatusManager sets the id itself; Change() adds the load test and the save.
  Change([&](GameDatas&) { Status().SetBallId(id); });
}
void SaveManager::SetEfxSkin(int id) {
  Change([&](GameDatas&) { Status().SetEfxId(id); });
}

void SaveManager::SetTryBall(int id) {
  // Set even when no record is loaded, since the trial lives in StatusManager; the empty change
  // below only saves. An id of 0 or less means no ball skin is on trial.
  Status().tryBallSkin = id;
  Change([](GameDatas&) {});
}

void SaveManager::SetTryEfx(int id) {
  Status().tryEfxSkin = id;
  Change([](GameDatas&) {});
}

int SaveManager::GetBallTries(int id) {
  // Each trial is one entry in the list, duplicates included: 203, 205, 203 gives 2 for skin 203.
  return Loaded() ? static_cast<int>(
                        std::count(Data().ballTryList.begin(), Data().ballTryList.end(), id))
                  : 0;
}

int SaveManager::GetEfxTries(int id) {
  return Loaded()
             ? static_cast<int>(std::count(Data().efxTryList.begin(), Data().efxTryList.end(), id))
             : 0;
}

void SaveManager::AddBallTry(int id) {
  Change([&](GameDatas& d) { d.ballTryList.push_back(id); });
}

void SaveManager::AddEfxTry(int id) {
  Change([&](GameDatas& d) { d.efxTryList.push_back(id); });
}

bool SaveManager::GetOnAimUse() {
  return Status().InitSuccess() && Status().useGoldAim;
}

// Settings.
bool SaveManager::GetMusic() {
  return Loaded() ? Data().Music : true;
}
bool SaveManager::GetSound() {
  return Loaded() ? Data().Sound : true;
}
bool SaveManager::GetVibrate() {
  return Loaded() ? Data().Vibrate : true;
}
void SaveManager::SetMusic(bool v) {
  Change([&](GameDatas& d) { d.Music = v; });
}
void SaveManager::SetSound(bool v) {
  Change([&](GameDatas& d) { d.Sound = v; });
}
void SaveManager::SetVibrate(bool v) {
  Change([&](GameDatas& d) { d.Vibrate = v; });
}

// Lucky draw.
int SaveManager::GetLuckyDailyUpgrade() {
  return Loaded() ? Data().LuckyDailyUpgrade : 0;
}
int SaveManager::GetLuckyDailyTime() {
  return Loaded() ? Data().LuckyDailyTime : 0;
}
void SaveManager::SetLuckyDailyUpgrade(int v) {
  Change([&](GameDatas& d) { d.LuckyDailyUpgrade = v; });
}
void SaveManager::SetLuckyDailyTime(int v) {
  Change([&](GameDatas& d) { d.LuckyDailyTime = v; });
}

// Launch bookkeeping.
void SaveManager::AddLaunchTime(int v) {
  Change([&](GameDatas& d) { d.LaunchTime = SaturatingAdd(d.LaunchTime, v); });
}
int SaveManager::GetLaunchTime() {
  return Loaded() ? Data().LaunchTime : 0;
}
void SaveManager::AddLaunchDay(int v) {
  Change([&](GameDatas& d) { d.LaunchDay = SaturatingAdd(d.LaunchDay, v); });
}
int SaveManager::GetLaunchDay() {
  return Loaded() ? Data().LaunchDay : 0;
}
void SaveManager::SetLastLaunchDate(LocalDateTime date) {
  Change([&](GameDatas& d) { d.LastLaunchDate = date; });
}
LocalDateTime SaveManager::GetLastLaunchDate() {
  return Loaded() ? Data().LastLaunchDate : LocalNow();
}

// Timers.
void SaveManager::SaveTimers(const std::vector<TimerState>& list) {
  Change([&](GameDatas& d) {
    // GetTimer() hands out the record's own list, so that same list can come back here; the copy
    // is then skipped, but the save still runs.
    if (&list != &d.timerList) d.timerList = list;
  });
}

std::vector<TimerState>& SaveManager::GetTimer() {
  if (Loaded()) return Data().timerList;
  Status().NoTimers().clear();
  return Status().NoTimers();
}

// Flags.
bool SaveManager::SetBool(const std::string& key, bool value) {
  return Status().SetBool(key, value);
}
bool SaveManager::GetBool(const std::string& key, bool defaultValue) {
  return Status().GetBool(key, defaultValue);
}

}  // namespace game
