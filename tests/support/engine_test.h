#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace testing_support {

// A fresh headless engine per test, with a temporary data dir that is removed afterwards and
// the log captured into `logLines`.
class EngineTest : public ::testing::Test {
 public:
  // Where the shipped assets are (the source tree's assets/).
  static std::filesystem::path AssetsDir();
  // Where the small test data files are (tests/fixtures/).
  static std::filesystem::path FixturesDir();

 protected:
  void SetUp() override;
  void TearDown() override;
  // Rebuilds the engine (a restart of the game on the same data dir).
  void RestartEngine();
  bool LogContains(const std::string& needle) const;

  virtual engine::EngineOptions MakeOptions();

  std::filesystem::path dataDir;
  std::unique_ptr<engine::Engine> engine;
  std::vector<std::string> logLines;
};

// A directory under the system temp dir, removed with this object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
