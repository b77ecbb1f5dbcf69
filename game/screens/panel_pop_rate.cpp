/*
 * Takes a star rating and acts on it at submit. A tap goes to OnBtnStarClick, which turns the
 * star's place in StarBtnList into _starCount, and ShowStars redraws the row from that count.
 * Submit calls HelperUtil::RateUs for full marks only, then closes; the cancel and close buttons
 * leave without looking at the count.
 */
#include "game/screens/panel_pop_rate.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/data/helper_util.h"
#include "game/screens/end_widgets.h"

namespace game {

using end_widgets::Find;

void PanelPopRate::OnInit() {
  DataAs<PanelPopRateData>();
  engine::GameObject& body = gameObject();
  if (engine::GameObject* list = body.Find("StarBtnList")) {
    for (std::size_t i = 0; i < list->childCount(); ++i) {
      // A child without a Button is kept as null, because a star's position in this list is its
      // value; dropping it would shift the stars after it down by one.
      StarBtnList.push_back(list->child(i)->GetComponent<engine::Button>());
    }
  }
  if (StarBtnList.size() != kMaxStars) {
    engine::Log::Error("PanelPopRate: the layout holds ", StarBtnList.size(), " stars, not ",
                       kMaxStars);
  }
  BtnSubmit = Find<engine::Button>(body, "BtnSubmit");
  BtnCancel = Find<engine::Button>(body, "BtnCancel");
  BtnClose = Find<engine::Button>(body, "BtnClose");
  TextCancel = Find<engine::Text>(body, "TextCancel");
  TextSubmit = Find<engine::Text>(body, "TextSubmit");
  TextTitle = Find<engine::Text>(body, "TextTitle");
  TextContent = Find<engine::Text>(body, "TextContent");
  // Handlers go on once: the panel is kept between openings.
  if (BtnClose) BtnClose->AddListener([this] { Close(); });
  if (BtnCancel) BtnCancel->AddListener([this] { Close(); });
  if (BtnSubmit) BtnSubmit->AddListener([this] { OnBtnSubmitClick(); });
  for (engine::Button* star : StarBtnList) {
    if (star) star->AddListener([this, star] { OnBtnStarClick(star); });
  }
}

void PanelPopRate::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  DataAs<PanelPopRateData>();
  if (TextTitle) TextTitle->SetText(end_widgets::Text("common_rate"));
  if (TextContent) TextContent->SetText(end_widgets::Text("common_rate_des"));
  if (TextSubmit) TextSubmit->SetText(end_widgets::Text("common_submit"));
  if (TextCancel) TextCancel->SetText(end_widgets::Text("common_later"));
  // An earlier choice does not carry over, and submitting without a tap counts as five stars.
  _starCount = kMaxStars;
  ShowStars();
}

void PanelPopRate::OnBtnStarClick(engine::Button* button) {
  auto it = std::find(StarBtnList.begin(), StarBtnList.end(), button);
  if (it == StarBtnList.end()) return;
  // Positions count from 0 and stars from 1: the third star sits at 2 and gives 3, and ShowStars
  // then lights positions 0 to 2.
  _starCount = static_cast<int>(it - StarBtnList.begin()) + 1;
  ShowStars();
}

void PanelPopRate::ShowStars() {
  for (std::size_t i = 0; i < StarBtnList.size(); ++i) {
    if (!StarBtnList[i]) continue;
    if (engine::GameObject* lit = StarBtnList[i]->gameObject().Find("ImgOn")) {
      lit->SetActive(static_cast<int>(i) < _starCount);
    }
  }
}

void PanelPopRate::OnBtnSubmitClick() {
  if (_starCount == kMaxStars) HelperUtil::RateUs();
  Close();
}

}  // namespace game
