#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

// The whole content check of `brickvolley --check-assets`: every table and its cross
// references, every level file, every layout and effect file (it parses and names only
// component types the game knows), every sprite and effect a table names (once the tables
// read), and every sprite description. Each fault is one line "file:row:column: message"
// (row and column left out where they mean nothing).
class AssetChecker {
 public:
  explicit AssetChecker(std::filesystem::path assetsDir) : assets_(std::move(assetsDir)) {}

  // Runs every check; returns the faults found (empty: all is well).
  std::vector<std::string> Run();
  // Run, printing the faults and a summary line to `out`; the process exit code (0 or 1).
  int Report(std::ostream& out);

 private:
  void CheckTables(std::vector<std::string>& faults) const;
  void CheckLevels(std::vector<std::string>& faults) const;
  void CheckPrefabs(engine::Engine& e, std::vector<std::string>& faults) const;
  void CheckTableNames(engine::Engine& e, std::vector<std::string>& faults) const;
  void CheckSprites(engine::Engine& e, std::vector<std::string>& faults) const;
  void CheckEconomy(std::vector<std::string>& faults);

  std::filesystem::path assets_;
  std::vector<std::string> economy_;  // the economy's figures, printed by Report
};

}  // namespace game
