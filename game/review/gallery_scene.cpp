/*
 * Builds the pages on which sprites, widgets, texts and effects are looked over. AddGalleryScenes
 * registers one mixed page and a fixed number of sprite and effect pages; a builder makes a canvas
 * and fills it through small helpers that place a child by centre and size. Captions and widgets
 * live on the canvas, while effects are separate scene objects in world units, so their canvas
 * positions are scaled first. The numbered pages ask PageStart for their first entry and stop when
 * it gives none.
 */
#include "game/review/gallery_scene.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/app/scene_catalog.h"
#include "engine/art/sprite_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/fx/particle_system.h"
#include "engine/res/resource_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/data/template_manager.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr int kColumns = 6;
constexpr int kRowsPerPage = 9;
// The page count is fixed because the scenes are registered without an engine to ask for the
// names. Eight pages hold 432 sprites; PageStart warns when there are more.
constexpr int kSpritePages = 8;  // 54 sprites a page
constexpr int kEffectColumns = 4;
constexpr int kEffectRows = 5;
constexpr int kEffectPages = 4;                    // 20 effects a page
constexpr float kCanvasToWorld = 10.0f / 1920.0f;  // camera height 10 units over 1920 canvas units

Color Hex(const char* hex) {
  // Text that does not parse as a colour gives white instead of failing.
  return Color::FromHex(hex).value_or(Color::White());
}

const Color kInk = Hex("#F4F7FF");
const Color kMuted = Hex("#8FA3C8");
const Color kPanel = Hex("#1B2550");

// The parts on the canvas are made here or through Label and Picture, which call it. The parent
// decides both the scene and the place in the hierarchy.
GameObject& Box(GameObject& parent, const char* name, Vec2 centre, Vec2 size) {
  GameObject& g = parent.scene().CreateObject(name, &parent);
  g.transform().SetAnchoredPosition(centre);
  g.transform().SetSizeDelta(size);
  return g;
}

engine::Text& Label(GameObject& parent, const std::string& text, Vec2 centre, Vec2 size,
                    float fontSize, Color color = kInk,
                    engine::Text::Alignment align = engine::Text::Alignment::MiddleCenter) {
  auto& t = Box(parent, "Text", centre, size).AddComponent<engine::Text>();
  t.SetText(text);
  t.SetFontSize(fontSize);
  t.SetAlignment(align);
  t.SetColor(color);
  // Handed back so that a caller can go on to set the outline or the wrapping.
  return t;
}

engine::Image& Picture(GameObject& parent, const char* name, std::string_view sprite, Vec2 centre,
                       Vec2 size) {
  auto& image = Box(parent, name, centre, size).AddComponent<engine::Image>();
  image.SetSprite(sprite);
  return image;
}

GameObject& RootCanvas(engine::Engine& engine) {
  GameObject& root = engine.scene().CreateObject("GalleryCanvas");
  root.AddComponent<engine::Canvas>();
  return root;
}

// A long sprite name broken at the underscore nearest its middle, so it fits under its cell.
std::string TwoLines(const std::string& name) {
  // Names up to this length stay on one line, and so does a longer one without an underscore.
  // "efx_ball_watermelon" has 19 characters and underscores at 3 and 8; 8 is nearer the middle, 9,
  // so it becomes "efx_ball_" over "watermelon".
  constexpr std::size_t kOneLine = 15;
  if (name.size() <= kOneLine) return name;
  std::size_t best = std::string::npos;
  for (std::size_t i = name.find('_'); i != std::string::npos; i = name.find('_', i + 1)) {
    auto off = [&](std::size_t at) {
      // The positions are unsigned, so the smaller is taken from the larger to keep the distance
      // from wrapping round.
      return at > name.size() / 2 ? at - name.size() / 2 : name.size() / 2 - at;
    };
    // A tie keeps the earlier underscore.
    if (best == std::string::npos || off(i) < off(best)) best = i;
  }
  if (best == std::string::npos) return name;
  return name.substr(0, best + 1) + "\n" + name.substr(best + 1);
}

