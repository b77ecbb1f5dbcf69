#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine_system.h"

struct sqlite3;

namespace engine {

class Engine;

// What Load<T> found under a key.
//   exists && value   the key was there and its value read as a T
//   exists && !value  the key was there but its text did not read as a T (`error` says why,
//                     naming file and key); the stored text is left untouched
//   !exists           no such key (or no such file); `error` is set only when the file
//                     could not be opened at all
template <class T>
struct LoadResult {
  std::optional<T> value;
  bool exists = false;
  std::string error;
};

// The key/value save store: values are JSON texts under text keys, in SQLite files kept in
// EngineOptions.dataDir (one table kv(key TEXT PRIMARY KEY, value TEXT), WAL journal with
// synchronous=NORMAL, so every save is one atomic transaction that survives a killed
// process). A file name such as "SaveData.es3" maps to that name inside the data dir; names
// that would leave it (absolute paths, "..", separators) are refused with a diagnostic line.
// Without a data dir every call fails softly: saves return false, loads find nothing.
//
// Main thread only. Connections open on first use and stay open until the engine goes.
class KeyValueStore : public EngineSystem {
 public:
  static constexpr const char* kDefaultFile = "brickvolley.db";

  explicit KeyValueStore(Engine& engine);
  ~KeyValueStore() override;
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Writes `value` (through its to_json) under `key`, replacing what was there. Returns false
  // (and logs one line) when the file cannot be opened or written.
  template <class T>
  bool Save(const std::string& key, const T& value, const std::string& file = kDefaultFile) {
    std::string text;
    try {
      text = nlohmann::json(value).dump();
    } catch (const std::exception& e) {
      ReportError(file, key, e.what());
      return false;
    }
    return SaveRaw(key, text, file);
  }

  // Reads the value under `key` through its from_json; see LoadResult for the outcomes.
  template <class T>
  LoadResult<T> Load(const std::string& key, const std::string& file = kDefaultFile) {
    LoadResult<T> result;
    std::optional<std::string> text = LoadRaw(key, file, &result.error);
    if (!text) return result;
    result.exists = true;
    try {
      result.value = nlohmann::json::parse(*text).get<T>();
    } catch (const std::exception& e) {
      result.error = ErrorText(file, key, e.what());
      ReportError(file, key, e.what());
    }
    return result;
  }

  // The stored JSON text under `key`, or nothing when absent. `error` (optional) receives a
  // message when the file cannot be opened or read.
  std::optional<std::string> LoadRaw(const std::string& key, const std::string& file = kDefaultFile,
                                     std::string* error = nullptr);
  // Stores `jsonText` under `key` as it stands. Refuses (false) a text that is not valid JSON.
  bool SaveRaw(const std::string& key, const std::string& jsonText,
               const std::string& file = kDefaultFile);

  // One change of a Commit: `jsonText` stored under `key`, or the key removed when it is empty.
  struct Change {
    std::string key;
    std::optional<std::string> jsonText;
  };
  // Makes every change in one transaction: after a killed process or a failed write the file
  // holds all of them or none. False (nothing changed, one line logged) when a text is not
  // JSON or the file cannot be written.
  bool Commit(const std::vector<Change>& changes, const std::string& file = kDefaultFile);

  // Copies what is stored under `from` to the new key `to` in the same file, byte for byte,
  // whatever it holds (a value that is not JSON, not text, not UTF-8): a damaged value is kept
  // as it was found. False when `from` is absent, `to` exists or the file cannot be written.
  bool CopyRaw(const std::string& from, const std::string& to,
               const std::string& file = kDefaultFile);

  bool KeyExists(const std::string& key, const std::string& file = kDefaultFile);
  // Whether the store file exists in the data dir (it is created by the first save).
  bool FileExists(const std::string& file = kDefaultFile);
  // Removes `key`; true when it was there and is gone.
  bool DeleteKey(const std::string& key, const std::string& file = kDefaultFile);

  // Folds the write-ahead log into the store files. Call at quiet moments (panel changes,
  // pause, quit), never mid-volley; automatic checkpoints are turned off.
  void Checkpoint();

  // Whether `file` was opened for reading only (the folder or the file may not be written):
  // its values read, every write fails. False before the file's first use.
  bool IsReadOnly(const std::string& file = kDefaultFile);

  // The path a file name maps to, or nothing for a refused name or a missing data dir.
  std::optional<std::filesystem::path> PathOf(const std::string& file) const;

  void OnShutdown() override;

 private:
  struct Connection;

  Connection* Open(const std::string& file, bool create, std::string* error);
  static std::unique_ptr<Connection> OpenReadOnly(const std::filesystem::path& path);
  static std::string ErrorText(const std::string& file, const std::string& key,
                               const std::string& what);
  void ReportError(const std::string& file, const std::string& key, const std::string& what);
  void CloseAll();

  std::filesystem::path dataDir_;
  std::map<std::string, std::unique_ptr<Connection>> connections_;
};

}  // namespace engine
