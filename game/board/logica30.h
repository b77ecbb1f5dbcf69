#pragma once

#include "game/board/logica.h"

namespace game {

// The invisible grade item: a ball passing through it shows the top turn grade; it leaves the
// board at once, or at the end of the first turn it stands there, and never scores.
class Logica30 : public Logica {
 public:
  static constexpr int kGrade = 6;

  void Initialize(int32_t type) override;
  void OnTrigger(engine::GameObject& other) override;
  bool OnCollision(int32_t life) override;
  void OnFinish() override;
  void OnBreaked(engine::GameObject* collision) override;

 private:
  void GiveBack();

  bool gone_ = false;
};

}  // namespace game
