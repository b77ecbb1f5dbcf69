/*
 * Stores queued events as rows of a SQLite table whose growing ids give their order, with a
 * running drop count in a second table. Append inserts a batch and trims in one transaction;
 * Oldest reads from the front, and RemoveThrough deletes up to a given id. Statements sit in a
 * unique_ptr that finalizes them, and a failed Prepare yields null, which is checked before
 * anything is bound.
 */
#include "game/analytics/event_queue_file.h"

#include <sqlite3.h>

#include <memory>

namespace game {

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
  return Statement(s, sqlite3_finalize);
}

// A failed query and one with no row both give 0, which is what Dropped returns while no count has
// been stored.
std::int64_t SingleInt(sqlite3* db, const char* sql) {
  Statement s = Prepare(db, sql);
  if (!s || sqlite3_step(s.get()) != SQLITE_ROW) return 0;
  return sqlite3_column_int64(s.get(), 0);
}

}  // namespace

EventQueueFile::EventQueueFile(const std::filesystem::path& path, std::size_t cap,
                               std::string& error)
    : cap_(cap) {
  const std::string name = path.empty() ? std::string(":memory:") : path.string();
  if (sqlite3_open(name.c_str(), &db_) != SQLITE_OK) {
    // sqlite3_open usually gives a handle even on failure; it carries the message and must still
    // be closed, in that order.
    error = name + ": " + (db_ ? sqlite3_errmsg(db_) : "cannot open");
    sqlite3_close(db_);
    db_ = nullptr;
    sqlite3_open(":memory:", &db_);
  }
  sqlite3_busy_timeout(db_, 1000);
  Exec("PRAGMA journal_mode=WAL");
  Exec("PRAGMA synchronous=NORMAL");
  // AUTOINCREMENT never hands out a deleted row's id again, so new rows sort after all earlier
  // ones even once the table was emptied.
  if (!Exec("CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "body TEXT NOT NULL)") ||
      !Exec("CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL)")) {
    error = name + ": " + sqlite3_errmsg(db_);
  }
}

EventQueueFile::~EventQueueFile() {
  sqlite3_close(db_);
}

bool EventQueueFile::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool EventQueueFile::Append(const std::vector<QueuedEvent>& events) {
  if (events.empty()) return true;
  // IMMEDIATE takes the write lock at once, so a busy database fails here and not halfway through
  // the batch.
  if (!Exec("BEGIN IMMEDIATE")) return false;
  Statement insert = Prepare(db_, "INSERT INTO events(body) VALUES(?)");
  bool ok = insert != nullptr;
  for (const QueuedEvent& e : events) {
    if (!ok) break;
    const std::string body = e.ToStored();
    // SQLITE_TRANSIENT has SQLite copy the text, since the binding outlives body, which ends with
    // each pass.
    sqlite3_bind_text(insert.get(), 1, body.data(), static_cast<int>(body.size()),
                      SQLITE_TRANSIENT);
    ok = sqlite3_step(insert.get()) == SQLITE_DONE;
    sqlite3_reset(insert.get());
  }
  if (ok) Trim();
  // The final test makes a rollback that succeeds still report failure.
  return Exec(ok ? "COMMIT" : "ROLLBACK") && ok;
}

void EventQueueFile::Trim() {
  // With a cap of 20000 and 20300 rows, over is 300 and the 300 lowest ids are deleted.
  const std::int64_t over =
      SingleInt(db_, "SELECT COUNT(*) FROM events") - static_cast<std::int64_t>(cap_);
  if (over <= 0) return;
  Statement drop =
      Prepare(db_, "DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id LIMIT ?)");
  if (!drop) return;
  sqlite3_bind_int64(drop.get(), 1, over);
  if (sqlite3_step(drop.get()) == SQLITE_DONE) AddDropped(over);
}

void EventQueueFile::AddDropped(std::int64_t n) {
  // The first drop inserts the row and later ones add to it: 5 stored and 3 new give 8.
  Statement count = Prepare(db_,
                            "INSERT INTO meta(key, value) VALUES('dropped', ?) "
                            "ON CONFLICT(key) DO UPDATE SET value = value + excluded.value");
  if (!count) return;
  sqlite3_bind_int64(count.get(), 1, n);
  sqlite3_step(count.get());
}

std::vector<EventQueueFile::Row> EventQueueFile::Oldest(std::size_t n) {
  std::vector<Row> rows;
  std::vector<std::int64_t> unreadable;
  Statement select = Prepare(db_, "SELECT id, body FROM events ORDER BY id LIMIT ?");
  if (!select) return rows;
  sqlite3_bind_int64(select.get(), 1, static_cast<std::int64_t>(n));
  while (sqlite3_step(select.get()) == SQLITE_ROW) {
    const std::int64_t id = sqlite3_column_int64(select.get(), 0);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
    auto event = QueuedEvent::FromStored(text ? text : "");
    if (event) {
      rows.push_back({id, std::move(*event)});
    } else {
      // Only noted here and deleted after the loop, so the table does not change while the select
      // is still stepping through it.
      unreadable.push_back(id);
    }
  }
  // A row that does not read (a file from a newer build, a damaged page) would block the
  // queue for good; it goes, counted with the dropped, and the events after it are sent.
  Statement remove = Prepare(db_, "DELETE FROM events WHERE id = ?");
  for (std::int64_t id : unreadable) {
    if (!remove) break;
    sqlite3_bind_int64(remove.get(), 1, id);
    sqlite3_step(remove.get());
    sqlite3_reset(remove.get());
  }
  if (!unreadable.empty()) AddDropped(static_cast<std::int64_t>(unreadable.size()));
  return rows;
}

bool EventQueueFile::RemoveThrough(std::int64_t lastId) {
  Statement remove = Prepare(db_, "DELETE FROM events WHERE id <= ?");
  if (!remove) return false;
  sqlite3_bind_int64(remove.get(), 1, lastId);
  return sqlite3_step(remove.get()) == SQLITE_DONE;
}

std::size_t EventQueueFile::Count() {
  return static_cast<std::size_t>(SingleInt(db_, "SELECT COUNT(*) FROM events"));
}

std::int64_t EventQueueFile::Dropped() {
  return SingleInt(db_, "SELECT value FROM meta WHERE key = 'dropped'");
}

}  // namespace game
