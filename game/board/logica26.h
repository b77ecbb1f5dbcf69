#pragma once

#include "game/board/logica.h"

namespace game {

// The ice brick: it shatters at its first hit. The ice effect stays where it stood while the
// brick goes back to the pool with its record closed, so nothing refers to the object any
// more. A shattered ice brick scores only when the brick table makes it a counting brick,
// which keeps such a level winnable; blasts, bombs and the earthquake break it by default.
class Logica26 : public Logica {
 public:
  static constexpr const char* kIceEfx = "ball/eff_hx_ice_02";

  bool OnCollision(int32_t life) override;
  // 1: shatter.
  void ChangeType(int32_t type) override;

 private:
  bool shattered_ = false;
};

}  // namespace game
