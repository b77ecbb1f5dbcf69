#pragma once

#include "engine/ui/image.h"

namespace engine {

// A transparent image that covers its parent and swallows every touch while its object is
// active. The panel manager's "PointHolder" is one.
class InputBlocker : public Image {
 public:
  InputBlocker() { SetColor(Color::Clear()); }
  void Awake() override;
  // Turns the blocking (its object) on or off.
  void SetBlock(bool on);
  bool isBlocking() const;
};

}  // namespace engine
