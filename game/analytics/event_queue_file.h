#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/analytics/queued_event.h"

struct sqlite3;

namespace game {

// The analytics events waiting to be sent, on disk: a SQLite file of its own in the data dir
// (WAL, synchronous=NORMAL: an appended batch survives a killed process). At most `cap`
// events are kept; appending beyond it drops the oldest, and the drops are counted in the
// file. Without a path the queue lives in memory only. One thread uses it at a time.
class EventQueueFile {
 public:
  struct Row {
    std::int64_t id = 0;
    QueuedEvent event;
  };

  // Opens (creating) the file; `error` says why when it cannot, and the queue then lives in
  // memory.
  EventQueueFile(const std::filesystem::path& path, std::size_t cap, std::string& error);
  ~EventQueueFile();
  EventQueueFile(const EventQueueFile&) = delete;
  EventQueueFile& operator=(const EventQueueFile&) = delete;

  // Appends `events` in one transaction, then trims to the cap. False when the write failed.
  bool Append(const std::vector<QueuedEvent>& events);
  // Up to `n` of the oldest events. Rows that no longer read as events are removed.
  std::vector<Row> Oldest(std::size_t n);
  // Removes every row up to and including `lastId`.
  bool RemoveThrough(std::int64_t lastId);
  std::size_t Count();
  // Events dropped over the cap (and rows that no longer read), over the file's whole life.
  std::int64_t Dropped();

 private:
  bool Exec(const char* sql);
  void Trim();
  void AddDropped(std::int64_t n);

  sqlite3* db_ = nullptr;
  std::size_t cap_;
};

}  // namespace game
