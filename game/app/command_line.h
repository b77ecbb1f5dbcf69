#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The game's command line, parsed. Every flag is optional; see Usage().
struct CommandLine {
  bool help = false;
  bool headless = false;
  std::optional<int> frames;  // --frames N: run N frames, then exit
  bool autoplay = false;
  bool difficulty = false;                    // --difficulty: the player models measure stages
  std::optional<int> tries;                   // --tries N (with --difficulty)
  std::optional<int> jobs;                    // --jobs N (with --difficulty)
  std::string shapeDir;                       // --shape DIR (with --difficulty)
  std::optional<std::pair<int, int>> levels;  // --levels A-B
  std::uint64_t seed = 1;
  std::string reportPath;         // --report FILE.json
  int stopAtTurn = 0;             // --stop-at-turn N (with --autoplay)
  std::string screenshotPath;     // --screenshot FILE.png
  std::string scene;              // --scene NAME
  std::string contactSheetDir;    // --contact-sheet DIR
  std::string dataDir;            // --data-dir DIR
  std::string assetsDir;          // --assets DIR
  std::string lang;               // --lang en|zh-Hans|zh-Hant
  int width = 540, height = 960;  // --size WxH
  bool checkAssets = false;
  bool devLog = false;             // --dev-log: diagnostic lines on
  bool product = false;            // --product: product switches (no test config)
  std::string remoteConfig;        // --remote-config FILE|URL
  std::string analyticsLog;        // --analytics-log FILE
  std::string analyticsCollector;  // --analytics-collector URL
  std::string referrerHost;        // --referrer-host HOST
  std::string attributionDoc;      // --attribution FILE

  // Parses argv; on a bad or unknown flag returns nothing and sets `error`.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  static std::string Usage(const std::string& program);
};

}  // namespace game
