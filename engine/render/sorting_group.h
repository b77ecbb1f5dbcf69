#pragma once

#include "engine/core/component.h"

namespace engine {

// Gives its object and subtree their own sorting order (a canvas with sorting override, a
// panel's layer). The renderer uses the nearest enclosing group that overrides sorting.
class SortingGroup : public Component {
 public:
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool on) { overrideSorting_ = on; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

 private:
  bool overrideSorting_ = false;
  int sortingOrder_ = 0;
};

}  // namespace engine
