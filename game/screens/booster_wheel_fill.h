#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/ui/image.h"

namespace engine {
class GameObject;
}

namespace game {

// The win-streak gauge's fill: a radial fill over half a turn, so that a full amount sweeps
// the gauge's 180 degrees and each of its five 36-degree segments is a fifth of the amount.
// The amount itself is the image's (SetFillAmount, FillTo); only the drawing halves it.
// With `coversRest` the picture covers the part of the half turn that the amount has not
// reached, from the far end back: a grey cover over the segments still to win.
class BoosterWheelFill : public engine::Image {
 public:
  BoosterWheelFill();
  void Draw(engine::DrawList& list) override;

  bool coversRest() const { return coversRest_; }
  void SetCoversRest(bool on) { coversRest_ = on; }

  // Layout factory. Fields: sprite, color, alpha, fillOrigin (0 bottom, 1 right, 2 top,
  // 3 left), clockwise, fillAmount, coversRest, raycastTarget.
  static std::string Make(engine::GameObject& object, const nlohmann::json& fields);

 private:
  bool coversRest_ = false;
};

}  // namespace game
