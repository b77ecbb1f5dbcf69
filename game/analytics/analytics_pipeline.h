#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/analytics/otlp_logs_body.h"
#include "game/analytics/queued_event.h"

namespace game {

class EventQueueFile;

// Carries queued events to the collector. The main thread only appends to a list in memory
// (Enqueue); a worker thread moves them to the queue file at once, then posts the oldest in
// batches to {collector}/v1/logs and removes them when the collector took them (2xx). A
// failed post (no answer, a stall past the time limit, any other status, a redirect) keeps
// the batch and waits before the next try, twice as long each time up to a limit. Stopping
// (the destructor) aborts a post in flight, writes what is still in memory to the file and
// joins the worker; what was queued goes out after the next start.
class AnalyticsPipeline {
 public:
  struct Options {
    std::filesystem::path queueFile;  // empty: the queue lives in memory
    std::string collector;            // base address; empty: nothing is posted
    std::string caFile;
    OtlpResource resource;
    std::map<std::string, std::string> tokens;  // attribution tokens by event name
    std::size_t queueCap = 20000;
    std::size_t batchSize = 500;
    std::chrono::milliseconds requestTimeout{10000};
    std::chrono::milliseconds retryFirst{1000};
    std::chrono::milliseconds retryMax{60000};
    bool held = false;  // starts held (SetHeld)
  };

  struct Stats {
    std::size_t onDisk = 0;        // in the queue file
    std::size_t inMemory = 0;      // not yet written to it
    std::int64_t dropped = 0;      // over the cap, ever (kept in the file)
    std::int64_t delivered = 0;    // taken by the collector, this run
    std::int64_t failedPosts = 0;  // this run
    std::string lastError;         // of the last failed post; never holds a body or a token
  };

  explicit AnalyticsPipeline(Options options);
  ~AnalyticsPipeline();
  AnalyticsPipeline(const AnalyticsPipeline&) = delete;
  AnalyticsPipeline& operator=(const AnalyticsPipeline&) = delete;

  // Main thread: no I/O, one short lock.
  void Enqueue(QueuedEvent event);
  // A collector named later (the remote settings); wakes the worker. Empty: stop posting.
  void SetCollector(std::string collector);
  // Held: nothing is posted (the events stay queued) until released. For a build or a player
  // that does not allow reports, so what an earlier run queued does not leave either.
  void SetHeld(bool held);
  // Why the collector address is refused, or "" when it can be used.
  static std::string CheckCollector(const std::string& collector);

  // Waits until nothing is in memory and either the file is empty or the worker is waiting
  // to retry (tests); false on time-out.
  bool WaitSettled(std::chrono::milliseconds timeout);
  Stats stats() const;
  std::string problem() const;  // why the queue file could not be opened, or ""

 private:
  void Run();
  // Writes the events in memory to the file; the lock is held on entry and exit.
  void Persist(std::unique_lock<std::mutex>& lock);
  // Posts batches while there are some and the collector takes them; false after a failure.
  bool SendAll(std::unique_lock<std::mutex>& lock);

  Options options_;
  std::unique_ptr<EventQueueFile> file_;
  std::string problem_;
  std::atomic<bool> stopping_ = false;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable settled_;
  std::vector<QueuedEvent> pending_;
  bool working_ = false;
  bool held_ = false;
  bool waitingRetry_ = false;
  std::chrono::steady_clock::time_point retryAt_{};
  std::chrono::milliseconds backoff_{0};
  Stats stats_;
  std::thread worker_;
};

}  // namespace game
