// Brick Volley: command line and engine start.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/command_line.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

int RunHeadless(const engine::CommandLine& cl) {
  engine::EngineOptions options;
  options.seed = cl.seed;
  options.headless = true;
  engine::Engine e(options);
  int frames = cl.frames.value_or(1);
  for (int i = 0; i < frames && !e.quitRequested(); ++i) e.Tick(1.0 / 60.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto cl = engine::CommandLine::Parse(args, error);
  if (!cl) {
    std::fprintf(stderr, "brickvolley: %s\n%s", error.c_str(),
                 engine::CommandLine::Usage("brickvolley").c_str());
    return 2;
  }
  if (cl->help) {
    std::fputs(engine::CommandLine::Usage("brickvolley").c_str(), stdout);
    return 0;
  }
  engine::Log::SetEnabled(cl->devLog);
  if (cl->headless) return RunHeadless(*cl);
  std::fputs("brickvolley: the game window is not available in this build yet\n", stderr);
  return 1;
}
