/*
 * Runs stages in parallel, one forked process each, with up to `jobs` at a time. A worker hands
 * its line back through a file named after its stage, and the parent reads it once the process has
 * ended. A stop signal only sets a flag, which the loop checks before starting more workers.
 */
#include "game/review/stage_workers.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/scratch_dir.h"

namespace game {

volatile std::sig_atomic_t gStageWorkersStop = 0;

namespace {

void OnStopSignal(int signal) {
  gStageWorkersStop = signal;
}

std::filesystem::path ResultFile(const std::filesystem::path& dir, int stage) {
  return dir / ("stage-" + std::to_string(stage) + ".txt");
}

// The worker: runs `work`, writes its line into `dir` and ends the process.
[[noreturn]] void WorkAndExit(const StageWorkers::Work& work, const std::filesystem::path& dir,
                              int stage) {
  const std::string line = work(stage);
  // A stopped worker writes no file and exits as shells report signals: SIGTERM, 15, gives 143.
  int status = gStageWorkersStop ? 128 + gStageWorkersStop : 0;
  if (!gStageWorkersStop) {
    std::ofstream out(ResultFile(dir, stage));
    out << line << '\n';
    if (!out.flush()) status = 1;
  }
  std::fflush(nullptr);
  // Skips destructors, so the worker does not remove the results folder it shares with the parent.
  std::_Exit(status);
}

}  // namespace

bool StageWorkers::Run(int first, int last, int jobs, const Work& work, const Done& done) {
  // Without SA_RESTART, so that a signal wakes the wait for the workers.
  struct sigaction stop {};
  stop.sa_handler = OnStopSignal;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGINT, &stop, nullptr);
  sigaction(SIGTERM, &stop, nullptr);
  // Output still buffered at the fork would be printed by each worker too.
  std::fflush(nullptr);
  engine::ScratchDir results("stages");
  std::map<pid_t, int> workers;  // pid -> stage
  int next = first;
  bool stopping = false;
  while ((next <= last && !gStageWorkersStop) || !workers.empty()) {
    while (next <= last && !gStageWorkersStop && static_cast<int>(workers.size()) < jobs) {
      const pid_t pid = fork();
      if (pid < 0) {
        std::perror("brickvolley: fork");
        if (workers.empty()) return false;
        // With workers still running, wait for one to end and then try the fork again.
        break;
      }
      if (pid == 0) WorkAndExit(work, results.path(), next);
      workers[pid] = next++;
    }
    // A stopped run asks its workers to stop after the play under way.
    if (gStageWorkersStop && !stopping) {
      stopping = true;
      // Workers inherit the handler, so this sets their own flag instead of killing them.
      for (const auto& [pid, stage] : workers) kill(pid, SIGTERM);
    }
    int status = 0;
    const pid_t ended = waitpid(-1, &status, 0);
    if (ended < 0) {
      if (errno == EINTR) continue;
      break;
    }
    const auto it = workers.find(ended);
    if (it == workers.end()) continue;
    const int stage = it->second;
    workers.erase(it);
    std::optional<std::string> line;
    std::ifstream in(ResultFile(results.path(), stage));
    if (std::string text; WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::getline(in, text))
      line = text;
    // Called in the order workers end, not by stage number; the line is empty when a worker failed
    // or left no result.
    done(stage, line);
  }
  return !gStageWorkersStop;
}

}  // namespace game
