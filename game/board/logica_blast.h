#pragma once

#include <cstdint>

#include "game/board/logica.h"

namespace game {

// A brick that clears part of the board when it breaks: it shows its blast's glyph while it
// stands, and on breaking plays the blast, breaks by default (score, give-back, break event),
// plays its sound and then sends its clearing event from its own cell. The event goes out
// after the give-back, so it never reaches the brick itself; blast bricks reached by it send
// their own in turn, inside this one (depth first).
class LogicaBlast : public Logica {
 public:
  void Initialize(int32_t type) override;
  void OnBreaked(engine::GameObject* collision) override;

 protected:
  struct Look {
    const char* glyph;  // effect attached while the brick stands
    bool cross;         // the glyph is a cross effect whose arms are chosen below
    bool horizontal;
    bool vertical;
    const char* blast;  // effect played at the break
    bool overBoard;     // drawn above the level screen (layer + 10) instead of on the board
    const char* sound;
  };
  virtual Look look() const = 0;
  // Sends the clearing event for cell (x, y).
  virtual void Blast(int32_t x, int32_t y) = 0;

 private:
  bool broken_ = false;
};

}  // namespace game
