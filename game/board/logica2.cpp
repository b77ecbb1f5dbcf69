#include "game/board/logica2.h"

#include "engine/ui/text.h"
#include "game/board/block.h"

namespace game {

namespace {

// Ids 2 to 5: right angle bottom left, top left, top right, bottom right. The side of the cell
// the right angle is on, as signs on x and y.
engine::Vec2 CornerOf(int32_t id) {
  switch (id) {
    case 3:
      return {-1, 1};
    case 4:
      return {1, 1};
    case 5:
      return {1, -1};
    default:
      return {-1, -1};
  }
}

// A right triangle on the whole cell (legs w) holds its largest circle, radius (1 - 1/sqrt 2) w,
// touching both legs: its centre lies 0.5 w - r from the cell's centre toward the right angle.
// That is where the number has the most room and reads as inside the triangle.
constexpr float kInCentre = 0.5f - (1.0f - 0.70710678f);

}  // namespace

void Logica2::Initialize(int32_t type) {
  Logica::Initialize(type);
  if (!block || !block->TxtLife) return;
  // The brick puts position and pivot (and the size) back when it shows its next brick.
  engine::RectTransform& t = block->TxtLife->transform();
  t.SetPivot({0.5f, 0.5f});
  t.SetAnchoredPosition(CornerOf(block->id) * (kInCentre * block->transform().rect().width));
  block->TxtLife->SetFontSize(kFontSize);
}

}  // namespace game
