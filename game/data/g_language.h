#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// The text keys the code and the pictures name (a picture names its words "@key"), each
// written once here: TEXT(key) is a text, COUNTED(key) a text with a count in it, which has two
// keys of its own: `key_one`, said of exactly one, and `key` for every other count (the
// Chinese forms may well read the same).
#define BV_TEXT_KEYS(TEXT, COUNTED) \
  TEXT(common_stage)                \
  TEXT(common_loading)              \
  TEXT(common_free)                 \
  TEXT(common_on)                   \
  TEXT(common_off)                  \
  TEXT(common_golden_aim)           \
  TEXT(common_help)                 \
  TEXT(common_sound)                \
  TEXT(common_vibration)            \
  TEXT(common_rate)                 \
  TEXT(common_claim)                \
  TEXT(common_yes)                  \
  TEXT(common_no)                   \
  TEXT(common_later)                \
  TEXT(common_ok)                   \
  TEXT(common_rate_des)             \
  TEXT(common_how_it_works)         \
  TEXT(common_got_it)               \
  TEXT(common_continue)             \
  TEXT(common_custom)               \
  TEXT(common_diamond)              \
  TEXT(common_star)                 \
  TEXT(common_add_ball)             \
  TEXT(common_remove)               \
  TEXT(common_rocket)               \
  TEXT(common_music)                \
  TEXT(common_likeus)               \
  TEXT(common_lose)                 \
  TEXT(common_max)                  \
  TEXT(common_stage_text)           \
  TEXT(common_submit)               \
  TEXT(setting_title)               \
  TEXT(setting_btn_about)           \
  TEXT(setting_btn_privacy)         \
  TEXT(pause_title)                 \
  TEXT(help_golden_aim)             \
  TEXT(help_add_ball)               \
  TEXT(help_remove)                 \
  TEXT(help_rocket)                 \
  TEXT(death_title)                 \
  TEXT(death_subtitle)              \
  TEXT(death_text)                  \
  TEXT(skin_tab_ball)               \
  TEXT(skin_tab_effect)             \
  TEXT(skin_text_size)              \
  TEXT(skin_label_hot)              \
  TEXT(skn_label_best)              \
  TEXT(skin_btn_use)                \
  TEXT(skin_btn_using)              \
  TEXT(skin_btn_try)                \
  TEXT(skin_text_get_ball)          \
  TEXT(ball_201)                    \
  TEXT(ball_202)                    \
  TEXT(ball_203)                    \
  TEXT(ball_204)                    \
  TEXT(ball_205)                    \
  TEXT(ball_206)                    \
  TEXT(ball_207)                    \
  TEXT(ball_208)                    \
  TEXT(ball_209)                    \
  TEXT(ball_210)                    \
  TEXT(ball_211)                    \
  TEXT(ball_212)                    \
  TEXT(ball_213)                    \
  TEXT(ball_214)                    \
  TEXT(ball_215)                    \
  TEXT(ball_216)                    \
  TEXT(ball_217)                    \
  TEXT(ball_218)                    \
  TEXT(ball_efx_201)                \
  TEXT(ball_efx_202)                \
  TEXT(ball_efx_203)                \
  TEXT(ball_efx_204)                \
  TEXT(ball_efx_205)                \
  TEXT(ball_efx_206)                \
  TEXT(ball_efx_207)                \
  TEXT(ball_efx_208)                \
  TEXT(ball_efx_209)                \
  TEXT(ball_efx_210)                \
  TEXT(ball_efx_211)                \
  TEXT(ball_efx_212)                \
  TEXT(ball_efx_213)                \
  TEXT(ball_efx_214)                \
  TEXT(ball_efx_215)                \
  TEXT(ball_efx_216)                \
  TEXT(ball_efx_217)                \
  TEXT(ball_efx_218)                \
  TEXT(lucky_draw_title)            \
  TEXT(lucky_draw_text)             \
  TEXT(lucky_draw_btn_free)         \
  TEXT(lucky_draw_btn_bet)          \
  TEXT(lucky_draw_tip_title)        \
  TEXT(lucky_draw_tip_text)         \
  TEXT(win_streak_start)            \
  TEXT(win_streak_started)          \
  TEXT(win_streak_faq_title)        \
  TEXT(win_streak_expire)           \
  TEXT(win_streak_info)             \
  TEXT(win_streak_streak)           \
  TEXT(win_streak_booster)          \
  TEXT(win_streak_booster_title)    \
  TEXT(win_streak_booster_1)        \
  TEXT(win_streak_booster_2)        \
  TEXT(win_streak_booster_3)        \
  TEXT(win_streak_booster_4)        \
  TEXT(win_streak_booster_5)        \
  TEXT(win_streak_alert_title)      \
  TEXT(win_streak_alert_text)       \
  TEXT(tutorial_customize_efx)      \
  TEXT(tutorial_add_ball)           \
  TEXT(tutorial_remove)             \
  TEXT(tutorial_rocket)             \
  TEXT(stage_chest_title)           \
  COUNTED(open_requirement1)        \
  COUNTED(open_requirement2)        \
  TEXT(open_remind)                 \
  TEXT(slot_btn)                    \
  TEXT(slot_entrance)               \
  TEXT(save_kept_aside)             \
  TEXT(save_not_read)               \
  TEXT(save_not_saved)              \
  TEXT(save_emptied)                \
  TEXT(save_stage_kept_aside)       \
  TEXT(grade_good)                  \
  TEXT(grade_excellent)             \
  TEXT(grade_awesome)               \
  TEXT(grade_fabulous)              \
  TEXT(grade_unbelievable)          \
  TEXT(common_continue_stage)

// The key constants. Each constant's value is its own name (GLanguage::common_stage is
// "common_stage").
struct GLanguage {
#define BV_TEXT_KEY(key) static constexpr const char* key = #key;
#define BV_COUNTED_KEY(key) BV_TEXT_KEY(key) BV_TEXT_KEY(key##_one)
  BV_TEXT_KEYS(BV_TEXT_KEY, BV_COUNTED_KEY)
#undef BV_COUNTED_KEY
#undef BV_TEXT_KEY

  // Every key above (both forms of a counted text), in this order.
  static const std::vector<std::string_view>& All();
  // The counted texts, by their key for many.
  static const std::vector<std::string_view>& Counted();

  // The key of the form of the counted text `key` that fits `count`: "<key>_one" for exactly
  // one, else `key` itself. Every text built with a count picks its key through this.
  static std::string ForCount(std::string_view key, long long count);
};

}  // namespace game
