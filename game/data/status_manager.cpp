/*
 * Loads the player record and the stage in play from the store's default file, keeps them in
 * memory and writes them back. InitData must run first: it loads the record, then the stage, whose
 * check needs the record's level, then merges an earlier save. Callers change gameData directly,
 * while stage changes wait in stageChange_; SaveData turns the record into text and WriteRecord
 * stores both together. Once a load meets a record it can neither read nor set aside, canWrite_
 * refuses later saves. Troubles are queued for TakeTrouble.
 */
#include "game/data/status_manager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/events/event_bus.h"
#include "engine/store/key_value_store.h"
#include "game/data/data_events.h"
#include "game/data/game_datas_import.h"
#include "game/data/save_flags.h"

namespace game {

namespace {
constexpr const char* kDefaultFile = engine::KeyValueStore::kDefaultFile;
// Used for the ball and the effect alike; CheckTables reports either skin table when it has no row
// 201.
constexpr int kDefaultSkin = 201;
}  // namespace

StatusManager::StatusManager(engine::Engine& engine)
    : engine_(engine),
      extra_(std::make_unique<nlohmann::json>(nlohmann::json::object())),
      version_(GameDatasFormat::kVersion) {}

// Defined here, where nlohmann::json is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
StatusManager::~StatusManager() = default;

engine::KeyValueStore& StatusManager::Store() {
  return engine_.Get<engine::KeyValueStore>();
}

void StatusManager::InitData() {
  LoadRecord();
  LoadStageInPlay();
  // Set even when the record could not be read, since play then goes on with a fresh record in
  // memory.
  inited = true;
  engine::Log::Info("[StatusManager] record: stage ", gameData.level, ", ", gameData.coin,
                    " diamonds");
  // The default skins are owned and selected at every start; the choice of an earlier run
  // stays owned. Written with the next save.
  SetBallId(kDefaultSkin);
  SetEfxId(kDefaultSkin);
  // Comes last because it merges into the loaded record; its save also stores the skins just
  // selected.
  ImportEarlierSave();
}

void StatusManager::LoadRecord() {
  engine::KeyValueStore& store = Store();
  canWrite_ = true;
  std::error_code ec;
  auto path = store.PathOf(kDefaultFile);
  // The error_code overloads do not throw. On failure file_size returns the largest value, not 0,
  // so a failed query is not taken for an empty file.
  if (path && std::filesystem::is_regular_file(*path, ec) &&
      std::filesystem::file_size(*path, ec) == 0) {
    // Nothing is left to keep: the file was cut to nothing before this run.
    Tell(SaveTrouble::Kind::Emptied, StorePath(),
         "the save file " + StorePath() + " is empty; a new game starts");
  }
  std::string error;
  std::optional<std::string> raw = store.LoadRaw(GameConfig::GAME_DATA, kDefaultFile, &error);
  if (!raw && !error.empty()) {
    // The file is there but cannot be read as a store (or the read failed): play on in
    // memory and never write over what may still be a good record.
    engine::Log::Error("[StatusManager] ", kDefaultFile, " key ", GameConfig::GAME_DATA,
                       ": the store cannot read the record; this run is not saved");
    gameData = GameDatas();
    canWrite_ = false;
    Tell(SaveTrouble::Kind::NotRead, StorePath(),
         "the saved progress in " + StorePath() + " cannot be read (" + error +
             "); it is left as it is and this run is not saved");
    return;
  }
  // No value and no error text is taken as "no record yet", as on a first start.
  if (!raw) return StartNewRecord();
  auto result = GameDatasFormat::Read(*raw, extra_.get());
  if (!result.record) {
    KeepAside(result.error);
    return StartNewRecord();
  }
  gameData = std::move(*result.record);
  // A record with a higher version number keeps it, and SaveData writes it back together with the
  // keys in extra_.
  version_ = std::max(result.version, GameDatasFormat::kVersion);
}

// Resets extra_ and version_ too, so nothing of a rejected record gets into the new one. After a
// failed KeepAside, SaveData writes nothing here and only counts a failed save.
void StatusManager::StartNewRecord() {
  gameData = GameDatas();
  *extra_ = nlohmann::json::object();
  version_ = GameDatasFormat::kVersion;
  SaveData();
}

// Must run before StartNewRecord, whose save writes over the same key.
void StatusManager::KeepAside(const std::string& why) {
  engine::KeyValueStore& store = Store();
  std::string base =
      std::string(GameConfig::GAME_DATA) + ".unreadable." + FormatDateTime(LocalNow());
  std::string key = base;
  // Two copies made within the same formatted time would share a key, so base, base#2, base#3 and
  // so on are tried until one is free.
  for (int n = 2; store.KeyExists(key, kDefaultFile); ++n) key = base + "#" + std::to_string(n);
  // Copied inside the store, so whatever the record holds (text that is not JSON nor UTF-8, a
  // binary value) is kept byte for byte.
  bool kept = store.CopyRaw(GameConfig::GAME_DATA, key, kDefaultFile);
  if (!kept) {
    engine::Log::Error("[StatusManager] ", kDefaultFile, " key ", GameConfig::GAME_DATA,
                       ": cannot be read (", why,
                       ") and cannot be kept aside; this run is not saved");
    canWrite_ = false;
    Tell(SaveTrouble::Kind::NotRead, StorePath(),
         "the saved progress in " + StorePath() + " cannot be read (" + why +
             ") nor kept aside; it is left as it is and this run is not saved");
    return;
  }
  engine::Log::Error("[StatusManager] ", kDefaultFile, " key ", GameConfig::GAME_DATA,
                     ": cannot be read (", why, "); kept as \"", key, "\", starting a new record");
  Tell(SaveTrouble::Kind::KeptAside, StorePath() + " (" + key + ")",
       "the saved progress in " + StorePath() + " cannot be read (" + why + "); it is kept as \"" +
           key + "\" and a new game starts");
}

// Also runs for ReloadStageInPlay, so a pending change that was not saved is dropped first. In a
// run that cannot save the record, a stored stage is neither offered nor moved.
void StatusManager::LoadStageInPlay() {
  stageInPlay_.reset();
  stageChange_.reset();
  std::optional<std::string> raw = Store().LoadRaw(StageInPlayFormat::kKey, kDefaultFile);
  stageStored_ = raw.has_value();
  if (!raw || !canWrite_) return;
  auto result = StageInPlayFormat::Read(*raw);
  // The stage must match the record: with the record on level 12, a saved stage 11 is set aside
  // like an unreadable one.
  if (result.stage && result.stage->stage != gameData.level) {
    result.error = "it is stage " + std::to_string(result.stage->stage) + ", the record is on " +
                   std::to_string(gameData.level);
    result.stage.reset();
  }
  if (!result.stage) return KeepStageAside(result.error);
  stageInPlay_ = std::move(result.stage);
  engine::Log::Info("[StatusManager] stage ", stageInPlay_->stage, " is in play at turn ",
                    stageInPlay_->turn + 1);
}

void StatusManager::KeepStageAside(const std::string& why) {
  stageInPlay_.reset();
  engine::KeyValueStore& store = Store();
  const std::string from = StageInPlayFormat::kKey;
  std::string base = from + ".unreadable." + FormatDateTime(LocalNow());
  std::string key = base;
  for (int n = 2; store.KeyExists(key, kDefaultFile); ++n) key = base + "#" + std::to_string(n);
  std::string line;
  // Copy first, delete second: a failed copy stops the chain before the delete, so the entry is
  // not lost. A failed delete also counts as not kept aside.
  if (stageStored_ && store.CopyRaw(from, key, kDefaultFile) &&
      store.DeleteKey(from, kDefaultFile)) {
    stageStored_ = false;
    line = "the stage in play saved in " + StorePath() + " cannot be read (" + why +
           "); it is kept as \"" + key + "\" and the stage starts anew";
  } else {
    // What cannot be kept aside is never written over: no stage is saved in this run.
    stageWritable_ = false;
    line = "the stage in play saved in " + StorePath() + " cannot be read (" + why +
           ") nor kept aside; the stage starts anew and is not saved in this run";
  }
  engine::Log::Error("[StatusManager] ", line);
  if (stageTold_) return;
  stageTold_ = true;
  std::fprintf(stderr, "brickvolley: %s\n", line.c_str());
  std::fflush(stderr);
  troubles_.push_back(SaveTrouble{SaveTrouble::Kind::StageKeptAside, StorePath() + " (" + key + ")",
                                  std::move(line)});
}

// Only marks the change; another call before the next save replaces it. The caller gets the text
// even when stageWritable_ keeps it from being saved.
std::string StatusManager::SetStageInPlay(const SavedStage& stage) {
  std::string text = StageInPlayFormat::Write(stage);
  if (stageWritable_) stageChange_ = text;
  return text;
}

bool StatusManager::EndStageInPlay() {
  stageInPlay_.reset();
  if (!stageStored_ && !stageChange_) return false;
  // The empty string replaces any pending text and tells WriteRecord to remove the entry.
  stageChange_ = std::string();
  return true;
}

// Deleting the key after a good save is what keeps the import from running again at the next
// start. An unreadable earlier record is logged and left in place.
void StatusManager::ImportEarlierSave() {
  engine::KeyValueStore& store = Store();
  const char* file = SaveFlags::kLegacyFile;
  if (!store.FileExists(file) || !store.KeyExists(dataName, file)) return;
  std::optional<std::string> raw = store.LoadRaw(dataName, file);
  auto result =
      raw ? GameData::Read(*raw) : GameData::ReadResult{std::nullopt, "the store cannot read it"};
  if (!result.record) {
    engine::Log::Error("[StatusManager] ", file, " key ", dataName, ": cannot be read (",
                       result.error, "); not imported");
    return;
  }
  // Taken before the merge for the event below: if the merge raises 30 coins to 50, the event
  // carries 30 and 50.
  int before = gameData.coin;
  result.record->MergeInto(gameData);
  // The earlier record goes only once the merged one is in the store: a crash in between, or a
  // save that fails, cannot lose both.
  if (!SaveData()) {
    engine::Log::Error("[StatusManager] ", file, " key ", dataName,
                       ": imported, but the merged record could not be saved; the earlier "
                       "save stays for the next start");
    return;
  }
  store.DeleteKey(dataName, file);
  engine::Log::Info("[StatusManager] imported the earlier save from ", file);
  engine::EventBus::Of().Send(GEventCoinChange{before, gameData.coin});
}

bool StatusManager::InitSuccess() {
  if (!inited) engine::Log::Error("StatusManager init Failed");
  return inited;
}

bool StatusManager::SaveData() {
  if (!canWrite_) {
    CountSave(false);
    return false;
  }
  std::string text = GameDatasFormat::Write(gameData, *extra_, version_);
  if (!WriteRecord(text)) {
    engine::Log::Error("[StatusManager] ", kDefaultFile, " key ", GameConfig::GAME_DATA,
                       ": save failed");
    std::string folder = engine_.options().dataDir.string();
    Tell(SaveTrouble::Kind::NotSaved, folder,
         "progress cannot be saved in " + (folder.empty() ? std::string("(no folder)") : folder) +
             (Store().IsReadOnly() ? " (read-only)" : "") + "; this run is not saved");
    CountSave(false);
    return false;
  }
  CountSave(true);
  return true;
}

// Without a stage change one key is written. With one, record and stage go into a single Commit,
// so a crash cannot leave them on different levels. If Commit fails, stageChange_ stays pending
// and the next save tries it again.
bool StatusManager::WriteRecord(const std::string& text) {
  engine::KeyValueStore& store = Store();
  if (!stageChange_) return store.SaveRaw(GameConfig::GAME_DATA, text, kDefaultFile);
  std::vector<engine::KeyValueStore::Change> changes{{GameConfig::GAME_DATA, text}};
  const bool erase = stageChange_->empty();
  changes.push_back(
      {StageInPlayFormat::kKey, erase ? std::nullopt : std::optional<std::string>(*stageChange_)});
  if (!store.Commit(changes, kDefaultFile)) return false;
  stageStored_ = !erase;
  stageChange_.reset();
  return true;
}

// For the run failed, failed, saved, failed, the status is set to 1, left alone, set to 0, left
// alone: after one good save, later failures no longer change it.
void StatusManager::CountSave(bool saved) {
  if (saved) {
    anySaved_ = true;
    if (failureMarked_) engine_.SetExitStatus(0);
    failureMarked_ = false;
  } else if (!anySaved_ && !failureMarked_) {
    engine_.SetExitStatus(1);
    failureMarked_ = true;
  }
}

// A later trouble of the record is neither printed nor queued: after an empty file was told, a
// failing save adds no second message. Queuing at the front puts it ahead of a stage trouble.
void StatusManager::Tell(SaveTrouble::Kind kind, std::string where, std::string line) {
  if (told_) return;
  told_ = true;
  std::fprintf(stderr, "brickvolley: %s\n", line.c_str());
  std::fflush(stderr);
  troubles_.push_front(SaveTrouble{kind, std::move(where), std::move(line)});
}

std::optional<SaveTrouble> StatusManager::TakeTrouble() {
  if (troubles_.empty()) return std::nullopt;
  SaveTrouble next = std::move(troubles_.front());
  troubles_.pop_front();
  return next;
}

std::string StatusManager::StorePath() {
  auto path = Store().PathOf(kDefaultFile);
  return path ? path->string() : std::string(kDefaultFile);
}

// The search before appending keeps each id from being added twice, so selecting 201 at every
// start adds it at most once.
void StatusManager::SetBallId(int id) {
  gameData.ballSkin = id;
  auto& owned = gameData.ballList;
  if (std::find(owned.begin(), owned.end(), id) == owned.end()) owned.push_back(id);
}

void StatusManager::SetEfxId(int id) {
  gameData.efxSkin = id;
  auto& owned = gameData.efxlList;
  if (std::find(owned.begin(), owned.end(), id) == owned.end()) owned.push_back(id);
}

// Writes to the store at once, without waiting for SaveData. The value is returned even when the
// save fails.
bool StatusManager::SetBool(const std::string& key, bool value) {
  if (!Store().Save(key, value, kDefaultFile)) {
    engine::Log::Error("[StatusManager] ", kDefaultFile, " key ", key, ": save failed");
  }
  if (reports.flagSet) reports.flagSet(key, value);
  return value;
}

bool StatusManager::GetBool(const std::string& key, bool defaultValue) {
  auto result = Store().Load<bool>(key, kDefaultFile);
  if (result.value) return *result.value;
  if (result.exists) {
    engine::Log::Error("[StatusManager] ", kDefaultFile, " key ", key, ": ", result.error,
                       "; using ", defaultValue ? "true" : "false");
    return defaultValue;
  }
  // Going through SetBool means that the first read of an absent flag also calls the flagSet hook.
  return SetBool(key, defaultValue);
}

}  // namespace game
