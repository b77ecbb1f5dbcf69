/*
 * Moves events from memory to disk to the collector on one worker thread. Enqueue adds to pending_
 * and wakes Run, which has Persist append the events to the queue file and then SendAll post the
 * oldest rows and remove them on success. mutex_ guards pending_, stats_ and the retry state, and
 * is released around disk and network work so callers don't wait on either. After construction
 * only the worker uses file_, so it needs no lock.
 */
#include "game/analytics/analytics_pipeline.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/analytics/event_queue_file.h"
#include "game/analytics/http_post.h"

namespace game {

namespace {

// The host of an "http://" address's authority ("localhost", "127.0.0.1", "[::1]").
std::string HostOf(const std::string& url, std::size_t schemeLength) {
  // For "localhost:4318/x" after a scheme of 7 characters, the slash is at 21, so 21 - 7 = 14
  // characters give "localhost:4318" and the port is cut below. When nothing ends the authority,
  // npos less 7 is still huge and takes the rest.
  std::string authority = url.substr(
      schemeLength, url.find_first_of("/?#", schemeLength) - std::min(url.size(), schemeLength));
  // An IPv6 address has colons of its own, so it is cut after its bracket; with no closing one,
  // npos + 1 is 0 and the host comes out empty.
  if (authority.starts_with('[')) return authority.substr(0, authority.find(']') + 1);
  return authority.substr(0, authority.find(':'));
}

std::string LogsAddress(std::string collector) {
  while (collector.ends_with('/')) collector.pop_back();
  return collector + "/v1/logs";
}

}  // namespace

std::string AnalyticsPipeline::CheckCollector(const std::string& collector) {
  if (collector.empty()) return "";
  const std::size_t authorityEnd = collector.find_first_of("/?#", collector.find("//") + 2);
  // HostOf cuts at the first colon and would take "localhost:x@other" for localhost, so user
  // information is refused first.
  if (collector.substr(0, authorityEnd).find('@') != std::string::npos) {
    return "a collector address may not carry a user name or password";
  }
  if (collector.starts_with("https://")) return "";
  if (collector.starts_with("http://")) {
    const std::string host = HostOf(collector, 7);
    if (host == "127.0.0.1" || host == "localhost" || host == "[::1]") return "";
    return "plain http is only for a collector on this machine; use https";
  }
  return "a collector address starts with https://";
}

AnalyticsPipeline::AnalyticsPipeline(Options options) : options_(std::move(options)) {
  if (!CheckCollector(options_.collector).empty()) options_.collector.clear();
  held_ = options_.held;
  file_ = std::make_unique<EventQueueFile>(options_.queueFile, options_.queueCap, problem_);
  stats_.onDisk = file_->Count();
  stats_.dropped = file_->Dropped();
  // Started last, since Run uses the file, the collector and the counts set above.
  worker_ = std::thread([this] { Run(); });
}

AnalyticsPipeline::~AnalyticsPipeline() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so the worker cannot test it, miss the notification and then sleep for
    // good.
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void AnalyticsPipeline::Enqueue(QueuedEvent event) {
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(event));
  }
  wake_.notify_one();
}

void AnalyticsPipeline::SetCollector(std::string collector) {
  {
    std::lock_guard lock(mutex_);
    options_.collector = CheckCollector(collector).empty() ? std::move(collector) : "";
    waitingRetry_ = false;
    backoff_ = std::chrono::milliseconds(0);
  }
  wake_.notify_all();
}

void AnalyticsPipeline::SetHeld(bool held) {
  {
    std::lock_guard lock(mutex_);
    held_ = held;
  }
  wake_.notify_all();
}

void AnalyticsPipeline::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    const bool canSend = !held_ && !options_.collector.empty() && stats_.onDisk > 0;
    if (pending_.empty() && !stopping_) {
      if (!canSend) {
        wake_.wait(lock);
        continue;
      }
      if (waitingRetry_ && wake_.wait_until(lock, retryAt_) == std::cv_status::no_timeout) {
        continue;  // woken early: something new to write, or stopping
      }
    }
    working_ = true;
    // Comes before the stop check so that events still in memory are written on shutdown.
    Persist(lock);
    if (stopping_) break;
    // New events end a retry wait early and get written, but the clock keeps them from being
    // posted before retryAt_.
    if (!held_ && !options_.collector.empty() && stats_.onDisk > 0 &&
        std::chrono::steady_clock::now() >= retryAt_) {
      SendAll(lock);
    }
    working_ = false;
    settled_.notify_all();
  }
  working_ = false;
  settled_.notify_all();
}

