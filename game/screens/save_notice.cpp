/*
 * Polls StatusManager each frame for a save trouble and shows it as a banner built in code,
 * without a layout file. LateUpdate drives everything: it takes down a banner whose time is up,
 * moves the one on show to suit the current top screen, and asks for the next trouble only when
 * none is up. Show and Hide can also be called directly, and Show replaces a banner that is
 * already there.
 */
#include "game/screens/save_notice.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_base.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/text.h"
#include "game/data/g_language.h"
#include "game/data/status_manager.h"
#include "game/data/text_utils.h"

namespace game {

namespace {

// Above every panel, under the input blocker.
constexpr int kSortingOrder = engine::PanelManager::kBlockerOrder - 10;
constexpr float kWidth = 1000, kHeight = 300, kTop = 130, kPadding = 44;

// A string that can't be parsed gives white.
engine::Color Hex(const char* hex) {
  return engine::Color::FromHex(hex).value_or(engine::Color::White());
}

// The banner goes where the screen on top keeps room for it (a node named kSlotName, whose
// rect is the banner's), else across the top.
void Place(engine::RectTransform& rect) {
  engine::PanelBase* top = engine::PanelManager::Of().Top();
  engine::GameObject* slot = top ? top->gameObject().FindChild(SaveNotice::kSlotName) : nullptr;
  if (slot) {
    const engine::RectTransform& at = slot->transform();
    rect.SetAnchors(at.anchorMin(), at.anchorMax());
    rect.SetPivot(at.pivot());
    rect.SetAnchoredPosition(at.anchoredPosition());
    // Only the anchors, pivot and position come from the slot; the size is 1000 by 300 in both
    // cases.
    rect.SetSizeDelta({kWidth, kHeight});
    return;
  }
  // Anchor and pivot are both at the top centre, so the banner's upper edge sits 130 units below
  // the top of the root.
  rect.SetAnchors({0.5f, 1}, {0.5f, 1});
  rect.SetPivot({0.5f, 1});
  rect.SetAnchoredPosition({0, -kTop});
  rect.SetSizeDelta({kWidth, kHeight});
}

}  // namespace

const char* SaveNotice::TextKey(const SaveTrouble& trouble) {
  switch (trouble.kind) {
    case SaveTrouble::Kind::KeptAside:
      return GLanguage::save_kept_aside;
    case SaveTrouble::Kind::NotRead:
      return GLanguage::save_not_read;
    case SaveTrouble::Kind::NotSaved:
      return GLanguage::save_not_saved;
    case SaveTrouble::Kind::Emptied:
      return GLanguage::save_emptied;
    case SaveTrouble::Kind::StageKeptAside:
      return GLanguage::save_stage_kept_aside;
  }
  // Reached only by a value outside the enum's list; it falls back to the general message.
  return GLanguage::save_not_saved;
}

void SaveNotice::LateUpdate() {
  const double now = engine().time().unscaledTime();
  // Expiry is checked first, so a waiting trouble can go up in the same frame the old banner goes.
  if (banner_.Get() && now >= hideAt_) Hide();
  // Placed anew every frame, because the screen on top may change while the banner is up.
  if (engine::GameObject* banner = banner_.Get()) Place(banner->transform());
  auto* status = engine().Find<StatusManager>();
  if (!status) return;
  // One banner at a time: the next trouble waits until the one on show has gone.
  if (banner_.Get()) return;
  if (auto trouble = status->TakeTrouble()) Show(*trouble);
}

void SaveNotice::Show(const SaveTrouble& trouble) {
  Hide();
  engine::Scene& scene = engine().scene();
  engine::GameObject& banner = scene.CreateObject("SaveNotice", &engine::PanelManager::Of().root());
  Place(banner.transform());
  engine::Canvas& canvas = banner.AddComponent<engine::Canvas>();
  canvas.SetOverrideSorting(true);
  canvas.SetSortingOrder(kSortingOrder);
  engine::Image& body = banner.AddComponent<engine::Image>();
  body.SetSprite("panel_body");
  body.SetType(engine::Image::Type::Sliced);
  // The image and the text each need this off, or the banner would catch touches meant for the
  // screen below.
  body.SetRaycastTarget(false);

  shown_ = TextUtils::FormatMulitText(TextKey(trouble), trouble.where);
  engine::GameObject& label = scene.CreateObject("Text", &banner);
  label.transform().SetAnchors({0, 0}, {1, 1});
  // The label stretches with the banner, so a negative size is an inset: 44 on each side leaves
  // 912 by 212 for the text.
  label.transform().SetSizeDelta({-2 * kPadding, -2 * kPadding});
  engine::Text& text = label.AddComponent<engine::Text>();
  text.SetText(shown_);
  text.SetFontSize(34);
  text.SetWrap(true);
  text.SetAlignment(engine::Text::Alignment::MiddleCenter);
  text.SetColor(Hex("#FFFFFF"));
  text.SetRaycastTarget(false);
  banner_ = &banner;
  // Unscaled time, the same clock LateUpdate compares with, so slowing or pausing the game doesn't
  // keep the banner up longer.
  hideAt_ = engine().time().unscaledTime() + kSeconds;
}

void SaveNotice::Hide() {
  // The handle may be empty, so calling this with no banner up is fine; Show relies on that.
  if (engine::GameObject* banner = banner_.Get()) engine().scene().Destroy(*banner);
  banner_ = {};
  shown_.clear();
}

}  // namespace game
