#pragma once

#include "game/board/logica.h"

namespace game {

// The triangle brick: its number sits in the corner of the right angle, in a smaller size.
class Logica2 : public Logica {
 public:
  static constexpr float kFontSize = 25;

  void Initialize(int32_t type) override;
};

}  // namespace game
