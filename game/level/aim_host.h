#pragma once

namespace game {

// What the aim line needs of the level screen: the three images of the cancel sign (its
// group, the plain sign and the highlighted one), and whether it takes keys. The level screen
// implements it.
class AimHost {
 public:
  virtual ~AimHost() = default;

  virtual void ShowCancelGroup() = 0;
  virtual void HideCancelGroup() = 0;
  virtual void ShowCancel() = 0;
  virtual void HideCancel() = 0;
  virtual void ShowCancelSelect() = 0;
  virtual void HideCancelSelect() = 0;
  // Whether keys aim and fire now (not while another screen covers the level).
  virtual bool TakesKeys() const { return true; }
};

}  // namespace game
