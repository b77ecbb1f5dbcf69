#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

// How the player was acquired, as the attribution service reports it.
struct AttributionInfo {
  std::string trackerName, trackerToken, network, campaign, adgroup, creative, clickLabel, adid;

  // The non-empty fields in the report's order ("trackerName" … "adid").
  std::vector<std::pair<std::string, std::string>> Fields() const;
};

// The attribution service. On the desktop it is a stand-in: it reports the attribution and
// the advertising id of a document it is fed (a file named by a setting, or Feed in tests),
// never anything of the machine. Callbacks run on the main thread, from Poll.
class AttributionService {
 public:
  struct Config {
    std::string appToken;  // never written anywhere
    bool production = false;
    std::string logLevel = "Info";
    std::string document;  // JSON file: the AttributionInfo fields by name
  };

  void SetAdidCallback(std::function<void(const std::string&)> callback) {
    onAdid_ = std::move(callback);
  }
  void SetAttributionCallback(std::function<void(const AttributionInfo&)> callback) {
    onAttribution_ = std::move(callback);
  }

  // Starts the service; false (and `error` says why, naming the file) when the document
  // cannot be read or the app token is missing. Once.
  bool Start(const Config& config, std::string& error);
  // Reports `info` (and its adid) on the next Poll, as a changed attribution.
  void Feed(AttributionInfo info);
  // Runs what the service has to report.
  void Poll();

  bool isStarted() const { return started_; }
  bool isProduction() const { return production_; }

 private:
  bool started_ = false;
  bool production_ = false;
  std::optional<AttributionInfo> pending_;
  std::function<void(const std::string&)> onAdid_;
  std::function<void(const AttributionInfo&)> onAttribution_;
};

}  // namespace game