// One cell of the sprite sheet: the sprite fitted into a square, its name under it.
void SpriteCell(GameObject& parent, const std::string& name, Vec2 centre, Vec2 cell) {
  GameObject& g = Box(parent, "Cell", centre, cell);
  auto& back = g.AddComponent<engine::Image>();
  back.SetColor(kPanel);
  // The 56 units taken off make room for the caption. On the sprite sheet a cell is 172 by 192, so
  // the side is 116: raised by 18 the square ends at -40, and the caption below it spans -46 to
  // -94.
  float side = std::min(cell.x, cell.y) - 56;
  auto& image = Picture(g, "Sprite", name, {0, 18}, {side, side});
  image.SetPreserveAspect(true);
  Label(g, TwoLines(name), {0, -cell.y / 2 + 26}, {cell.x - 6, 48}, 18, kMuted).SetWrap(false);
}

void SpriteGrid(GameObject& parent, const std::vector<std::string>& names, std::size_t first,
                std::size_t count, Vec2 cell, float top) {
  // Stops at the end of the page or of the names, whichever comes first, so a last page may be
  // partly filled.
  for (std::size_t i = 0; i < count && first + i < names.size(); ++i) {
    int col = static_cast<int>(i % kColumns), row = static_cast<int>(i / kColumns);
    // The columns are centred on x = 0 and `top` is the upper edge of the first row, not its
    // centre. With cells of 180 by 200 and top 850, the first cell lies at (-450, 750).
    Vec2 centre{(col - (kColumns - 1) / 2.0f) * cell.x, top - (row + 0.5f) * cell.y};
    // Each cell is drawn 8 units smaller than its pitch, which leaves the gaps between cells.
    SpriteCell(parent, names[first + i], centre, cell - Vec2{8, 8});
  }
}

// The text of `key` in English and in Chinese, straight from the language table.
std::pair<std::string, std::string> BothTexts(std::string_view key) {
  const auto* row = TemplateManager::Instance().GetLanguageTemplate().Find(key);
  // A key missing from the table is shown itself in both columns, so the gap can be seen on the
  // page.
  if (!row) return {std::string(key), std::string(key)};
  return {row->en, row->cn};
}

void TextSamples(GameObject& root) {
  Label(root, "Brick Volley gallery", {0, 880}, {1000, 90}, 56).SetOutline(true, Hex("#0A0F24"), 3);
  const char* keys[] = {"common_golden_aim", "common_add_ball", "common_rate", "common_continue"};
  float y = 770;
  for (const char* key : keys) {
    auto [en, cn] = BothTexts(key);
    Label(root, en, {-250, y}, {480, 64}, 40);
    Label(root, cn, {250, y}, {480, 64}, 40, Hex("#FFD54A"));
    y -= 70;
  }
}

// Counts its presses on its label.
class PressCounter : public engine::Component {
 public:
  void Bind(engine::Button& button, engine::Text& label) {
    label_ = &label;
    // The listener keeps a pointer to this component, so the button must not call it after the
    // component is gone. ButtonSample puts both on the same object.
    button.AddListener([this] { label_->SetText("Pressed " + std::to_string(++presses_)); });
  }

 private:
  engine::Text* label_ = nullptr;
  int presses_ = 0;
};

void ButtonSample(GameObject& root) {
  auto& image = Picture(root, "Button", "button_primary", {-300, 400}, {380, 130});
  // Sliced drawing stretches the middle of the sprite and keeps its corners in shape at this size.
  image.SetType(engine::Image::Type::Sliced);
  auto& button = image.gameObject().AddComponent<engine::Button>();
  auto& label = Label(image.gameObject(), "Press me", {0, 0}, {360, 110}, 44);
  image.gameObject().AddComponent<PressCounter>().Bind(button, label);
}

