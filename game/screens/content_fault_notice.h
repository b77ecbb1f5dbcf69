#pragma once

#include <string>

#include "engine/core/handle.h"
#include "game/data/singleton_component.h"

namespace engine {
class GameObject;
struct GEventPanelFault;
}  // namespace engine

namespace game {

struct StageUnreadableEvent;

// What the player sees when content cannot be used: a short notice over every screen for a
// few seconds, and a way back to a screen that works. A screen whose layout is damaged does
// not open (the one below stays, or the home screen opens when none is left); a stage that
// cannot be read is closed and the home screen opened. The home screen itself damaged leaves
// nothing to go back to, so the game stops with the fault (exit status 1).
//
// Lives on the start scene's managers; turns on the panel manager's strict layouts.
class ContentFaultNotice : public SingletonComponent<ContentFaultNotice> {
 public:
  static constexpr double kShowSeconds = 3.0;

  // Shows `text` over every screen for kShowSeconds (real time); nothing without an instance.
  static void Show(const std::string& text);
  // The notice of a stage that cannot be played.
  static void ShowStage(int stage);

  // The notice's text while it shows, else empty (for tests and the bots).
  std::string shownText() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnPanelFault(const engine::GEventPanelFault& fault);
  void OnStageUnreadable(const StageUnreadableEvent& e);
  void Display(const std::string& text);
  engine::GameObject& Notice();

  engine::Handle<engine::GameObject> notice_;
  int shows_ = 0;  // a newer notice keeps its full time
};

}  // namespace game
