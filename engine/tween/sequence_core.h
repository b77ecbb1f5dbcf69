#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween_core.h"

namespace engine {

// Internal: a timeline of nested tweens and callbacks played as one tween.
class SequenceCore final : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }

  double LoopDuration() const override { return duration_; }
  bool Targets(ObjectId target) const override;
  bool StopNested(ObjectId target) override;

  // Timeline building; times in seconds from the start of the timeline.
  void Place(double at, std::unique_ptr<TweenCore> tween);
  void PlaceCallback(double at, std::function<void()> fn);
  void Extend(double seconds) { duration_ += seconds; }
  void ShiftAll(double seconds);
  double end() const { return duration_; }
  double lastStart() const { return lastStart_; }
  // Ids of every nested tween, depth first (the manager forgets them when this one goes).
  void CollectIds(std::vector<std::uint64_t>& out) const;

 protected:
  void Apply(float eased) override { Render(eased * duration_); }
  void CrossLoop(int finished) override;

 private:
  struct Item {
    double start = 0;
    std::unique_ptr<TweenCore> tween;  // null for a callback
    std::function<void()> callback;
    double shown = -1;  // the child position last rendered; -1: never
  };

  // Moves the play head to `time` on the timeline.
  void Render(double time);
  void RenderForward(double time);
  void RenderBackward(double time);
  void Show(Item& item, double time);

  std::vector<Item> items_;  // sorted by start, stable
  double duration_ = 0;
  double lastStart_ = 0;
  double head_ = -1;  // -1: before the start, so callbacks at 0 fire
};

}  // namespace engine
