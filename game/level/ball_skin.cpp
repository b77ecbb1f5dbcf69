/*
 * Both lookups read the saved skin and the table afresh on each call, so a changed skin counts at
 * once.
 */
#include "game/level/ball_skin.h"

#include "game/data/save_manager.h"
#include "game/data/template_manager.h"

namespace game {

const BallTemplate* CurrentBallTemplate() {
  return TemplateManager::Instance().GetBallTemplate().Find(SaveManager::GetBallSkin());
}

float CurrentBallScale() {
  const BallTemplate* skin = CurrentBallTemplate();
  return skin ? skin->ballScale : 1.0f;
}

}  // namespace game
