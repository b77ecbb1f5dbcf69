/*
 * Drives coroutines: Start() runs one up to its first wait, and each Tick() resumes those whose
 * wait is over while their owner is alive and active. An ended or stopped entry is only marked
 * with id 0; Compact() erases it once tickDepth_ is back to 0, so indexes hold through nested
 * calls. A coroutine can't be destroyed while it executes, so stopping a running one sets
 * stopRequested, which Resume() turns into a false result once control comes back.
 */
#include "engine/core/routine_runner.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {

RoutineRunner::~RoutineRunner() {
  for (Entry& e : entries_) Destroy(e);
}

void RoutineRunner::Destroy(Entry& e) {
  if (e.root) e.root.destroy();
  e.root = {};
  e.id = 0;
}

RoutineId RoutineRunner::Start(Component& owner, Routine routine) {
  if (!routine.valid()) return 0;
  Entry e;
  e.id = nextId_++;
  e.owner = Handle<Component>(&owner);
  e.ownerId = e.owner.id();
  e.root = routine.release();
  // Kept on the heap so that the promise's pointer to it stays good when entries_ grows and moves
  // its entries.
  e.state = std::make_unique<RoutineState>();
  e.state->current = e.root;
  e.root.promise().state = e.state.get();
  RoutineId id = e.id;
  entries_.push_back(std::move(e));
  // Counts as a tick, so a Stop() or nested Start() made by the routine can't compact and shift
  // the index given to Resume().
  ++tickDepth_;
  bool alive = Resume(entries_.size() - 1);
  --tickDepth_;
  if (!alive) {
    if (Entry* x = Find(id)) Destroy(*x);
    id = 0;
  }
  if (tickDepth_ == 0) Compact();
  return id;
}

RoutineRunner::Entry* RoutineRunner::Find(RoutineId id) {
  for (Entry& x : entries_) {
    if (x.id == id) return &x;
  }
  return nullptr;
}

bool RoutineRunner::Resume(std::size_t index) {
  // NOTE: the routine may start others, which grows `entries_`; only the index stays valid
  // (entries are compacted only outside every tick).
  Entry& e = entries_[index];
  e.state->wait = {};
  e.running = true;
  Routine::Handle current = e.state->current;
  current.resume();
  Entry& after = entries_[index];
  after.running = false;
  // The end is judged by the root, not by the handle that was resumed.
  return !after.stopRequested && !after.root.done();
}

bool RoutineRunner::IsDue(const Entry& e) const {
  const RoutineWait& w = e.state->wait;
  if (routine_detail::FrameNow() < w.frame) return false;
  switch (w.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::Frame:
      return true;
    case RoutineWait::Kind::ScaledTime:
      // The tolerance absorbs rounding: with until at 2.0, a clock at 1.9999999995 already counts
      // as due.
      return routine_detail::ScaledNow() + 1e-9 >= w.until;
    case RoutineWait::Kind::RealTime:
      return routine_detail::RealNow() + 1e-9 >= w.until;
    case RoutineWait::Kind::Predicate:
      return w.predicate && w.predicate();
  }
  return true;
}

void RoutineRunner::Stop(RoutineId id) {
  for (Entry& e : entries_) {
    // Dead slots have id 0, so a request to stop 0 must match nothing.
    if (e.id != id || id == 0) continue;
    if (e.running) {
      e.stopRequested = true;
    } else {
      Destroy(e);
    }
  }
  if (tickDepth_ == 0) Compact();
}

void RoutineRunner::StopAll(const Component& owner) {
  ObjectId oid = owner.id();
  for (Entry& e : entries_) {
    if (e.id == 0 || !(e.ownerId == oid)) continue;
    if (e.running) {
      e.stopRequested = true;
    } else {
      Destroy(e);
    }
  }
  if (tickDepth_ == 0) Compact();
}

void RoutineRunner::Tick() {
  ++tickDepth_;
  // Fixed before the loop: with 3 entries, a routine started meanwhile lands at index 3 and is not
  // visited by this tick.
  std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (entries_[i].id == 0) continue;
    // A disabled component keeps its routines; a destroyed or deactivated owner ends them.
    Component* owner = entries_[i].owner.Get();
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      Destroy(entries_[i]);
      continue;
    }
    if (!IsDue(entries_[i])) continue;
    if (!Resume(i)) Destroy(entries_[i]);
  }
  --tickDepth_;
  if (tickDepth_ == 0) Compact();
}

void RoutineRunner::Compact() {
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.id == 0; }),
      entries_.end());
}

bool RoutineRunner::IsRunning(RoutineId id) const {
  return id != 0 &&
         std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
}

std::size_t RoutineRunner::count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.id != 0; }));
}

}  // namespace engine
