#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {

class Component;

// Identifies a started routine, for StopRoutine. 0 is never a routine.
using RoutineId = std::uint64_t;

// Runs every routine of the scene. Each routine belongs to a component and dies with it.
class RoutineRunner {
 public:
  RoutineRunner() = default;
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Starts `routine` for `owner` and runs it at once up to its first wait (so a routine that
  // never waits ends inside this call). Returns 0 when it has already ended.
  RoutineId Start(Component& owner, Routine routine);
  // Stops one routine; stopping a routine from inside itself takes effect at its next wait.
  void Stop(RoutineId id);
  // Stops every routine of `owner` (its destruction or deactivation).
  void StopAll(const Component& owner);
  // Resumes every routine whose wait is over. Routines started during this step wait until
  // their own conditions come true, never earlier than the next frame.
  void Tick();
  bool IsRunning(RoutineId id) const;
  std::size_t count() const;

 private:
  struct Entry {
    RoutineId id = 0;
    Handle<Component> owner;
    ObjectId ownerId{};
    Routine::Handle root;
    std::unique_ptr<RoutineState> state;
    bool running = false;
    bool stopRequested = false;
  };
  bool Resume(std::size_t index);  // false when the routine has ended or was stopped
  Entry* Find(RoutineId id);
  bool IsDue(const Entry& e) const;
  static void Destroy(Entry& e);
  void Compact();

  std::vector<Entry> entries_;
  RoutineId nextId_ = 1;
  int tickDepth_ = 0;
};

}  // namespace engine
