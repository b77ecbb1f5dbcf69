#pragma once

#include <string_view>
#include <vector>

namespace game {

// The text keys the code names. Each constant's value is its own name.
struct GLanguage {
  static constexpr const char* common_stage = "common_stage";
  static constexpr const char* common_loading = "common_loading";
  static constexpr const char* common_free = "common_free";
  static constexpr const char* common_on = "common_on";
  static constexpr const char* common_off = "common_off";
  static constexpr const char* common_golden_aim = "common_golden_aim";
  static constexpr const char* common_help = "common_help";
  static constexpr const char* common_sound = "common_sound";
  static constexpr const char* common_vibration = "common_vibration";
  static constexpr const char* common_rate = "common_rate";
  static constexpr const char* common_claim = "common_claim";
  static constexpr const char* common_yes = "common_yes";
  static constexpr const char* common_no = "common_no";
  static constexpr const char* common_later = "common_later";
  static constexpr const char* common_ok = "common_ok";
  static constexpr const char* common_rate_des = "common_rate_des";
  static constexpr const char* common_how_it_works = "common_how_it_works";
  static constexpr const char* common_got_it = "common_got_it";
  static constexpr const char* common_continue = "common_continue";
  static constexpr const char* common_custom = "common_custom";
  static constexpr const char* common_diamond = "common_diamond";
  static constexpr const char* common_star = "common_star";
  static constexpr const char* common_add_ball = "common_add_ball";
  static constexpr const char* common_remove = "common_remove";
  static constexpr const char* common_rocket = "common_rocket";
  static constexpr const char* common_music = "common_music";
  static constexpr const char* common_likeus = "common_likeus";
  static constexpr const char* common_lose = "common_lose";
  static constexpr const char* common_max = "common_max";
  static constexpr const char* common_stage_text = "common_stage_text";
  static constexpr const char* common_submit = "common_submit";
  static constexpr const char* setting_title = "setting_title";
  static constexpr const char* setting_btn_about = "setting_btn_about";
  static constexpr const char* setting_btn_privacy = "setting_btn_privacy";
  static constexpr const char* pause_title = "pause_title";
  static constexpr const char* help_golden_aim = "help_golden_aim";
  static constexpr const char* help_add_ball = "help_add_ball";
  static constexpr const char* help_remove = "help_remove";
  static constexpr const char* help_rocket = "help_rocket";
  static constexpr const char* death_title = "death_title";
  static constexpr const char* death_subtitle = "death_subtitle";
  static constexpr const char* death_text = "death_text";
  static constexpr const char* skin_tab_ball = "skin_tab_ball";
  static constexpr const char* skin_tab_effect = "skin_tab_effect";
  static constexpr const char* skin_text_size = "skin_text_size";
  static constexpr const char* skin_label_hot = "skin_label_hot";
  static constexpr const char* skn_label_best = "skn_label_best";
  static constexpr const char* skin_btn_use = "skin_btn_use";
  static constexpr const char* skin_btn_using = "skin_btn_using";
  static constexpr const char* skin_btn_try = "skin_btn_try";
  static constexpr const char* skin_text_get_ball = "skin_text_get_ball";
  static constexpr const char* ball_201 = "ball_201";
  static constexpr const char* ball_202 = "ball_202";
  static constexpr const char* ball_203 = "ball_203";
  static constexpr const char* ball_204 = "ball_204";
  static constexpr const char* ball_205 = "ball_205";
  static constexpr const char* ball_206 = "ball_206";
  static constexpr const char* ball_207 = "ball_207";
  static constexpr const char* ball_208 = "ball_208";
  static constexpr const char* ball_209 = "ball_209";
  static constexpr const char* ball_210 = "ball_210";
  static constexpr const char* ball_211 = "ball_211";
  static constexpr const char* ball_212 = "ball_212";
  static constexpr const char* ball_213 = "ball_213";
  static constexpr const char* ball_214 = "ball_214";
  static constexpr const char* ball_215 = "ball_215";
  static constexpr const char* ball_216 = "ball_216";
  static constexpr const char* ball_217 = "ball_217";
  static constexpr const char* ball_218 = "ball_218";
  static constexpr const char* ball_efx_201 = "ball_efx_201";
  static constexpr const char* ball_efx_202 = "ball_efx_202";
  static constexpr const char* ball_efx_203 = "ball_efx_203";
  static constexpr const char* ball_efx_204 = "ball_efx_204";
  static constexpr const char* ball_efx_205 = "ball_efx_205";
  static constexpr const char* ball_efx_206 = "ball_efx_206";
  static constexpr const char* ball_efx_207 = "ball_efx_207";
  static constexpr const char* ball_efx_208 = "ball_efx_208";
  static constexpr const char* ball_efx_209 = "ball_efx_209";
  static constexpr const char* ball_efx_210 = "ball_efx_210";
  static constexpr const char* ball_efx_211 = "ball_efx_211";
  static constexpr const char* ball_efx_212 = "ball_efx_212";
  static constexpr const char* ball_efx_213 = "ball_efx_213";
  static constexpr const char* ball_efx_214 = "ball_efx_214";
  static constexpr const char* ball_efx_215 = "ball_efx_215";
  static constexpr const char* ball_efx_216 = "ball_efx_216";
  static constexpr const char* ball_efx_217 = "ball_efx_217";
  static constexpr const char* ball_efx_218 = "ball_efx_218";
  static constexpr const char* lucky_draw_title = "lucky_draw_title";
  static constexpr const char* lucky_draw_text = "lucky_draw_text";
  static constexpr const char* lucky_draw_btn_free = "lucky_draw_btn_free";
  static constexpr const char* lucky_draw_btn_bet = "lucky_draw_btn_bet";
  static constexpr const char* lucky_draw_tip_title = "lucky_draw_tip_title";
  static constexpr const char* lucky_draw_tip_text = "lucky_draw_tip_text";
  static constexpr const char* win_streak_start = "win_streak_start";
  static constexpr const char* win_streak_started = "win_streak_started";
  static constexpr const char* win_streak_faq_title = "win_streak_faq_title";
  static constexpr const char* win_streak_expire = "win_streak_expire";
  static constexpr const char* win_streak_info = "win_streak_info";
  static constexpr const char* win_streak_streak = "win_streak_streak";
  static constexpr const char* win_streak_booster = "win_streak_booster";
  static constexpr const char* win_streak_booster_title = "win_streak_booster_title";
  static constexpr const char* win_streak_booster_1 = "win_streak_booster_1";
  static constexpr const char* win_streak_booster_2 = "win_streak_booster_2";
  static constexpr const char* win_streak_booster_3 = "win_streak_booster_3";
  static constexpr const char* win_streak_booster_4 = "win_streak_booster_4";
  static constexpr const char* win_streak_booster_5 = "win_streak_booster_5";
  static constexpr const char* win_streak_alert_title = "win_streak_alert_title";
  static constexpr const char* win_streak_alert_text = "win_streak_alert_text";
  static constexpr const char* tutorial_customize_efx = "tutorial_customize_efx";
  static constexpr const char* tutorial_add_ball = "tutorial_add_ball";
  static constexpr const char* tutorial_remove = "tutorial_remove";
  static constexpr const char* tutorial_rocket = "tutorial_rocket";
  static constexpr const char* stage_chest_title = "stage_chest_title";
  static constexpr const char* open_requirement1 = "open_requirement1";
  static constexpr const char* open_requirement2 = "open_requirement2";
  static constexpr const char* open_remind = "open_remind";
  static constexpr const char* slot_btn = "slot_btn";
  static constexpr const char* slot_entrance = "slot_entrance";
  static constexpr const char* save_kept_aside = "save_kept_aside";
  static constexpr const char* save_not_read = "save_not_read";
  static constexpr const char* save_not_saved = "save_not_saved";
  static constexpr const char* save_emptied = "save_emptied";

  // Every key above, in this order.
  static const std::vector<std::string_view>& All();
};

}  // namespace game
