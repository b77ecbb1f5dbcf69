#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

// Paints the skin screen's pictures ahead of need, a few a frame, so the screen opens within
// one frame: the cells' and the preview's layout pictures and every skin's ball, brick and
// shard. Put it on the home screen; it removes nothing and stops once all are painted.
class SkinPictures : public engine::Component {
 public:
  static constexpr int kPerFrame = 4;

  // The pictures the skin screen shows, each once.
  static std::vector<std::string> Names();

  void Start() override;

 private:
  engine::Routine Paint();
};

}  // namespace game
