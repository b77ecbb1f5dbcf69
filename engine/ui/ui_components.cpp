/*
 * Builds UI components from the JSON fields of a layout and registers the builders by type name. A
 * builder adds its component, reads optional fields over the defaults through the Read overloads,
 * applies them and returns an error text, empty on success. FirstError chains the readers so that
 * the first problem is the one reported. An error does not remove the component, which stays on
 * the object with whatever was applied. Child objects are given as paths only, because they are
 * looked up later, when the components wake.
 */
#include "engine/ui/ui_components.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/res/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/input_blocker.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Field readers: absent fields keep `out`; a field of the wrong kind returns an error text.
std::string Read(const json& f, const char* key, bool& out) {
  // Tested first because operator[] on a const json requires the key to exist.
  if (!f.contains(key)) return {};
  if (!f[key].is_boolean()) return std::string(key) + ": expected true or false";
  out = f[key].get<bool>();
  return {};
}

std::string Read(const json& f, const char* key, float& out) {
  if (!f.contains(key)) return {};
  // Whole numbers pass too, so 1 and 1.0 are both accepted for a float.
  if (!f[key].is_number()) return std::string(key) + ": expected a number";
  out = f[key].get<float>();
  return {};
}

std::string Read(const json& f, const char* key, int& out) {
  if (!f.contains(key)) return {};
  // A number written with a decimal point is refused, even 3.0, rather than cut to an int.
  if (!f[key].is_number_integer()) return std::string(key) + ": expected a whole number";
  out = f[key].get<int>();
  return {};
}

std::string Read(const json& f, const char* key, std::string& out) {
  if (!f.contains(key)) return {};
  if (!f[key].is_string()) return std::string(key) + ": expected a text";
  out = f[key].get<std::string>();
  return {};
}

std::string Read(const json& f, const char* key, Color& out) {
  std::string text;
  if (!f.contains(key)) return {};
  // Reads through the text overload, so a value that is not a string gets that reader's message.
  // `out` changes only once the hex form has parsed.
  if (auto e = Read(f, key, text); !e.empty()) return e;
  auto c = Color::FromHex(text);
  if (!c) return std::string(key) + ": expected \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"";
  out = *c;
  return {};
}

std::string Read(const json& f, const char* key, Vec2& out) {
  if (!f.contains(key)) return {};
  const json& v = f[key];
  // The size is checked before the elements, as indexing past the end of a const array is
  // undefined.
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
    return std::string(key) + ": expected [x, y]";
  }
  out = {v[0].get<float>(), v[1].get<float>()};
  return {};
}

// Runs readers in order and stops at the first error.
template <class... Fns>
std::string FirstError(Fns&&... fns) {
  // The fold over the comma operator runs left to right. Once e is set, the remaining readers are
  // not called and their variables keep their defaults.
  std::string e;
  ((e.empty() ? (void)(e = fns()) : (void)0), ...);
  return e;
}

std::string MakeCanvas(GameObject& go, const json& f) {
  Canvas& c = go.AddComponent<Canvas>();
  int order = 0;
  // Giving a sorting order turns overriding on by itself: "sortingOrder": 5 alone yields order 5
  // with override on. An explicit "overrideSorting" is read afterwards and wins.
  bool override = f.contains("sortingOrder");
  float match = c.matchWidthOrHeight();
  Vec2 ref = c.referenceResolution();
  std::string e = FirstError([&] { return Read(f, "sortingOrder", order); },
                             [&] { return Read(f, "overrideSorting", override); },
                             [&] { return Read(f, "match", match); },
                             [&] { return Read(f, "referenceResolution", ref); });
  // Applied even after an error: fields read before it take effect, the others keep their
  // defaults.
  c.SetSortingOrder(order);
  c.SetOverrideSorting(override);
  c.SetMatchWidthOrHeight(match);
  c.SetReferenceResolution(ref);
  return e;
}

std::string ReadGraphic(Graphic& g, const json& f) {
  Color color = g.color();
  // A negative value marks "alpha" as not given.
  float alpha = -1;
  bool raycast = g.raycastTarget();
  std::string e =
      FirstError([&] { return Read(f, "color", color); }, [&] { return Read(f, "alpha", alpha); },
                 [&] { return Read(f, "raycastTarget", raycast); });
  // "alpha" replaces the alpha within "color": "#FF000080" with "alpha": 1 is opaque red.
  if (alpha >= 0) color.a = alpha;
  g.SetColor(color);
  g.SetRaycastTarget(raycast);
  return e;
}

