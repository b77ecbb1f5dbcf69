/*
 * Queues sprite names without repeats and paints them through SpriteLibrary in OnLateFrame, within
 * a budget of processor time.
 */
#include "engine/art/sprite_warmer.h"

#include "engine/art/sprite_library.h"
#include "engine/core/engine.h"
#include "engine/core/thread_clock.h"

namespace engine {

SpriteWarmer::SpriteWarmer(Engine& engine) : engine_(engine) {}

SpriteWarmer& SpriteWarmer::Of() {
  return Engine::Current().Get<SpriteWarmer>();
}

void SpriteWarmer::Want(std::span<const std::string> names) {
  if (!enabled_) return;
  for (const std::string& name : names) {
    // Names stay in asked_ after painting, so each is queued only once.
    if (asked_.insert(name).second) queue_.push_back(name);
  }
}

void SpriteWarmer::OnLateFrame() {
  if (queue_.empty()) return;
  SpriteLibrary& sprites = engine_.Get<SpriteLibrary>();
  const double start = ThreadClock::Seconds();
  bool painted = false;
  while (!queue_.empty()) {
    // Checked only after a paint, so even a budget of 0 paints one.
    if (painted && ThreadClock::Seconds() - start >= budget_) return;
    const std::string name = std::move(queue_.front());
    queue_.pop_front();
    if (sprites.Painted(name) || !sprites.Has(name)) continue;
    sprites.Get(name);
    painted = true;
  }
}

}  // namespace engine
