#pragma once

#include "game/board/logica.h"

namespace game {

// The gate: open, it is hit like any brick; closed, its panels cover it and one-point hits
// take nothing. It changes state at the end of every turn. Breaking hits, blasts, bombs and
// the earthquake break it whatever its state.
class Logica11 : public Logica {
 public:
  static constexpr float itemWith = 80;
  static constexpr float kSlide = itemWith / 3;  // how far each panel moves aside
  static constexpr float kSlideSeconds = 0.3f;

  void Initialize(int32_t type) override;
  bool OnCollision(int32_t life) override;
  void OnFinish() override;
  void OnBreaked(engine::GameObject* collision) override;
  // Puts the gate open or closed at once (a resumed stage).
  void ShowOpen(bool open);

 private:
  // Moves both panels to their open or closed place over `seconds` (0: at once).
  void SlidePanels(bool open, float seconds);

  float closedLeftX_ = 0;
  float closedRightX_ = 0;
};

}  // namespace game
