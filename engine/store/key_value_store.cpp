#include "engine/store/key_value_store.h"

#include <sqlite3.h>

#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"

// Store file format:
// - one SQLite database per file name, table kv(key TEXT PRIMARY KEY, value TEXT);
// - every value is a complete JSON text, written in one statement (one transaction), except
//   copies of damaged values (CopyRaw), which keep the bytes they were found with;
// - journal_mode=WAL with synchronous=NORMAL: a committed save survives a killed process
//   (a power cut may lose the last few saves, never corrupt the file);
// - automatic checkpoints are off; the game folds the log in at quiet moments (Checkpoint),
//   and SQLite folds it in when the last connection closes.
// A file we cannot read as a store is reported and never written to.

namespace engine {

namespace {

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  void Bind(int index, const std::string& text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  int Step() { return sqlite3_step(stmt_); }
  // Makes the statement ready for its next use (statements are kept per connection).
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  std::string Column(int index) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index)))
             : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

bool IsPlainFileName(const std::string& file) {
  if (file.empty() || file == "." || file == "..") return false;
  if (file.find('/') != std::string::npos || file.find('\\') != std::string::npos) return false;
  return file.find('\0') == std::string::npos;
}

}  // namespace

struct KeyValueStore::Connection {
  sqlite3* db = nullptr;
  std::string broken;     // why this file cannot be used; empty when it can
  bool readOnly = false;  // opened for reading only: every write fails
  std::map<const char*, std::unique_ptr<Statement>> statements;

  ~Connection() {
    statements.clear();  // finalized before the close, or the close fails
    sqlite3_close(db);
  }

  // The prepared statement of `sql` (a literal), reset and ready; null when it cannot be made.
  Statement* Prepared(const char* sql) {
    auto& slot = statements[sql];
    if (!slot) slot = std::make_unique<Statement>(db, sql);
    if (!slot->ok()) return nullptr;
    slot->Reset();
    return slot.get();
  }

  bool Exec(const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) broken = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc == SQLITE_OK;
  }
  std::string LastError() const { return sqlite3_errmsg(db); }
};

KeyValueStore::KeyValueStore(Engine& engine) : dataDir_(engine.options().dataDir) {
  if (dataDir_.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
  if (ec)
    Log::Error("KeyValueStore: cannot create data dir ", dataDir_.string(), ": ", ec.message());
}

KeyValueStore::~KeyValueStore() {
  CloseAll();
}

void KeyValueStore::OnShutdown() {
  CloseAll();
}

void KeyValueStore::CloseAll() {
  Checkpoint();
  connections_.clear();
}

std::optional<std::filesystem::path> KeyValueStore::PathOf(const std::string& file) const {
  if (dataDir_.empty() || !IsPlainFileName(file)) return std::nullopt;
  return dataDir_ / file;
}

std::string KeyValueStore::ErrorText(const std::string& file, const std::string& key,
                                     const std::string& what) {
  std::string text = "save file \"" + file + "\"";
  if (!key.empty()) text += ", key \"" + key + "\"";
  return text + ": " + what;
}

void KeyValueStore::ReportError(const std::string& file, const std::string& key,
                                const std::string& what) {
  Log::Error("KeyValueStore: ", ErrorText(file, key, what));
}

KeyValueStore::Connection* KeyValueStore::Open(const std::string& file, bool create,
                                               std::string* error) {
  auto setError = [&](const std::string& what) {
    if (error) *error = ErrorText(file, "", what);
    ReportError(file, "", what);
    return nullptr;
  };
  auto it = connections_.find(file);
  if (it != connections_.end()) {
    return it->second->broken.empty() ? it->second.get() : setError(it->second->broken);
  }
  std::optional<std::filesystem::path> path = PathOf(file);
  if (!path) {
    return setError(dataDir_.empty() ? "no data dir" : "name is not a plain file name");
  }
  std::error_code ec;
  if (!create && !std::filesystem::exists(*path, ec)) return nullptr;

  auto conn = std::make_unique<Connection>();
  int rc = sqlite3_open_v2(path->c_str(), &conn->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc != SQLITE_OK) {
    conn->broken = conn->db ? conn->LastError() : sqlite3_errstr(rc);
  } else {
    sqlite3_busy_timeout(conn->db, 1000);
    // NOTE: the journal mode query is the first read of the file, so a file that is not a
    // store fails here, before anything could write to it.
    conn->Exec("PRAGMA journal_mode=WAL") && conn->Exec("PRAGMA synchronous=NORMAL") &&
        conn->Exec("PRAGMA wal_autocheckpoint=0") &&
        conn->Exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT)");
  }
  if (!conn->broken.empty() && std::filesystem::exists(*path, ec)) {
    // A store in a folder (or a file) we may not write still reads: its record is shown and
    // every save fails, which the caller tells.
    if (auto readOnly = OpenReadOnly(*path)) conn = std::move(readOnly);
  }
  Connection* raw = conn.get();
  connections_[file] = std::move(conn);
  return raw->broken.empty() ? raw : setError(raw->broken);
}