// Sets the picture type and the fill method, both optional, with simple and horizontal as
// defaults. The type is applied before the method is checked, so a bad "fillMethod" still leaves
// the new type in place.
std::string ReadImageType(Image& image, const json& f) {
  std::string type, method;
  if (auto e = FirstError([&] { return Read(f, "type", type); },
                          [&] { return Read(f, "fillMethod", method); });
      !e.empty()) {
    return e;
  }
  // "type" is also the component's own type name in a layout file; "imageType" names the
  // picture type without that clash.
  if (type == "Image") type.clear();
  // Read into the same variable, so "imageType" wins over "type" when both are given, and "type":
  // "Image" alone ends as simple.
  if (auto e = Read(f, "imageType", type); !e.empty()) return e;
  if (type == "simple" || type.empty())
    image.SetType(Image::Type::Simple);
  else if (type == "sliced")
    image.SetType(Image::Type::Sliced);
  else if (type == "filled")
    image.SetType(Image::Type::Filled);
  else
    return "type: expected \"simple\", \"sliced\" or \"filled\", got \"" + type + "\"";
  if (method == "horizontal" || method.empty())
    image.SetFillMethod(Image::FillMethod::Horizontal);
  else if (method == "vertical")
    image.SetFillMethod(Image::FillMethod::Vertical);
  else if (method == "radial360")
    image.SetFillMethod(Image::FillMethod::Radial360);
  else
    return "fillMethod: expected \"horizontal\", \"vertical\" or \"radial360\", got \"" + method +
           "\"";
  return {};
}

std::string MakeImage(GameObject& go, const json& f) {
  Image& image = go.AddComponent<Image>();
  std::string sprite;
  int origin = image.fillOrigin();
  float amount = image.fillAmount();
  bool clockwise = image.fillClockwise(), aspect = image.preserveAspect();
  std::string e = FirstError(
      [&] { return ReadGraphic(image, f); }, [&] { return ReadImageType(image, f); },
      [&] { return Read(f, "sprite", sprite); }, [&] { return Read(f, "fillOrigin", origin); },
      [&] { return Read(f, "fillAmount", amount); },
      [&] { return Read(f, "clockwise", clockwise); },
      [&] { return Read(f, "preserveAspect", aspect); });
  // Without a name SetSprite is not called and the image keeps its initial sprite state.
  if (!sprite.empty()) image.SetSprite(std::string_view(sprite));
  image.SetFillOrigin(origin);
  image.SetFillAmount(amount);
  image.SetFillClockwise(clockwise);
  image.SetPreserveAspect(aspect);
  return e;
}

// "outline" may be a switch or a colour, and a colour also switches it on. Unlike the plain fields
// of MakeText, the result goes straight into the text.
std::string ReadOutline(Text& text, const json& f) {
  float distance = text.outlineDistance();
  if (auto e = Read(f, "outlineDistance", distance); !e.empty()) return e;
  // A distance without "outline" has no effect, as it is only passed on together with the switch.
  if (!f.contains("outline")) return {};
  if (f["outline"].is_boolean()) {
    text.SetOutline(f["outline"].get<bool>(), text.outlineColor(), distance);
    return {};
  }
  Color c;
  if (auto e = Read(f, "outline", c); !e.empty())
    return "outline: expected true, false or a colour";
  text.SetOutline(true, c, distance);
  return {};
}

std::string MakeText(GameObject& go, const json& f) {
  Text& text = go.AddComponent<Text>();
  // Set before ReadGraphic, which takes the current value as its default, so texts let pointers
  // through unless the layout says "raycastTarget": true.
  text.SetRaycastTarget(false);
  std::string content, align;
  float size = text.fontSize(), spacing = text.lineSpacing();
  bool wrap = text.wrap(), rich = text.richText();
  std::string e = FirstError(
      [&] { return ReadGraphic(text, f); }, [&] { return Read(f, "text", content); },
      [&] { return Read(f, "size", size); }, [&] { return Read(f, "align", align); },
      [&] { return Read(f, "wrap", wrap); }, [&] { return Read(f, "richText", rich); },
      [&] { return Read(f, "lineSpacing", spacing); }, [&] { return ReadOutline(text, f); });
  Text::Alignment a = text.alignment();
  // Checked only when the readers succeeded, so their error is not overwritten. An unknown name
  // leaves the component's own alignment in a.
  if (e.empty() && !align.empty() && !Text::ParseAlignment(align, a)) {
    e = "align: unknown alignment \"" + align + "\"";
  }
  text.SetText(content);
  text.SetFontSize(size);
  text.SetAlignment(a);
  text.SetWrap(wrap);
  text.SetRichText(rich);
  text.SetLineSpacing(spacing);
  return e;
}

