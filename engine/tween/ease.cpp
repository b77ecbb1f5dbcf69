/*
 * Maps a progress value from 0 to 1 onto an easing curve, and converts curve ids to and from their
 * text names. EaseValue clamps its input once and hands it to the curve helpers, which count on
 * that range. ParseEase and EaseName scan one table in opposite directions. Nothing here keeps
 * state between calls.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness; each later branch shifts t to the middle of its arc and adds
// that arc's lowest height, so neighbouring arcs meet at 1. For t = 0.5 the second branch applies:
// t becomes about -0.045, giving 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float InPower(float t, int power) {
  float r = 1;
  for (int i = 0; i < power; ++i) r *= t;
  return r;
}
// InPower turned half a circle about the centre: t = 0.5 with power 2 gives 1 - 0.25 = 0.75.
float OutPower(float t, int power) {
  return 1 - InPower(1 - t, power);
}
float InOutPower(float t, int power) {
  return t < 0.5f ? InPower(2 * t, power) / 2 : 1 - InPower(2 - 2 * t, power) / 2;
}

float InElastic(float t) {
  // The ends are returned exactly because the formula misses 0 at t = 0, giving about -0.0005.
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
float OutElastic(float t) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  // Swings past 1 before settling: at t = 0.15 the sine is 1 and the result is about 1.35.
  return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}
float InOutElastic(float t) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  constexpr float c = 2 * kPi / 4.5f;
  if (t < 0.5f) return -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2;
  return std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
}

float Expo(Ease ease, float t) {
  // Without this, InExpo would start at 2^-10, about 0.001, instead of 0.
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  switch (ease) {
    case Ease::InExpo:
      return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    default:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
  }
}

// The square roots need t within 0 to 1; outside it they can go negative and yield NaN.
float Circ(Ease ease, float t) {
  switch (ease) {
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    default:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
  }
}

// Results leave the 0 to 1 range on purpose: InBack at t = 0.5 is about -0.088, OutBack about
// 1.088.
float Back(Ease ease, float t) {
  switch (ease) {
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    default: {
      if (t < 0.5f) return (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2;
      float u = 2 * t - 2;
      return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
  }
}

// A curve without an entry here cannot be parsed, and EaseName reports it as "Linear". The array
// size must grow with the list.
constexpr std::array<std::pair<Ease, std::string_view>, 31> kNames{{
    {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

}  // namespace

float EaseValue(Ease ease, float t) {
  // Only the input is limited; the back and elastic curves may still return values below 0 or
  // above 1.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return InPower(t, 2);
    case Ease::OutQuad:
      return OutPower(t, 2);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return InPower(t, 3);
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return InPower(t, 4);
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return InPower(t, 5);
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InExpo:
    case Ease::OutExpo:
    case Ease::InOutExpo:
      return Expo(ease, t);
    case Ease::InCirc:
    case Ease::OutCirc:
    case Ease::InOutCirc:
      return Circ(ease, t);
    case Ease::InBack:
    case Ease::OutBack:
    case Ease::InOutBack:
      return Back(ease, t);
    case Ease::InElastic:
      return InElastic(t);
    case Ease::OutElastic:
      return OutElastic(t);
    case Ease::InOutElastic:
      return InOutElastic(t);
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Plays the mirrored bounce in the first half and the plain one in the second, each at half
      // height: t = 0.25 gives (1 - 0.765625) / 2, about 0.117.
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

// The match is exact and case-sensitive, so "inquad" or an empty name yields nothing.
std::optional<Ease> ParseEase(std::string_view name) {
  for (const auto& [ease, text] : kNames) {
    if (text == name) return ease;
  }
  return std::nullopt;
}

// The returned view points at a string literal, so it stays valid for the whole run.
std::string_view EaseName(Ease ease) {
  for (const auto& [e, text] : kNames) {
    if (e == ease) return text;
  }
  return "Linear";
}

}  // namespace engine
