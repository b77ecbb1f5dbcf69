#pragma once

#include <span>
#include <string_view>

#include "engine/ui/panel_base.h"

namespace engine {
class Image;
}

namespace game {

struct PanelPreloadData : engine::PanelData {};

// The loading screen: a progress bar with a ball rolling along it while the managers start, in
// their fixed order, and then the home screen 2.5 s after the start-up has returned.
class PanelPreload : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelPreload";
  static constexpr float kProgressSeconds = 2.5f;
  static constexpr double kHomeDelaySeconds = 2.5;
  static constexpr float kBallEndX = 400;
  static constexpr float kBallTurnDegrees = -720;
  static constexpr int kFrameRate = 60;

  // One item of the start-up; each relies on those before it.
  struct LoadItem {
    std::string_view name;
    void (*run)();
  };
  // The ten items, in the order LoadManager runs them.
  static std::span<const LoadItem> LoadItems();

  PanelPreload();

  // The progress animation (not tied to the real progress of the start-up).
  void InitUI();
  // Runs every start-up item in order.
  void LoadManager();

  engine::Image* ImgProgress = nullptr;
  engine::Image* ImgPregressBall = nullptr;

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;
};

}  // namespace game