std::string MakeButton(GameObject& go, const json& f) {
  Button& b = go.AddComponent<Button>();
  bool on = b.interactable();
  std::string e = Read(f, "interactable", on);
  b.SetInteractable(on);
  return e;
}

std::string MakeSlider(GameObject& go, const json& f) {
  Slider& s = go.AddComponent<Slider>();
  float value = 0;
  bool on = true;
  std::string fill, handle;
  std::string e = FirstError(
      [&] { return Read(f, "value", value); }, [&] { return Read(f, "interactable", on); },
      [&] { return Read(f, "fill", fill); }, [&] { return Read(f, "handle", handle); });
  // The value is clamped and stored here, but the fill and handle move only when Awake has
  // resolved their paths and applies it again.
  s.SetValueWithoutNotify(value);
  s.SetInteractable(on);
  s.SetFillRectPath(fill);
  s.SetHandleRectPath(handle);
  return e;
}

// The viewport's mask is added when the view wakes, once the tree is complete.
class ViewportMasker : public Component {
 public:
  void Awake() override {
    auto* view = gameObject().GetComponent<ScrollView>();
    // viewport() gives the view's own object until a viewport is set, so the view's Awake has to
    // resolve its path before this one runs, or the mask lands on the wrong object.
    GameObject* vp = view ? view->viewport() : nullptr;
    // A viewport that already has a mask keeps it and gets no second one.
    if (vp && !vp->GetComponent<RectMask>()) vp->AddComponent<RectMask>();
  }
};

std::string MakeScrollView(GameObject& go, const json& f) {
  ScrollView& v = go.AddComponent<ScrollView>();
  std::string content, viewport;
  std::string e = FirstError([&] { return Read(f, "content", content); },
                             [&] { return Read(f, "viewport", viewport); });
  v.SetContentPath(content);
  v.SetViewportPath(viewport);
  // Added after the ScrollView, which it looks up on the same object.
  go.AddComponent<ViewportMasker>();
  return e;
}

// The numeric fields and the flag are read straight into the component, so those before a faulty
// field are already set when the error returns. "align" and "fit" go through strings and are
// matched afterwards, with case mattering.
std::string MakeGridLayout(GameObject& go, const json& f) {
  GridLayout& g = go.AddComponent<GridLayout>();
  std::string align = "top", fit = "none";
  std::string e = FirstError(
      [&] { return Read(f, "cellSize", g.cellSize); },
      [&] { return Read(f, "spacing", g.spacing); }, [&] { return Read(f, "padding", g.padding); },
      [&] { return Read(f, "columns", g.columns); },
      [&] { return Read(f, "centerLastRow", g.centerLastRow); },
      [&] { return Read(f, "align", align); }, [&] { return Read(f, "fit", fit); });
  if (!e.empty()) return e;
  // "columns" is an int, so zero and negative numbers pass the reader and are turned down here.
  if (g.columns < 1) return "columns: expected 1 or more";
  if (align == "top") {
    g.align = GridLayout::Align::Top;
  } else if (align == "middle") {
    g.align = GridLayout::Align::Middle;
  } else {
    return "align: expected \"top\" or \"middle\", got \"" + align + "\"";
  }
  if (fit == "none") {
    g.fit = GridLayout::Fit::None;
  } else if (fit == "grow") {
    g.fit = GridLayout::Fit::Grow;
  } else if (fit == "shrink") {
    g.fit = GridLayout::Fit::Shrink;
  } else {
    return "fit: expected \"none\", \"grow\" or \"shrink\", got \"" + fit + "\"";
  }
  return {};
}

}  // namespace

// The names are the type names a layout uses, so renaming one breaks the layouts that contain it.
void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register("Canvas", MakeCanvas);
  registry.Register("Image", MakeImage);
  registry.Register("Text", MakeText);
  registry.Register("Button", MakeButton);
  registry.Register("Slider", MakeSlider);
  registry.Register("ScrollView", MakeScrollView);
  registry.Register("GridLayout", MakeGridLayout);
  // Takes no fields, so anything in the JSON is ignored and the result is always success.
  registry.Register("RectMask", [](GameObject& go, const json&) {
    go.AddComponent<RectMask>();
    return std::string();
  });
  registry.Register("InputBlocker", [](GameObject& go, const json&) {
    go.AddComponent<InputBlocker>();
    return std::string();
  });
  // The panel's own class is added by the PanelManager when it opens the layout.
  registry.Register("PanelBase", [](GameObject&, const json&) { return std::string(); });
}

}  // namespace engine
