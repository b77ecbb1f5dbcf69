#include "game/board/logica2.h"

#include "engine/ui/text.h"
#include "game/board/block.h"

namespace game {

namespace {

struct Corner {
  engine::Vec2 position;
  engine::Vec2 pivot;
};

// Ids 2 to 5: right angle bottom left, top left, top right, bottom right.
Corner CornerOf(int32_t id) {
  switch (id) {
    case 3:
      return {{-15, 15}, {0.25f, 0.75f}};
    case 4:
      return {{15, 15}, {0.75f, 0.75f}};
    case 5:
      return {{15, -15}, {0.75f, 0.25f}};
    default:
      return {{-15, -15}, {0.25f, 0.25f}};
  }
}

}  // namespace

void Logica2::Initialize(int32_t type) {
  Logica::Initialize(type);
  if (!block || !block->TxtLife) return;
  // The brick puts position and pivot (and the size) back when it shows its next brick.
  const Corner c = CornerOf(block->id);
  engine::RectTransform& t = block->TxtLife->transform();
  t.SetAnchoredPosition(c.position);
  t.SetPivot(c.pivot);
  block->TxtLife->SetFontSize(kFontSize);
}

}  // namespace game