void SliderSample(GameObject& root) {
  GameObject& g = Box(root, "Slider", {200, 400}, {520, 40});
  g.AddComponent<engine::Image>().SetColor(kPanel);
  GameObject& fillArea = Box(g, "FillArea", {0, 0}, {0, 0});
  // Anchors at the parent's opposite corners with a zero size make the area cover the whole
  // slider.
  fillArea.transform().SetAnchors({0, 0}, {1, 1});
  GameObject& fill = Box(fillArea, "Fill", {0, 0}, {0, 0});
  // The right anchor at 0.6 agrees with the value given to the slider below.
  fill.transform().SetAnchors({0, 0}, {0.6f, 1});
  fill.AddComponent<engine::Image>().SetColor(Hex("#3FD0FF"));
  GameObject& handle = Box(g, "Handle", {0, 0}, {64, 64});
  Picture(handle, "Knob", "icon_star", {0, 0}, {64, 64});
  auto& slider = g.AddComponent<engine::Slider>();
  slider.SetFillRect(&fill);
  slider.SetHandleRect(&handle);
  slider.SetValue(0.6f);
  Label(root, "Slider", {200, 340}, {520, 50}, 30, kMuted);
}

// Sweeps its image's fill round and round on real time.
class FillSweep : public engine::Component {
 public:
  void Update() override {
    // Each update counts as a sixtieth of a second, so at 0.2 turns a second the fill comes round
    // after 300 updates. It starts near the quarter that RadialSample sets.
    t_ += 1.0f / 60.0f;
    if (auto* image = gameObject().GetComponent<engine::Image>())
      image->SetFillAmount(std::fmod(0.25f + t_ * 0.2f, 1.0f));
  }

 private:
  float t_ = 0;
};

void RadialSample(GameObject& root) {
  // Made before the filled star so that it lies behind it and shows through where the fill is
  // missing.
  auto& back = Picture(root, "RadialBack", "icon_star_off", {-420, 180}, {170, 170});
  back.SetColor(Hex("#FFFFFF55"));
  auto& fill = Picture(root, "Radial", "icon_star", {-420, 180}, {170, 170});
  fill.SetType(engine::Image::Type::Filled);
  fill.SetFillMethod(engine::Image::FillMethod::Radial360);
  fill.SetFillAmount(0.25f);
  fill.gameObject().AddComponent<FillSweep>();
  Label(root, "Radial fill", {-420, 80}, {220, 40}, 22, kMuted);
}

void ScrollSample(GameObject& root, const std::vector<std::string>& names) {
  Vec2 viewSize{1040, 940};
  GameObject& view = Box(root, "ScrollView", {0, -480}, viewSize);
  view.AddComponent<engine::Image>().SetColor(Hex("#0A1026"));
  GameObject& viewport = Box(view, "Viewport", {0, 0}, {0, 0});
  viewport.transform().SetAnchors({0, 0}, {1, 1});
  viewport.AddComponent<engine::RectMask>();
  Vec2 cell{viewSize.x / kColumns, 190};
  // Rounded up so that a part-filled last row gets its height too: 13 names in 6 columns need 3
  // rows, 570 units.
  int rows = static_cast<int>((names.size() + kColumns - 1) / kColumns);
  float height = rows * cell.y;
  GameObject& content = Box(viewport, "Content", {0, 0}, {viewSize.x, height});
  // The content hangs from the top edge of the viewport by its own top edge, so extra rows reach
  // downwards.
  content.transform().SetAnchors({0.5f, 1}, {0.5f, 1});
  content.transform().SetPivot({0.5f, 1});
  // Cells are placed from the middle of the content, which puts its upper edge at height / 2.
  SpriteGrid(content, names, 0, names.size(), cell, height / 2);
  auto& scroll = view.AddComponent<engine::ScrollView>();
  scroll.SetViewport(&viewport);
  scroll.SetContent(&content);
  // One is the top of the content, so the first row shows at the start.
  scroll.SetVerticalNormalizedPosition(1);
  Label(root, "Every sprite (" + std::to_string(names.size()) + "), drag to scroll", {0, 25},
        {1000, 44}, 28, kMuted);
}

