#pragma once

#include <string>
#include <vector>

#include "game/data/game_datas.h"
#include "game/data/prop.h"

namespace game {

class StatusManager;

// The one way the game reads and changes the player record. Resolves the current engine's
// StatusManager on every call.
//
// "Loaded" below means StatusManager::InitSuccess(). Unless noted, a setter changes the
// record only when loaded and then saves the whole record; a getter returns the field when
// loaded and the value named in its comment otherwise (logging "StatusManager init Failed").
class SaveManager {
 public:
  static StatusManager& Status();

  // Progress.
  static int GetLevel();  // [0]
  static void UpLevel();  // level + 1, reported as the reached stage
  static int GetStar();   // [0]
  static void AddStar(int starNum);
  static int GetBoxLevel();  // [0]
  static void SetBoxLevel(int level);
  // A stage's best score: the highest a finished play of it reached. [0]
  static int GetBestScore(int stage);
  // Keeps `score` as the stage's best when it is higher. True when it beat an earlier best
  // (the first play of a stage sets its best without beating one).
  static bool RecordScore(int stage, int score);

  // Diamonds. AddCoin has no lower bound (callers check CoinEnough first); it sends
  // GEventCoinChange {new balance - coin, new balance} and then saves.
  static int GetCoins();  // [0]
  static void AddCoin(int coin);
  static bool CoinEnough(int num);

  // Props: only ADDBALL, QUAKE and REMOVE are counted; others read 0 and are not changed.
  // AddProp reports the prop and the stage first; it sends no event.
  static int GetProp(Prop prop);  // [0]
  static void AddProp(Prop prop, int num);

  // Win-streak booster. AddBoosterLevel caps at 5 (setting "SKIPBOOSTER") and starts the
  // 24-hour "BOOSTER" timer unless it runs; ClearBooseterLevel resets it, clears the skill
  // balls, saves and ends the timer.
  static int GetBooseterLevel();  // [0]
  static void AddBoosterLevel();
  static void ClearBooseterLevel();
  static bool CanShowBooster();      // stage >= 5 and booster level > 0
  static void SetSkillBall(int id);  // no save
  static std::vector<int>& GetSkillBalls();
  static void ClearSkillBalls();  // no save

  // Skins. A skin being tried (above 0) counts as the one in use.
  static int GetBallSkin();  // try skin, else ballSkin when above 200, else 201 (unsaved fix)
  static int GetEfxSkin();   // try skin, else efxSkin
  static bool isBallSkin(int id);
  static bool isEfxSkin(int id);
  static bool HaveBallSkin(int id);
  static bool HaveEfxSkin(int id);
  static void SetBallSkin(int id);
  static void SetEfxSkin(int id);
  static void SetTryBall(int id);
  static void SetTryEfx(int id);
  // Free trials taken of a skin, and taking one (saved at once).
  static int GetBallTries(int id);  // [0]
  static int GetEfxTries(int id);   // [0]
  static void AddBallTry(int id);
  static void AddEfxTry(int id);

  // Golden aim: loaded and switched on.
  static bool GetOnAimUse();

  // Settings.
  static bool GetMusic();    // [true]
  static bool GetSound();    // [true]
  static bool GetVibrate();  // [true]
  static void SetMusic(bool v);
  static void SetSound(bool v);
  static void SetVibrate(bool v);

  // Lucky draw.
  static int GetLuckyDailyUpgrade();  // [0]
  static void SetLuckyDailyUpgrade(int v);
  static int GetLuckyDailyTime();  // [0]
  static void SetLuckyDailyTime(int v);

  // Launch bookkeeping.
  static void AddLaunchTime(int v);
  static int GetLaunchTime();  // [0]
  static void AddLaunchDay(int v);
  static int GetLaunchDay();  // [0]
  static void SetLastLaunchDate(LocalDateTime date);
  static LocalDateTime GetLastLaunchDate();  // [now]

  // Timers: the record's own list when loaded (TimerManager works on it), else an empty one.
  static void SaveTimers(const std::vector<TimerState>& list);
  static std::vector<TimerState>& GetTimer();

  // Flags, stored beside the record; usable before it is loaded.
  static bool SetBool(const std::string& key, bool value);
  static bool GetBool(const std::string& key, bool defaultValue);

 private:
  // Applies `change` to the record and saves, when loaded.
  template <class Fn>
  static void Change(Fn change);
  static int* PropField(Prop prop);
};

}  // namespace game
