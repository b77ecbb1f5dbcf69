#include "game/screens/content_fault_notice.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/events/event_bus.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_records.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/text.h"
#include "game/data/text_utils.h"
#include "game/level/level_events.h"
#include "game/screens/level_screen_link.h"
#include "game/screens/panel_home.h"

namespace game {

namespace {

// Above every panel, below the input blocker.
constexpr int kNoticeOrder = engine::PanelManager::kBlockerOrder - 10;

}  // namespace

void ContentFaultNotice::Show(const std::string& text) {
  if (ContentFaultNotice* n = Instance()) n->Display(text);
}

void ContentFaultNotice::ShowStage(int stage) {
  Show(TextUtils::FormatMulitText("common_stage_damaged", stage));
}

std::string ContentFaultNotice::shownText() const {
  const engine::GameObject* n = notice_.Get();
  if (!n || !n->activeSelf()) return {};
  const engine::Text* t = n->GetComponentInChildren<engine::Text>(true);
  return t ? t->text() : std::string();
}

void ContentFaultNotice::Awake() {
  SetInstance();
  engine::PanelManager::Of().SetLayoutsRequired(true);
  auto& bus = engine::EventBus::Of();
  bus.Register<engine::GEventPanelFault>(this,
                                         [this](engine::GEventPanelFault& f) { OnPanelFault(f); });
  bus.Register<StageUnreadableEvent>(this,
                                     [this](StageUnreadableEvent& e) { OnStageUnreadable(e); });
}

void ContentFaultNotice::OnDestroy() {
  auto& bus = engine::EventBus::Of();
  bus.Unregister<engine::GEventPanelFault>(this);
  bus.Unregister<StageUnreadableEvent>(this);
}

void ContentFaultNotice::OnPanelFault(const engine::GEventPanelFault& fault) {
  // Without a home screen there is no screen left to go back to.
  if (fault.panelName == PanelHome::kPanelName) {
    engine().Abort("brickvolley: the home screen cannot open: " + fault.error);
    return;
  }
  Display(TextUtils::getMulitText("common_content_damaged"));
  if (engine::PanelManager::Of().Top()) return;  // the screen below still works
  // The screen that was asked for replaced one that has already closed (Play on the preview
  // closes it and the home screen before the level opens): the player goes back home.
  DelayCall(
      0, [] { engine::PanelManager::Of().Open<PanelHome>(); }, true);
}

void ContentFaultNotice::OnStageUnreadable(const StageUnreadableEvent& e) {
  ShowStage(e.stage);
  // The level screen is inside its own start routine; it is closed on the next frame.
  DelayCall(
      0,
      [] {
        LevelScreenLink::CloseLevel();
        if (!engine::PanelManager::Of().IsOpen<PanelHome>())
          engine::PanelManager::Of().Open<PanelHome>();
      },
      true);
}

void ContentFaultNotice::Display(const std::string& text) {
  engine::GameObject& notice = Notice();
  if (auto* t = notice.GetComponentInChildren<engine::Text>(true)) t->SetText(text);
  notice.SetActive(true);
  const int show = ++shows_;
  DelayCall(
      kShowSeconds,
      [this, show] {
        if (show != shows_) return;
        if (engine::GameObject* n = notice_.Get()) n->SetActive(false);
      },
      true);
}

engine::GameObject& ContentFaultNotice::Notice() {
  if (engine::GameObject* n = notice_.Get()) return *n;
  // Built in code: the notice must show even when every layout file is damaged.
  engine::Scene& scene = engine().scene();
  engine::GameObject& band =
      scene.CreateObject("ContentFaultNotice", &engine::PanelManager::Of().root());
  engine::RectTransform& r = band.transform();
  // Low on the screen, clear of the close buttons at the top; it lets touches through.
  r.SetAnchors({0, 0}, {1, 0});
  r.SetPivot({0.5f, 0});
  r.SetSizeDelta({-80, 200});
  r.SetAnchoredPosition({0, 120});
  auto& canvas = band.AddComponent<engine::Canvas>();
  canvas.SetOverrideSorting(true);
  canvas.SetSortingOrder(kNoticeOrder);
  auto& image = band.AddComponent<engine::Image>();
  image.SetColor(engine::Color{0.1f, 0.08f, 0.2f, 0.92f});
  image.SetRaycastTarget(false);
  engine::GameObject& label = scene.CreateObject("Text", &band);
  label.transform().SetAnchors({0, 0}, {1, 1});
  label.transform().SetSizeDelta({-60, -30});
  auto& text = label.AddComponent<engine::Text>();
  text.SetFontSize(46);
  text.SetAlignment(engine::Text::Alignment::MiddleCenter);
  text.SetColor(engine::Color::White());
  text.SetRaycastTarget(false);
  notice_ = &band;
  return band;
}

}  // namespace game