// Shows one effect for review: plays it again half a second after everything in it has
// stopped, so one-shot effects keep showing and looping ones run on. A trail has nothing to
// follow here, so its emitter circles the spot it was given.
class EffectLoop : public engine::Component {
 public:
  // Has to be called after the component is added; until then there is no effect and Update does
  // nothing but count time. The name and place are stored first because Spawn reads them.
  void Setup(std::string name, Vec2 world) {
    name_ = std::move(name);
    world_ = world;
    orbits_ = name_.starts_with("efx_trail_");
    Spawn();
  }
  void Update() override {
    constexpr float kFrame = 1.0f / 60.0f;
    age_ += kFrame;
    if (!current_) return;
    if (orbits_) {
      constexpr float kRadius = 0.45f, kTurnsPerSecond = 0.7f;
      // One circle takes about 86 updates at 0.7 turns a second.
      float a = age_ * kTurnsPerSecond * 6.2831853f;
      current_->transform().SetPosition(world_ + Vec2{std::cos(a), std::sin(a)} * kRadius);
      // A trail skips the idle check, so its first instance is kept and moved, never spawned
      // again.
      return;
    }
    if (Playing(*current_)) {
      // The pause has to be unbroken: one system still playing starts the count again.
      idle_ = 0;
    } else if ((idle_ += kFrame) > 0.5f) {
      Spawn();
    }
  }

 private:
  // Looks through the whole effect, since its systems may sit on child objects. An effect without
  // a particle system counts as stopped and is spawned again after each pause.
  static bool Playing(const GameObject& g) {
    std::vector<engine::ParticleSystem*> systems;
    g.GetComponentsInChildren<engine::ParticleSystem>(systems);
    return std::any_of(systems.begin(), systems.end(), [](auto* ps) { return ps->isPlaying(); });
  }

  void Spawn() {
    // The finished instance goes first, so that the holder has one copy at a time.
    if (current_) gameObject().scene().Destroy(*current_);
    std::string error;
    // The effect file, not a layout of the same name (the skin shop's effect cell is one).
    current_ = engine::ResourceLoader::Of().InstantiateEffect(name_, &gameObject(), &error);
    // With current_ null Update returns early, so a name that fails to load is logged once and not
    // tried again.
    if (!current_) {
      engine::Log::Warning("Gallery: effect ", name_, ": ", error);
      return;
    }
    current_->transform().SetPosition(world_);
    age_ = 0;
    idle_ = 0;
  }

  std::string name_;
  Vec2 world_;
  bool orbits_ = false;
  GameObject* current_ = nullptr;
  float age_ = 0;
  float idle_ = 0;
};

void ShowEffect(engine::Engine& engine, const std::string& name, Vec2 canvas) {
  GameObject& holder = engine.scene().CreateObject(name);
  // The canvas point {-130, 190} becomes about (-0.68, 0.99) in the world. The holder is not a
  // child of the canvas.
  holder.AddComponent<EffectLoop>().Setup(name, canvas * kCanvasToWorld);
}

void EffectSamples(engine::Engine& engine, GameObject& root) {
  struct Sample {
    const char* effect;
    Vec2 canvas;
  };
  const Sample samples[] = {{"efx_ball_watermelon", {-130, 190}},
                            {"efx_game_blockbomd", {140, 190}},
                            {"efx_add_star", {410, 190}}};
  for (const Sample& s : samples) {
    ShowEffect(engine, s.effect, s.canvas);
    Label(root, s.effect, s.canvas - Vec2{0, 110}, {260, 40}, 22, kMuted);
  }
}

void EnsureTables() {
  auto& templates = TemplateManager::Instance();
  if (templates.isLoaded()) return;
  // A failed load is only logged; the page is built all the same.
  if (auto problem = templates.LoadAllDatas())
    engine::Log::Warning("Gallery: ", problem->ToString());
}

