#pragma once

#include <functional>
#include <utility>

#include "engine/core/color.h"
#include "engine/core/vec2.h"
#include "engine/tween/tween_core.h"

namespace engine {

// Internal: a tween of one value of type T (float, Vec2, Color) through a getter and a setter.
template <class T>
class Tweener final : public TweenCore {
 public:
  Tweener(std::function<T()> get, std::function<void(T)> set, T endValue, double duration)
      : get_(std::move(get)), set_(std::move(set)), end_(endValue), duration_(duration) {}

  double LoopDuration() const override { return duration_; }

 protected:
  void ReadStart() override { start_ = get_ ? get_() : T{}; }
  void Apply(float eased) override {
    if (set_) set_(Lerp(start_, end_, eased));
  }

 private:
  static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return Vec2::Lerp(a, b, t); }
  static Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

  std::function<T()> get_;
  std::function<void(T)> set_;
  T start_{};
  T end_;
  double duration_;
};

}  // namespace engine
