#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Easing curves: the standard Penner set. Each maps progress t in 0..1 to eased progress;
// every curve gives 0 at t = 0 and 1 at t = 1 (Back and Elastic overshoot in between).
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Eased progress for `t`; t is clamped to 0..1 first.
float EaseValue(Ease ease, float t);

// The curve named by `name` as written in layout files ("OutBack", "Linear"); case-sensitive.
// Nothing for an unknown name (callers log it and use their default).
std::optional<Ease> ParseEase(std::string_view name);

// The name ParseEase reads back ("InOutQuad").
std::string_view EaseName(Ease ease);

}  // namespace engine
