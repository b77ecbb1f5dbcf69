#pragma once

#include "engine/core/engine_system.h"

namespace engine {
class Engine;
class NativeBridge;
}  // namespace engine

namespace game {

// The bridge to the device's native utility library (vibration, store rating, notification
// permission). On the desktop the library is the engine's NativeBridge stand-in.
//
// One instance per engine (AndroidUtils::Instance()). Until Init() has run there is no library
// object: calls do nothing and queries answer false.
class AndroidUtils : public engine::EngineSystem {
 public:
  explicit AndroidUtils(engine::Engine& engine);
  static AndroidUtils& Instance();

  // Takes the library object and the current activity, each when not yet taken.
  void Init();
  bool hasLibrary() const { return library_ != nullptr; }

  void RateUs();
  bool HaveNotificatoinLimits();
  void Vibrate(int value);

 private:
  engine::Engine& engine_;
  engine::NativeBridge* library_ = nullptr;
  bool hasActivity_ = false;
};

}  // namespace game
