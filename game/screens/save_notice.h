#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class GameObject;
}

namespace game {

struct SaveTrouble;

// Tells the player, once a run, that their saves are in trouble (StatusManager::TakeTrouble):
// a banner across the top of every screen, or where the screen on top keeps room for it (a
// node named kSlotName: the home screen's, between the logo and Play), in the player's
// language, naming the save file or folder, for kSeconds of real time. It takes no touches, so
// the game goes on under it.
class SaveNotice : public engine::Component {
 public:
  static constexpr double kSeconds = 10;
  static constexpr const char* kSlotName = "NoticeSlot";

  // The text key of what `trouble` tells the player.
  static const char* TextKey(const SaveTrouble& trouble);

  void LateUpdate() override;

  // Puts up the banner of `trouble` for kSeconds (LateUpdate does when the saves report one).
  void Show(const SaveTrouble& trouble);
  void Hide();
  // The text on show, "" when no banner is up.
  const std::string& shownText() const { return shown_; }

 private:
  engine::Handle<engine::GameObject> banner_;
  std::string shown_;
  double hideAt_ = 0;
};

}  // namespace game
