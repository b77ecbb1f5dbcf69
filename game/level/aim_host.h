#pragma once

namespace game {

// What the aim line needs of the level screen: the images of the sign under the launch point
// (its group, the plain cancel sign, the highlighted one for a finger in the cancel zone, and
// the too-flat sign for an aim flatter than the drag allows), and whether it takes keys. The
// level screen implements it.
class AimHost {
 public:
  virtual ~AimHost() = default;

  virtual void ShowCancelGroup() = 0;
  virtual void HideCancelGroup() = 0;
  virtual void ShowCancel() = 0;
  virtual void HideCancel() = 0;
  virtual void ShowCancelSelect() = 0;
  virtual void HideCancelSelect() = 0;
  virtual void ShowTooFlat(bool on) = 0;
  // Whether keys aim and fire now (not while another screen covers the level).
  virtual bool TakesKeys() const { return true; }
};

}  // namespace game
