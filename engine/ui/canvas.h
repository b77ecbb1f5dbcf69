#pragma once

#include "engine/core/vec2.h"
#include "engine/render/sorting_group.h"

namespace engine {

// A UI root or a nested sorting scope.
//
// A root canvas (one with no canvas above it) maps canvas units to world units: its rect is
// the screen in canvas units and its scale turns them into world units, so that at the
// reference shape 1920 canvas units span the camera's 10 world units. The screen is fitted to
// the reference resolution by the match factor: 0 matches the width, 1 the height, values in
// between blend the two on a log scale. A nested canvas only gives its subtree a sorting order
// when it overrides sorting.
class Canvas : public SortingGroup {
 public:
  static constexpr Vec2 kReferenceResolution{1080, 1920};

  Vec2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vec2 r);
  float matchWidthOrHeight() const { return match_; }
  // Clamped to 0..1.
  void SetMatchWidthOrHeight(float match);

  // True when no canvas encloses this one.
  bool isRootCanvas() const;
  // Screen pixels per canvas unit for a screen of `screen` pixels under the match rule.
  float ScaleFactor(Vec2 screen) const;
  // Fits a root canvas to the camera's screen now (done on enable and every LateUpdate).
  void Fit();

  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  Vec2 referenceResolution_ = kReferenceResolution;
  float match_ = 1;
};

}  // namespace engine
