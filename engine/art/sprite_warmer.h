#pragma once

#include <deque>
#include <span>
#include <string>
#include <unordered_set>

#include "engine/core/engine_system.h"

namespace engine {

class Engine;

// Paints pictures ahead of need, a slice of each frame, so that a stage starting or a screen
// opening finds its sprites painted instead of painting them all in its first frame.
//
// Pictures are painted in the order they were asked for, after the frame's update, until the
// frame's budget of processor time is spent (one picture at least while any wait). A picture
// painted meanwhile by its screen, or named twice, is painted once; unknown names are skipped
// here and left for their screen to report. Off until SetEnabled (the app turns it on for
// the window and headless runs; tests and screenshots paint what they show, when they show it).
class SpriteWarmer : public EngineSystem {
 public:
  // A third of a drawn frame on the desktop build; the loading screen's fixed wait alone gives
  // 150 such slices.
  static constexpr double kFrameBudgetSeconds = 0.002;

  explicit SpriteWarmer(Engine& engine);

  // The current engine's warmer (created on first use).
  static SpriteWarmer& Of();

  // When off (the default), Want asks for nothing.
  void SetEnabled(bool on) { enabled_ = on; }
  // Queues `names` after those already waiting.
  void Want(std::span<const std::string> names);
  // Pictures still to paint.
  std::size_t waiting() const { return queue_.size(); }
  // The processor time a frame may spend painting (0: one picture a frame).
  void SetFrameBudget(double seconds) { budget_ = seconds; }

  void OnLateFrame() override;

 private:
  Engine& engine_;
  std::deque<std::string> queue_;
  std::unordered_set<std::string> asked_;
  double budget_ = kFrameBudgetSeconds;
  bool enabled_ = false;
};

}  // namespace engine
