#pragma once

#include "game/board/logica.h"

namespace game {

// The plain numbered brick (also the wide and tall ones): breaks with a break effect.
class Logica1 : public Logica {
 public:
  void OnBreaked(engine::GameObject* collision) override;
};

}  // namespace game
