/*
 * Draws a radial fill squeezed into half a turn, and builds such a fill from a layout's JSON
 * fields. Draw changes the image's fill settings only while the base class draws, then puts them
 * back, so callers and tweens keep seeing amounts from 0 to 1.
 */
#include "game/screens/booster_wheel_fill.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"

namespace game {

BoosterWheelFill::BoosterWheelFill() {
  SetType(Type::Filled);
  SetFillMethod(FillMethod::Radial360);
}

void BoosterWheelFill::Draw(engine::DrawList& list) {
  // The image draws a full turn for an amount of 1: draw half of it for the moment, or the
  // rest of the half turn from the opposite origin the other way round.
  const float amount = fillAmount();
  const int origin = fillOrigin();
  const bool clockwise = fillClockwise();
  if (coversRest_) {
    // Origins are numbered 0 to 3 round the image, so adding 2 gives the opposite side: 0 becomes
    // 2, and 3 becomes 1. With amount 0.6 the cover is 0.2 of a turn, or 72 degrees, which meets
    // the 108 degrees that the plain fill draws for the same amount.
    SetFillOrigin((origin + 2) % 4);
    SetFillClockwise(!clockwise);
    SetFillAmount((1.0f - amount) * 0.5f);
  } else {
    SetFillAmount(amount * 0.5f);
  }
  Image::Draw(list);
  // Without this restore, the next Draw would halve an amount already halved.
  SetFillAmount(amount);
  SetFillOrigin(origin);
  SetFillClockwise(clockwise);
}

namespace {

// Returns an empty string on success. On failure it returns the message and leaves `out`
// untouched.
std::string ReadColor(const nlohmann::json& text, engine::Color& out) {
  std::optional<engine::Color> c;
  if (text.is_string()) c = engine::Color::FromHex(text.get<std::string>());
  if (!c) return "color: expected \"#RRGGBB[AA]\", got " + text.dump();
  out = *c;
  return {};
}

}  // namespace

// Returns an empty string on success, or a message at the first bad field. The component is added
// before any field is read, so after an error it stays on the object with the fields applied so
// far.
std::string BoosterWheelFill::Make(engine::GameObject& object, const nlohmann::json& fields) {
  BoosterWheelFill& fill = object.AddComponent<BoosterWheelFill>();
  if (auto it = fields.find("sprite"); it != fields.end()) {
    if (!it->is_string()) return "sprite: expected a sprite name";
    fill.SetSprite(std::string_view(it->get_ref<const std::string&>()));
  }
  engine::Color color = fill.color();
  if (auto it = fields.find("color"); it != fields.end()) {
    if (std::string e = ReadColor(*it, color); !e.empty()) return e;
  }
  if (auto it = fields.find("alpha"); it != fields.end()) {
    if (!it->is_number()) return "alpha: expected a number";
    // Read after the color, so it replaces the alpha given there: "#FF000080" with alpha 1 comes
    // out opaque.
    color.a = it->get<float>();
  }
  fill.SetColor(color);
  if (auto it = fields.find("fillOrigin"); it != fields.end()) {
    // The type is tested first, because get<int> throws on a JSON value that is not a number.
    if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 3)
      return "fillOrigin: expected 0 to 3";
    fill.SetFillOrigin(it->get<int>());
  }
  if (auto it = fields.find("clockwise"); it != fields.end()) {
    if (!it->is_boolean()) return "clockwise: expected true or false";
    fill.SetFillClockwise(it->get<bool>());
  }
  if (auto it = fields.find("fillAmount"); it != fields.end()) {
    if (!it->is_number()) return "fillAmount: expected a number";
    fill.SetFillAmount(it->get<float>());
  }
  if (auto it = fields.find("coversRest"); it != fields.end()) {
    if (!it->is_boolean()) return "coversRest: expected true or false";
    fill.SetCoversRest(it->get<bool>());
  }
  // Touches pass through unless the layout asks otherwise.
  fill.SetRaycastTarget(false);
  if (auto it = fields.find("raycastTarget"); it != fields.end()) {
    if (!it->is_boolean()) return "raycastTarget: expected true or false";
    fill.SetRaycastTarget(it->get<bool>());
  }
  return {};
}

}  // namespace game
