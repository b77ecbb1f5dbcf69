#pragma once

#include "game/board/logica.h"

namespace game {

// The giant brick, three cells by three: it loses life (below 0 too) but nothing breaks it.
class Logica18 : public Logica {
 public:
  void OnBreaked(engine::GameObject* collision) override;
};

}  // namespace game
