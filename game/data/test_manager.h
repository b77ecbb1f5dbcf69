#pragma once

#include "engine/platform/device.h"
#include "game/data/singleton_component.h"

namespace game {

// The development switches of the start scene. Their values are set with the scene (the
// command line's --dev-log and --product); the game itself never changes them.
class TestManager : public SingletonComponent<TestManager> {
 public:
  bool product = false;        // a release build: analytics are sent only then
  bool showLog = false;        // diagnostic lines on or off
  bool useTestConfig = false;  // `language` replaces the device language for the text table
  engine::SystemLanguage language = engine::SystemLanguage::English;

  bool ShowLog() const { return showLog; }
  // For development tools: stores the switch and applies it at once.
  void ShowLog(bool on);
  // Turns the engine's log on or off after `showLog`. With it off, no diagnostic line is
  // written at all, the game's own log routine included.
  void ShowLogCheck();
};

}  // namespace game
