#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/res/component_registry.h"
#include "engine/ui/text.h"
#include "game/data/text_utils.h"

namespace game {

// Put on a text widget: shows the text of key `id` (TextUtils path) when it starts, and
// swaps or formats it on request.
//
// Header-only over the widget type so the game data does not link the presentation library;
// screens use CSText (on engine::Text), tests may use a stand-in widget.
template <class TextWidget>
class BasicCSText : public engine::Component {
 public:
  std::string id;
  TextWidget* text = nullptr;
  bool replace = false;

  void Awake() override { text = gameObject().template GetComponent<TextWidget>(); }
  void Start() override {
    if (FindText()) TextUtils::SetMulitText(*text, id);
  }

  // When `id2` is this widget's key: the text of id2 with {0} = value.
  template <class Value>
  void replaceTxt(std::string_view id2, const Value& value) {
    if (id2 != id || !FindText()) return;
    TextUtils::ReplaceMulitText(*text, id2, value);
  }
  // The text of `id` with {0} = value.
  template <class Value>
  void replaceTxt(const Value& value) {
    if (!FindText()) return;
    replace = true;
    TextUtils::ReplaceMulitText(*text, id, value);
  }
  // When this widget shows `oldId`: it shows `newId` from now on.
  void replaceAllTxt(std::string_view oldId, std::string_view newId) {
    if (oldId != id) return;
    id = std::string(newId);
    if (FindText()) TextUtils::SetMulitText(*text, id);
  }

 private:
  bool FindText() {
    if (!text) text = gameObject().template GetComponent<TextWidget>();
    return text != nullptr;
  }
};

using CSText = BasicCSText<engine::Text>;

// Lets layouts carry the component: {"type": "CSText", "id": "common_stage"}.
template <class TextWidget = engine::Text>
void RegisterCSText(engine::ComponentRegistry& registry) {
  registry.Register("CSText", [](engine::GameObject& object, const nlohmann::json& fields) {
    auto id = fields.find("id");
    if (id == fields.end() || !id->is_string()) return std::string("id: expected a text key");
    object.AddComponent<BasicCSText<TextWidget>>().id = id->template get<std::string>();
    return std::string();
  });
}

}  // namespace game
