#pragma once

#include "engine/core/component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

// What a ball cell and an effect cell of the skin screen share: the widgets of their common
// look, found by name, and the refresh on every skin change. A cell follows OnBallSkinEvent
// from its first fill (not from Start: the cells of the tab not shown start only once it shows),
// and only while the skin screen is open (the event comes every turn; the screen refreshes its
// cells when it opens).
class SkinCell : public engine::Component {
 public:
  engine::Button* button = nullptr;  // the cell's own tap target
  engine::GameObject* ImgBgSelect = nullptr;
  engine::GameObject* TipSelect = nullptr;
  engine::GameObject* TipBest = nullptr;
  engine::GameObject* TipHot = nullptr;
  engine::GameObject* BtnUse = nullptr;
  engine::GameObject* BtnInUse = nullptr;
  engine::GameObject* BtnTry = nullptr;
  engine::GameObject* LockBg = nullptr;
  engine::GameObject* TextLock = nullptr;
  engine::GameObject* LightLayout = nullptr;
  engine::GameObject* TxtName = nullptr;

  // Fills the cell again from its row.
  virtual void Refresh() = 0;

  void OnDestroy() override;

 protected:
  // Finds the shared widgets, then the cell's own (FindOwnWidgets), once.
  void FindWidgets();
  virtual void FindOwnWidgets() {}
  // Starts following skin changes (once).
  void Listen();
  // Shows the selection marks when in use, and of the buttons only BtnInUse (in use) or BtnUse
  // (owned), hiding the lock, the tags and `others`; nothing changes for a skin neither owned
  // nor in use.
  void ShowOwnership(bool owned, bool inUse, engine::GameObject* others);

 private:
  bool found_ = false;
  bool listening_ = false;
};

}  // namespace game
