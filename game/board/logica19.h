#pragma once

#include "game/board/logica.h"

namespace game {

// The blocker: a solid block without a number that neither hits nor blasts remove.
class Logica19 : public Logica {
 public:
  void Initialize(int32_t type) override;
  bool OnCollision(int32_t life) override;
  void OnBreaked(engine::GameObject* collision) override;
};

}  // namespace game
