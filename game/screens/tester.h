#pragma once

#include "engine/core/component.h"

namespace game {

// Brings the managers up for development scenes that skip the loading screen: the saved
// record, the tables, the texts, the effect pools, the board and the timers, in that order.
class Tester : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