// The title of page `page` of `what` ("Sprites") and the index of its first entry; nothing
// (after saying so on the page) when the page is past the last. The last of the `registered`
// pages warns when the entries fill more.
std::optional<std::size_t> PageStart(GameObject& root, const std::string& what, int page,
                                     std::size_t count, std::size_t perPage, int registered) {
  // `page` counts from 1. For 100 entries at 54 a page there are 2 pages: page 2 starts at 54, and
  // page 3 would start at 108 and gets the note instead. Without entries the title reads "page 1
  // of 0".
  std::size_t pages = (count + perPage - 1) / perPage;
  std::size_t first = static_cast<std::size_t>(page - 1) * perPage;
  if (page == registered && pages > static_cast<std::size_t>(registered)) {
    engine::Log::Warning("Gallery: ", what, " fill ", pages, " pages but only ", registered,
                         " are listed; the rest are not shown");
  }
  Label(root, what + ", page " + std::to_string(page) + " of " + std::to_string(pages), {0, 900},
        {1000, 80}, 44);
  if (first < count) return first;
  Label(root, "(nothing on this page)", {0, 0}, {1000, 80}, 40, kMuted);
  return std::nullopt;
}

}  // namespace

void BuildGallery(engine::Engine& engine) {
  // The tables have to be there before TextSamples looks up its keys.
  EnsureTables();
  GameObject& root = RootCanvas(engine);
  TextSamples(root);
  ButtonSample(root);
  SliderSample(root);
  RadialSample(root);
  ScrollSample(root, engine.Get<engine::SpriteLibrary>().Names());
  EffectSamples(engine, root);
}

void BuildGallerySprites(engine::Engine& engine, int page) {
  GameObject& root = RootCanvas(engine);
  std::vector<std::string> names = engine.Get<engine::SpriteLibrary>().Names();
  std::size_t perPage = kColumns * kRowsPerPage;
  auto first = PageStart(root, "Sprites", page, names.size(), perPage, kSpritePages);
  if (!first) return;
  // Cells of 180 by 200. Nine rows from 850 reach down to -950, which clears the title above and
  // stays within the canvas's 960.
  Vec2 cell{1080.0f / kColumns, 1800.0f / kRowsPerPage};
  SpriteGrid(root, names, *first, perPage, cell, 850);
}

void BuildGalleryEffects(engine::Engine& engine, int page) {
  GameObject& root = RootCanvas(engine);
  std::vector<std::string> names = engine::ResourceLoader::Of().PrefabNamesIn("effects");
  std::size_t perPage = kEffectColumns * kEffectRows;
  auto first = PageStart(root, "Effects", page, names.size(), perPage, kEffectPages);
  if (!first) return;
  // Cells of 270 by 352, whose five rows run from 840 down to -920.
  Vec2 cell{1080.0f / kEffectColumns, 1760.0f / kEffectRows};
  for (std::size_t i = 0; i < perPage && *first + i < names.size(); ++i) {
    const std::string& name = names[*first + i];
    int col = static_cast<int>(i % kEffectColumns), row = static_cast<int>(i / kEffectColumns);
    Vec2 centre{(col - (kEffectColumns - 1) / 2.0f) * cell.x, 840 - (row + 0.5f) * cell.y};
    Box(root, "Cell", centre, cell - Vec2{8, 8}).AddComponent<engine::Image>().SetColor(kPanel);
    // Raised a little to keep the effect clear of the name at the bottom of its cell.
    ShowEffect(engine, name, centre + Vec2{0, 24});
    Label(root, TwoLines(name), centre - Vec2{0, cell.y / 2 - 30}, {cell.x - 10, 52}, 20, kMuted)
        .SetWrap(false);
  }
}

void AddGalleryScenes(engine::SceneCatalog& catalog) {
  catalog.Add("gallery", BuildGallery, "texts, widgets, effects and every sprite");
  for (int page = 1; page <= kSpritePages; ++page) {
    // The page number is captured by value, so each builder keeps its own after the loop has moved
    // on. Only the first page carries a description, which speaks for the whole set.
    catalog.Add(
        "gallery-sprites-" + std::to_string(page),
        [page](engine::Engine& engine) { BuildGallerySprites(engine, page); },
        page == 1 ? "every sprite with its name, a page at a time" : "");
  }
  for (int page = 1; page <= kEffectPages; ++page) {
    catalog.Add(
        "gallery-effects-" + std::to_string(page),
        [page](engine::Engine& engine) { BuildGalleryEffects(engine, page); },
        page == 1 ? "every effect playing, with its name, a page at a time" : "");
  }
}

}  // namespace game
