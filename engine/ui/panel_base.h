#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/tween/tween.h"

namespace engine {

class PanelManager;

// Base of every panel's data record (`Panel<Name>Data`).
struct PanelData {
  virtual ~PanelData() = default;
};

// Where a panel sits: panels of a higher level are always drawn above those of a lower one.
enum class PanelLevel { Common, Top, Highest };

// A screen or pop-up, opened and closed by the PanelManager. A panel class derives from this,
// names itself with `static constexpr std::string_view kPanelName = "PanelHome";` and finds
// its layout in the prefab named after it in lower case (layouts/panelhome.json); the widgets
// of the layout are found by name below gameObject().
//
// Steps, run by the manager: OnInit once, when the panel is first set up; OnOpen at every
// open (also of an open panel); OnShow after OnOpen, while the show animation (scale 0.8 → 1
// over 0.25 s, out-back, real time, over a 60 % black veil) starts; OnShowCompleted when it
// ends; OnClose when the panel closes.
class PanelBase : public Component {
 public:
  static constexpr float kShowSeconds = 0.25f;
  static constexpr float kShowFromScale = 0.8f;
  static constexpr float kVeilAlpha = 0.6f;

  const std::string& panelName() const { return panelName_; }
  // The sorting order the panel draws at; effects above it use layer() + 10.
  int layer() const { return layer_; }
  PanelLevel level() const { return level_; }
  bool isOpen() const { return open_; }
  bool isShowCompleted() const { return showCompleted_; }
  // How often the panel has been opened; a new open is a new visit (the focus starts afresh).
  int openCount() const { return openCount_; }

  // The keyboard focus (see FocusNavigator): the buttons it starts on when the keys come to
  // this panel, the first of them shown and interactable (none given, or none shown: the first
  // button in reading order).
  const std::vector<std::string>& firstFocus() const { return firstFocus_; }
  // Whether the panel answers Enter, Space and the arrows itself (the level aims and fires with
  // them): the focus there comes only from Tab and the D-pad, never by itself.
  bool hasOwnKeys() const { return hasOwnKeys_; }

  // The record given to the last open (may be null).
  const std::shared_ptr<PanelData>& data() const { return data_; }
  // The last record when it is a D; otherwise (none given, or another type) a new empty D
  // that the panel keeps from now on.
  template <class D>
  D& DataAs() {
    auto typed = std::dynamic_pointer_cast<D>(data_);
    if (!typed) {
      typed = std::make_shared<D>();
      data_ = typed;
    }
    return *typed;
  }

  // Closes this panel through the manager.
  void Close();

 protected:
  virtual void OnInit() {}
  virtual void OnOpen(const std::shared_ptr<PanelData>& /*data*/) {}
  virtual void OnShow() {}
  virtual void OnShowCompleted() {}
  virtual void OnClose() {}
  // Back (Escape, the Android Back key) while this panel is on top. The default presses the
  // panel's close button, a Button named "BtnClose" that is shown and interactable, so Back
  // does what that button does; a panel without one ignores Back. Full screens override it.
  virtual void OnBack();

  // Panels that fill the screen and let touches through to the game (the level screen) turn
  // the veil off; panels that should appear at once turn the animation off. Set them in the
  // constructor.
  void SetHasVeil(bool on) { hasVeil_ = on; }
  void SetShowAnimation(bool on) { showAnimation_ = on; }
  // Buttons by name, the first shown one taking the focus when the keys come to the panel.
  void SetFirstFocus(std::vector<std::string> names) { firstFocus_ = std::move(names); }
  void SetHasOwnKeys(bool on) { hasOwnKeys_ = on; }

 private:
  friend class PanelManager;

  std::string panelName_;
  int layer_ = 0;
  PanelLevel level_ = PanelLevel::Common;
  bool open_ = false;
  bool initialised_ = false;
  bool showCompleted_ = false;
  bool hasVeil_ = true;
  bool showAnimation_ = true;
  bool hasOwnKeys_ = false;
  int openCount_ = 0;
  std::vector<std::string> firstFocus_;
  std::shared_ptr<PanelData> data_;
  std::function<void()> onClosed_;
  Handle<GameObject> holder_;
  Tween showTween_;
};

}  // namespace engine
