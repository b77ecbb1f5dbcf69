/*
 * Lays out the active children of an object in rows and columns. LateUpdate compares a hash of the
 * children with the one from the last pass and calls Arrange when it differs or the grid is dirty.
 * The hash covers neither the layout fields nor any sizes, so a change to those needs SetDirty or
 * a direct Arrange.
 */
#include "engine/ui/grid_layout.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"

namespace engine {

namespace {

// Which children are there and shown, in order: the grid arranges again when it changes.
std::size_t Signature(const GameObject& go) {
  std::size_t h = go.childCount();
  for (std::size_t i = 0; i < go.childCount(); ++i) {
    const GameObject* c = go.child(i);
    // Flipping the lowest bit for a shown child feeds the hash a different value when a child is
    // toggled; the mixing below makes the order count too.
    const auto bits = reinterpret_cast<std::uintptr_t>(c) ^ (c->activeSelf() ? 1u : 0u);
    h ^= std::hash<std::uintptr_t>{}(bits) + 0x9e3779b9 + (h << 6) + (h >> 2);
  }
  return h;
}

}  // namespace

std::size_t GridLayout::ActiveCount() const {
  std::size_t n = 0;
  const GameObject& go = gameObject();
  for (std::size_t i = 0; i < go.childCount(); ++i) n += go.child(i)->activeSelf() ? 1 : 0;
  return n;
}

std::size_t GridLayout::rowCount() const {
  const std::size_t cols = static_cast<std::size_t>(std::max(1, columns));
  // Division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
  return (ActiveCount() + cols - 1) / cols;
}

Vec2 GridLayout::CellSize() const {
  // Both sides must be positive; a cell size with one side set is ignored as a whole.
  if (cellSize.x > 0 && cellSize.y > 0) return cellSize;
  const GameObject& go = gameObject();
  for (std::size_t i = 0; i < go.childCount(); ++i) {
    if (go.child(i)->activeSelf()) return go.child(i)->transform().size();
  }
  return {};
}

void GridLayout::LateUpdate() {
  const std::size_t signature = Signature(gameObject());
  if (!dirty_ && signature == lastChildren_) return;
  Arrange();
}

void GridLayout::Arrange() {
  GameObject& go = gameObject();
  dirty_ = false;
  lastChildren_ = Signature(go);
  const std::size_t count = ActiveCount();
  lastCount_ = count;
  // With nothing to place the container keeps its size, even with Fit::Grow.
  if (count == 0) return;
  const std::size_t cols = static_cast<std::size_t>(std::max(1, columns));
  const std::size_t rows = (count + cols - 1) / cols;
  const Vec2 cell = CellSize();
  const float stepX = cell.x + spacing.x;
  const float stepY = cell.y + spacing.y;
  // There is one gap fewer than rows: 3 rows of 100 with spacing 10 and padding 20 need 3 * 110 -
  // 10 + 40 = 360.
  const float tall = static_cast<float>(rows) * stepY - spacing.y + 2 * padding.y;
  const float wide = static_cast<float>(std::min(count, cols)) * stepX - spacing.x + 2 * padding.x;
  RectTransform& area = go.transform();
  float scale = 1;
  if (fit == Fit::Shrink) {
    const Vec2 room = area.size();
    // Starting from 1 and taking the smaller ratio never enlarges: 360 needed in 180 of room gives
    // 0.5.
    if (tall > 0 && room.y > 0) scale = std::min(scale, room.y / tall);
    if (wide > 0 && room.x > 0) scale = std::min(scale, room.x / wide);
  }
  // Must come before `top`, which reads the new height when aligned to the top.
  if (fit == Fit::Grow) area.SetSize({area.size().x, tall});
  const float top = align == Align::Top ? 0.5f * area.size().y - padding.y * scale
                                        : 0.5f * tall * scale - padding.y * scale;
  std::size_t slot = 0;
  for (std::size_t i = 0; i < go.childCount(); ++i) {
    GameObject* child = go.child(i);
    if (!child->activeSelf()) continue;
    const std::size_t row = slot / cols;
    const std::size_t inRow = centerLastRow ? std::min(count - row * cols, cols) : cols;
    // Columns count from the row's middle: three cells give -1, 0, 1, and a centred last row of
    // two gives -0.5, 0.5.
    const float col = static_cast<float>(slot % cols) - 0.5f * static_cast<float>(inRow - 1);
    const float y = top - (static_cast<float>(row) * stepY + 0.5f * cell.y) * scale;
    RectTransform& t = child->transform();
    t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t.SetPivot({0.5f, 0.5f});
    t.SetLocalScale({scale, scale});
    t.SetAnchoredPosition({col * stepX * scale, y});
    ++slot;
  }
}

}  // namespace engine