void AnalyticsPipeline::Persist(std::unique_lock<std::mutex>& lock) {
  if (pending_.empty()) return;
  // Taking the whole list leaves pending_ empty, so Enqueue can add to it while the batch is
  // written without the lock.
  std::vector<QueuedEvent> batch = std::exchange(pending_, {});
  lock.unlock();
  const bool written = file_->Append(batch);
  const std::size_t onDisk = file_->Count();
  const std::int64_t dropped = file_->Dropped();
  lock.lock();
  stats_.onDisk = onDisk;
  if (dropped > stats_.dropped) {
    engine::Log::Warning("[AnalyticsPipeline] the analytics queue is full: ",
                         dropped - stats_.dropped, " oldest events dropped (", dropped, " in all)");
  }
  stats_.dropped = dropped;
  if (written) return;
  // The disk refused (full, read-only): keep them in memory, within the same cap.
  stats_.lastError = "cannot write the analytics queue file";
  // The batch is older than what arrived meanwhile, so it goes back in front, and the trim below
  // then drops the oldest.
  pending_.insert(pending_.begin(), std::make_move_iterator(batch.begin()),
                  std::make_move_iterator(batch.end()));
  if (pending_.size() > options_.queueCap) {
    const std::size_t over = pending_.size() - options_.queueCap;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(over));
    stats_.dropped += static_cast<std::int64_t>(over);
  }
}

bool AnalyticsPipeline::SendAll(std::unique_lock<std::mutex>& lock) {
  HttpPost post;
  post.url = LogsAddress(options_.collector);
  post.protocols = options_.collector.starts_with("https://") ? "https" : "http";
  post.contentType = "application/json";
  post.caFile = options_.caFile;
  post.timeout = options_.requestTimeout;
  post.stop = &stopping_;
  while (!stopping_ && !held_) {
    lock.unlock();
    std::vector<EventQueueFile::Row> rows = file_->Oldest(options_.batchSize);
    HttpPost::Result result;
    if (!rows.empty()) {
      std::vector<QueuedEvent> events;
      events.reserve(rows.size());
      for (const auto& row : rows) events.push_back(row.event);
      post.body = OtlpLogsBody(options_.resource, events, options_.tokens);
      result = post.Perform();
      // Rows go only after the post succeeded, so a run killed in between posts the same batch
      // again.
      if (result.ok()) file_->RemoveThrough(rows.back().id);
    }
    const std::size_t onDisk = file_->Count();
    lock.lock();
    stats_.onDisk = onDisk;
    if (rows.empty()) return true;
    if (!result.ok()) {
      ++stats_.failedPosts;
      stats_.lastError = result.error;
      // With the default settings the waits run 1, 2, 4, 8, 16, 32 and then 60 seconds; a success
      // starts over at 1.
      backoff_ =
          backoff_.count() == 0 ? options_.retryFirst : std::min(backoff_ * 2, options_.retryMax);
      retryAt_ = std::chrono::steady_clock::now() + backoff_;
      waitingRetry_ = true;
      return false;
    }
    stats_.delivered += static_cast<std::int64_t>(rows.size());
    backoff_ = std::chrono::milliseconds(0);
    waitingRetry_ = false;
    Persist(lock);  // what came in meanwhile goes to disk before the next batch
  }
  return false;
}

bool AnalyticsPipeline::WaitSettled(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return settled_.wait_for(lock, timeout, [this] {
    // Persist empties pending_ before its write is done, so working_ is what shows a batch still
    // on its way.
    return pending_.empty() && !working_ &&
           (stats_.onDisk == 0 || waitingRetry_ || held_ || options_.collector.empty());
  });
}

AnalyticsPipeline::Stats AnalyticsPipeline::stats() const {
  std::lock_guard lock(mutex_);
  Stats s = stats_;
  s.inMemory = pending_.size();
  return s;
}

std::string AnalyticsPipeline::problem() const {
  std::lock_guard lock(mutex_);
  return problem_;
}

}  // namespace game
