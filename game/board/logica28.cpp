#include "game/board/logica28.h"

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/render/sorting_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/board/block.h"
#include "game/board/logica_kit.h"

namespace game {

namespace {

// The life number drawn at the top of the brick, above the brick's effects. Undone when the
// brick is given back, so the pooled object shows its next brick's number as usual.
void RaiseLifeNumber(Block& block) {
  engine::Text* text = block.TxtLife;
  if (!text) return;
  const engine::Text::Alignment before = text->alignment();
  text->SetAlignment(engine::Text::Alignment::UpperCenter);
  auto& sorting = text->gameObject().GetOrAddComponent<engine::SortingGroup>();
  const bool overrideBefore = sorting.overrideSorting();
  const int orderBefore = sorting.sortingOrder();
  sorting.SetOverrideSorting(true);
  sorting.SetSortingOrder(1);
  engine::Handle<engine::Text> handle(text);
  engine::Handle<engine::SortingGroup> sortingHandle(&sorting);
  LogicaKit::UndoOnGiveBack(block, [handle, sortingHandle, before, overrideBefore, orderBefore] {
    if (engine::Text* t = handle.Get()) t->SetAlignment(before);
    if (engine::SortingGroup* s = sortingHandle.Get()) {
      s->SetOverrideSorting(overrideBefore);
      s->SetSortingOrder(orderBefore);
    }
  });
}

}  // namespace

void Logica28::Initialize(int32_t type) {
  Logica::Initialize(type);
  if (!block) return;
  RaiseLifeNumber(*block);
  if (block->blockImage) block->blockImage->SetEnabled(false);
  // In the effect container rather than on the brick itself, so that they go with it.
  const engine::Vec2 at = LogicaKit::LifeNumberPosition(*block);
  if (engine::GameObject* n = AttachEfx(kNormalEfx)) {
    n->transform().SetPosition(at);
    norml = n;
  }
  if (engine::GameObject* e = AttachEfx(kEatEfx)) {
    e->transform().SetPosition(at);
    e->SetActive(false);
    eat = e;
  }
}

void Logica28::OnBreaked(engine::GameObject* /*collision*/) {}

}  // namespace game
