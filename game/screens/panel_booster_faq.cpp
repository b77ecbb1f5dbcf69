/*
 * Shows the streak help page and keeps its countdown current. OnOpen fills in the time left, then
 * listens for timer events, which TimerUpData turns into text; OnClose stops listening. The two
 * have to stay paired, and listening_ keeps them so.
 */
#include "game/screens/panel_booster_faq.h"
#include "game/analytics/analyic_logic.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/events/event_bus.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/text.h"
#include "game/data/timer_manager.h"
#include "game/screens/end_widgets.h"
#include "game/screens/panel_booster_detail.h"
#include "game/screens/stage_caption.h"

namespace game {

using end_widgets::Find;

void PanelBoosterFAQ::OnInit() {
  DataAs<PanelBoosterFAQData>();
  engine::GameObject& body = gameObject();
  TextTimer = end_widgets::FindInside<engine::Text>(body, "TextTimer");
  if (auto* close = Find<engine::Button>(body, "BtnClose")) close->AddListener([this] { Close(); });
  if (auto* info = Find<engine::Button>(body, "BtnInfo")) {
    info->AddListener([] { engine::PanelManager::Of().Open<PanelBoosterDetail>(); });
  }
}

void PanelBoosterFAQ::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  AnalyicLogic::logEvent(AnalyicType::click_win_streak_faq);
  // The time pill stands only while a streak runs, showing the time left at once (the ticks
  // only come each second).
  const auto left = engine::Engine::Current().Get<TimerManager>().SecondsLeft(kBoosterTimer);
  // No value means that no streak timer runs, so the pill is hidden rather than left with an old
  // time.
  if (engine::GameObject* pill = gameObject().Find("TextTimer")) pill->SetActive(left.has_value());
  if (left && TextTimer) TextTimer->SetText(StreakExpiryText(*left));
  // A second open without a close in between must not register the handler twice.
  if (listening_) return;
  listening_ = true;
  engine::EventBus::Of().Register<TimerEvent>(this, [this](TimerEvent& t) { TimerUpData(t); });
}

void PanelBoosterFAQ::OnClose() {
  if (!listening_) return;
  listening_ = false;
  engine::EventBus::Of().Unregister<TimerEvent>(this);
}

void PanelBoosterFAQ::TimerUpData(TimerEvent& tick) {
  // The event carries the ticks of other timers too, told apart by their key.
  if (tick.key != kBoosterTimer || !TextTimer) return;
  TextTimer->SetText(StreakExpiryText(tick.timer));
}

}  // namespace game
