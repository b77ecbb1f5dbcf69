#pragma once

#include <string>

namespace engine {

// The panel manager's records on the event bus.

// A panel is opening (sent before its open and show steps).
struct GEventOnPanelOpen {
  std::string panelName;
};

// A panel has closed (sent after its on-closed action ran).
struct GEventOnPanelClose {
  std::string panelName;
};

// A panel could not be opened: its layout is missing or damaged. `error` names the file and
// the place ("assets/layouts/panelgame.json: children[2].rect.anchorMin: ...").
struct GEventPanelFault {
  std::string panelName;
  std::string error;
};

// A button under a panel was pressed; panelName is left empty.
struct GEventButtonClick {
  std::string panelName;
};

}  // namespace engine
