#pragma once

#include <csignal>
#include <functional>
#include <optional>
#include <string>

namespace game {

// Set by SIGINT and SIGTERM once StageWorkers::Run has begun: work stops after the play under
// way.
extern volatile std::sig_atomic_t gStageWorkersStop;

// Spreads the stages first..last over `jobs` worker processes, one stage a worker at a time.
// Each worker runs `work(stage)` in a process of its own (forked, so the game's singletons
// are its own) and hands back the line it returns; `done(stage, line)` runs in this process as
// each stage ends, in the order they end, with no line when the worker failed or was stopped.
class StageWorkers {
 public:
  using Work = std::function<std::string(int stage)>;
  using Done = std::function<void(int stage, const std::optional<std::string>& line)>;

  // False when stopped by a signal (gStageWorkersStop holds it).
  static bool Run(int first, int last, int jobs, const Work& work, const Done& done);
};

}  // namespace game
