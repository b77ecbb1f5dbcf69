/*
 * Expands the event list into a switch with one case per member, each returning that member's
 * spelling as a literal.
 */
#include "game/analytics/analyic_type.h"

namespace game {

std::string_view AnalyicTypeName(AnalyicType type) {
  switch (type) {
#define BV_ANALYIC_CASE(name, value) \
  case AnalyicType::name:            \
    return #name;
    BV_ANALYIC_TYPES(BV_ANALYIC_CASE)
#undef BV_ANALYIC_CASE
  }
  // Reached only by a number cast to the enum without a matching member, such as 2.
  return {};
}

}  // namespace game
