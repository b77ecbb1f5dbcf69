/*
 * Finds a service's entry by a linear search on its name; a service with no entry counts as not
 * delivered.
 */
#include "game/analytics/analytic_outcome.h"

namespace game {

const AnalyticOutcome::Service* AnalyticOutcome::Find(const std::string& service) const {
  for (const Service& s : services) {
    if (s.name == service) return &s;
  }
  return nullptr;
}

bool AnalyticOutcome::DeliveredTo(const std::string& service) const {
  const Service* s = Find(service);
  return s && s->delivered;
}

}  // namespace game
