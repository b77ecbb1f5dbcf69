#pragma once

#include <string_view>

#include "engine/ui/panel_base.h"
#include "game/data/data_events.h"

namespace engine {
class Text;
}

namespace game {

struct PanelBoosterFAQData : engine::PanelData {};

// How the win streak works, with the time left on the running streak.
class PanelBoosterFAQ : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelBoosterFAQ";
  static constexpr const char* kBoosterTimer = "BOOSTER";

  void TimerUpData(TimerEvent& tick);

  engine::Text* TextTimer = nullptr;

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;
  void OnClose() override;

 private:
  bool listening_ = false;
};

}  // namespace game
