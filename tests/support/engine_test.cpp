/*
 * Gives each test its own engine, data folder and captured log, and takes them down in reverse
 * order. The folder and the log sink must exist before the engine, which may use both from its
 * constructor on.
 */
#include "support/engine_test.h"

#include <cstdlib>
#include <random>

namespace testing_support {

namespace {
std::filesystem::path MakeTempPath() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto p = base / ("bv-test-" + std::to_string(rd()));
    // True only when the folder was newly made, so a name already taken leads to another try.
    if (std::filesystem::create_directories(p)) return p;
  }
}
}  // namespace

TempDir::TempDir() : path_(MakeTempPath()) {}
TempDir::~TempDir() {
  std::error_code ec;
  // The error code keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path EngineTest::AssetsDir() {
  const char* env = std::getenv("BV_ASSETS");
  return env ? std::filesystem::path(env) : std::filesystem::path("assets");
}

std::filesystem::path EngineTest::FixturesDir() {
  const char* env = std::getenv("BV_FIXTURES");
  return env ? std::filesystem::path(env) : std::filesystem::path("tests/fixtures");
}

engine::EngineOptions EngineTest::MakeOptions() {
  engine::EngineOptions o;
  o.assetsDir = AssetsDir();
  o.dataDir = dataDir;
  o.headless = true;
  return o;
}

void EngineTest::SetUp() {
  dataDir = MakeTempPath();
  engine::Log::SetEnabled(true);
  engine::Log::SetSink(
      [this](engine::Log::Level, std::string_view line) { logLines.emplace_back(line); });
  engine = std::make_unique<engine::Engine>(MakeOptions());
}

void EngineTest::RestartEngine() {
  // The old engine must be gone first; assignment alone would build the second one on the same
  // data folder while the first still lives.
  engine.reset();
  engine = std::make_unique<engine::Engine>(MakeOptions());
}

void EngineTest::TearDown() {
  engine.reset();
  // The sink captures this fixture, so it must not outlive it.
  engine::Log::SetSink({});
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

bool EngineTest::LogContains(const std::string& needle) const {
  for (const auto& l : logLines) {
    if (l.find(needle) != std::string::npos) return true;
  }
  return false;
}

}  // namespace testing_support
