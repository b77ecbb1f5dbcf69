#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/engine_system.h"
#include "game/data/game_datas.h"
#include "game/data/prop.h"
#include "game/data/stage_in_play.h"

namespace engine {
class Engine;
class KeyValueStore;
}  // namespace engine

namespace game {

// Where the save state reports progress for analytics; empty hooks report nothing. The
// analytics layer fills them at start-up.
struct SaveReports {
  std::function<void(int stage)> levelReached;         // the player advanced to `stage`
  std::function<void(int stage, Prop prop)> propUsed;  // a held prop count is about to change
  std::function<void(const std::string& key, bool value)> flagSet;  // a flag was stored
};

// What went wrong with the player's saves in this run, for the player to be told once.
struct SaveTrouble {
  enum class Kind {
    KeptAside,       // the record could not be read; it is kept as it was and a new one started
    NotRead,         // the store cannot be read; this run is not saved either
    NotSaved,        // saves fail (a read-only or missing folder, a full disk)
    Emptied,         // the store file was there but empty (cut short): a new record started
    StageKeptAside,  // the stage in play could not be read; it is kept and starts anew
  };
  Kind kind = Kind::NotSaved;
  std::string where;  // the store file; for KeptAside also the key of the kept copy
  std::string line;   // one line in English for standard error
};

// Holds the player record in memory and writes it whole to the store's default file.
// One per engine: engine.Get<StatusManager>(). Everything else goes through SaveManager.
class StatusManager : public engine::EngineSystem {
 public:
  explicit StatusManager(engine::Engine& engine);
  ~StatusManager() override;

  // Loads the record (creating a new one when the store has none), selects and owns the
  // default skins 201, and imports the earlier version's record once. A record that cannot be
  // read is kept aside under "GAME_DATAS.unreadable.<time>" and a new one is started.
  void InitData();
  // The next trouble of this run not yet shown to the player, each handed out once (SaveNotice
  // shows them in turn): the record's first, then the stage in play's. Its line went to
  // standard error when it happened, whatever the log switch.
  std::optional<SaveTrouble> TakeTrouble();

  // The stage in play that this start found saved (StageInPlayFormat::kKey), read and on the
  // record's stage; none when there is none or it could not be read (it is then kept aside
  // under "STAGE_IN_PLAY.unreadable.<time>" and the player told once).
  const std::optional<SavedStage>& StageInPlay() const { return stageInPlay_; }
  // The stage in play is saved with the record from now on: the next SaveData writes both in
  // one transaction. Returns the entry's text. (StageInPlay() stays the one found at start.)
  std::string SetStageInPlay(const SavedStage& stage);
  // The stage found at start has been put back: it is no longer offered.
  void StageResumed() { stageInPlay_.reset(); }
  // Reads the saved stage in play again, as a start does (scenes that show one).
  void ReloadStageInPlay() { LoadStageInPlay(); }
  // The stage in play has ended (won, lost, restarted, left): the next SaveData removes it in
  // the same transaction as the record. False (nothing to do) when none is saved.
  bool EndStageInPlay();
  // A saved stage the game cannot use after all (it names a brick the tables lack): kept
  // aside like an unreadable one, the player told, and no longer offered.
  void KeepStageAside(const std::string& why);

  // True once the record is loaded; otherwise logs "StatusManager init Failed".
  bool InitSuccess();
  // Writes the whole record under "GAME_DATAS", with the change of the stage in play since the
  // last save (SetStageInPlay, EndStageInPlay) in the same transaction. False (and an error
  // logged) when it was not written.
  bool SaveData();
  // Selects the skin and owns it (appended when absent). Does not save.
  void SetBallId(int id);
  void SetEfxId(int id);
  // Stores a flag under `key` in the default file; returns value.
  bool SetBool(const std::string& key, bool value);
  // The stored flag, or `defaultValue` (which is then stored) when the key is absent. A
  // stored value that is not a bool is logged and left alone; the default is returned.
  bool GetBool(const std::string& key, bool defaultValue);

  // Scratch lists handed out by the facade before the record is loaded.
  std::vector<TimerState>& NoTimers() { return noTimers_; }
  std::vector<int>& NoSkills() { return noSkills_; }

  GameDatas gameData;
  bool inited = false;
  int tryBallSkin = -1;  // a skin tried for one level; -1 or 0: none. Not saved.
  int tryEfxSkin = -1;
  std::string dataName = "bricks.es3";
  bool inCoinAnim = false;  // not saved
  bool useGoldAim = true;   // not saved; on at every start
  SaveReports reports;

 private:
  engine::KeyValueStore& Store();
  void LoadRecord();
  void StartNewRecord();
  void KeepAside(const std::string& why);
  void LoadStageInPlay();
  // Writes the record's text, and the pending change of the stage entry with it.
  bool WriteRecord(const std::string& text);
  // Records the first trouble of the run and writes its line to standard error.
  void Tell(SaveTrouble::Kind kind, std::string where, std::string line);
  std::string StorePath();
  // A run whose saves all fail ends with status 1; the first save that works clears it.
  void CountSave(bool saved);
  void ImportEarlierSave();

  engine::Engine& engine_;
  std::unique_ptr<nlohmann::json> extra_;  // keys of a newer build, written back as they were
  int version_;
  bool canWrite_ = true;
  bool told_ = false;
  bool anySaved_ = false;
  bool failureMarked_ = false;
  bool stageTold_ = false;
  std::deque<SaveTrouble> troubles_;
  std::optional<SavedStage> stageInPlay_;
  // The change of the stage entry the next save makes: its new text, or "" to remove it.
  std::optional<std::string> stageChange_;
  bool stageStored_ = false;   // the store holds a stage entry
  bool stageWritable_ = true;  // false when an unreadable entry could not be kept aside
  std::vector<TimerState> noTimers_;
  std::vector<int> noSkills_;
};

}  // namespace game
