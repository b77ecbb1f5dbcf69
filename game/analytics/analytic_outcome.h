#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/analytics/analytic_value.h"

namespace game {

// What became of one event at the entry point: dropped there (and why), or what each service
// did with it. Never holds a token.
struct AnalyticOutcome {
  struct Service {
    std::string name;  // "app", "social", "engine", "attribution"
    bool delivered = false;
    std::string why;  // when not delivered: "service not ready", "no attribution row"
  };

  std::string name;
  std::optional<AnalyticParams> params;
  std::string dropped;  // "not a product build", "no consent"; empty when it went on
  std::vector<Service> services;

  // The service's entry, or null when the event never reached it.
  const Service* Find(const std::string& service) const;
  bool DeliveredTo(const std::string& service) const;
};

}  // namespace game