std::unique_ptr<KeyValueStore::Connection> KeyValueStore::OpenReadOnly(
    const std::filesystem::path& path) {
  // immutable: without write access there is no journal to read or lock to take, and nobody
  // who shares our rights can change the file under us.
  std::string uri = "file:" + path.string() + "?mode=ro&immutable=1";
  auto conn = std::make_unique<Connection>();
  if (sqlite3_open_v2(uri.c_str(), &conn->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
          SQLITE_OK ||
      !conn->Exec("SELECT count(*) FROM kv")) {
    return nullptr;
  }
  conn->readOnly = true;
  Log::Warning("KeyValueStore: ", ErrorText(path.filename().string(), "", "opened read-only"));
  return conn;
}

bool KeyValueStore::IsReadOnly(const std::string& file) {
  auto it = connections_.find(file);
  return it != connections_.end() && it->second->readOnly;
}

namespace {
constexpr const char* kSelect = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
    "excluded.value";
constexpr const char* kDelete = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kCopy = "INSERT INTO kv(key, value) SELECT ?2, value FROM kv WHERE key = ?1";
}  // namespace

std::optional<std::string> KeyValueStore::LoadRaw(const std::string& key, const std::string& file,
                                                  std::string* error) {
  Connection* conn = Open(file, false, error);
  if (!conn) return std::nullopt;
  Statement* select = conn->Prepared(kSelect);
  int rc = SQLITE_ERROR;
  if (select) {
    select->Bind(1, key);
    rc = select->Step();
  }
  if (rc == SQLITE_ROW) {
    std::string value = select->Column(0);
    select
        ->Reset();  // NOTE: a select left on a row holds its read snapshot (and blocks checkpoints)
    return value;
  }
  if (rc != SQLITE_DONE) {
    if (error) *error = ErrorText(file, key, conn->LastError());
    ReportError(file, key, conn->LastError());
  }
  return std::nullopt;
}

bool KeyValueStore::SaveRaw(const std::string& key, const std::string& jsonText,
                            const std::string& file) {
  if (!nlohmann::json::accept(jsonText)) {
    ReportError(file, key, "refused to save a value that is not JSON");
    return false;
  }
  Connection* conn = Open(file, true, nullptr);
  if (!conn) return false;
  if (conn->readOnly) {
    ReportError(file, key, "the store is read-only");
    return false;
  }
  if (Statement* upsert = conn->Prepared(kUpsert)) {
    upsert->Bind(1, key);
    upsert->Bind(2, jsonText);
    if (upsert->Step() == SQLITE_DONE) return true;
  }
  ReportError(file, key, conn->LastError());
  return false;
}

bool KeyValueStore::Commit(const std::vector<Change>& changes, const std::string& file) {
  for (const Change& c : changes) {
    if (c.jsonText && !nlohmann::json::accept(*c.jsonText)) {
      ReportError(file, c.key, "refused to save a value that is not JSON");
      return false;
    }
  }
  Connection* conn = Open(file, true, nullptr);
  if (!conn) return false;
  if (conn->readOnly) {
    ReportError(file, changes.empty() ? "" : changes.front().key, "the store is read-only");
    return false;
  }
  auto step = [conn](const Change& c) {
    Statement* st = conn->Prepared(c.jsonText ? kUpsert : kDelete);
    if (!st) return false;
    st->Bind(1, c.key);
    if (c.jsonText) st->Bind(2, *c.jsonText);
    return st->Step() == SQLITE_DONE;
  };
  // NOTE: Exec marks the connection broken on failure; a failed BEGIN or COMMIT here is a
  // write that failed, not a file that cannot be used, so the mark is taken back.
  auto exec = [conn](const char* sql) {
    const bool ok = conn->Exec(sql);
    std::string why = conn->broken;
    if (!ok) conn->broken.clear();
    return std::make_pair(ok, why);
  };
  auto [begun, why] = exec("BEGIN IMMEDIATE");
  if (!begun) {
    ReportError(file, "", why);
    return false;
  }
  for (const Change& c : changes) {
    if (step(c)) continue;
    const std::string error = conn->LastError();
    exec("ROLLBACK");
    ReportError(file, c.key, error);
    return false;
  }
  auto [committed, commitWhy] = exec("COMMIT");
  if (committed) return true;
  exec("ROLLBACK");
  ReportError(file, "", commitWhy);
  return false;
}

bool KeyValueStore::CopyRaw(const std::string& from, const std::string& to,
                            const std::string& file) {
  Connection* conn = Open(file, false, nullptr);
  if (!conn) return false;
  if (Statement* copy = conn->Prepared(kCopy)) {
    copy->Bind(1, from);
    copy->Bind(2, to);
    if (copy->Step() == SQLITE_DONE) return sqlite3_changes(conn->db) == 1;
  }
  ReportError(file, to, conn->LastError());
  return false;
}

bool KeyValueStore::KeyExists(const std::string& key, const std::string& file) {
  return LoadRaw(key, file).has_value();
}

bool KeyValueStore::FileExists(const std::string& file) {
  std::optional<std::filesystem::path> path = PathOf(file);
  std::error_code ec;
  return path && std::filesystem::is_regular_file(*path, ec);
}

bool KeyValueStore::DeleteKey(const std::string& key, const std::string& file) {
  Connection* conn = Open(file, false, nullptr);
  if (!conn) return false;
  Statement* remove = conn->Prepared(kDelete);
  if (remove) {
    remove->Bind(1, key);
    if (remove->Step() == SQLITE_DONE) return sqlite3_changes(conn->db) > 0;
  }
  ReportError(file, key, conn->LastError());
  return false;
}

void KeyValueStore::Checkpoint() {
  for (auto& [file, conn] : connections_) {
    if (!conn->broken.empty() || conn->readOnly) continue;
    int rc =
        sqlite3_wal_checkpoint_v2(conn->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) ReportError(file, "", conn->LastError());
  }
}

}  // namespace engine
