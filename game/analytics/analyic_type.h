#pragma once

#include <string_view>

namespace game {

// The events the game reports by name: each member's name is the event's name on the wire
// (AnalyicTypeName), its value the number the studio's dashboards know it by. The list is
// kept once, here, and expanded into the enumeration and the name lookup.
#define BV_ANALYIC_TYPES(X)          \
  X(level_clear, 1)                  \
  X(ball_skin, 32)                   \
  X(prop_used, 37)                   \
  X(click_golden_aim, 38)            \
  X(click_add_ball, 39)              \
  X(click_remove, 40)                \
  X(click_rocket, 41)                \
  X(death, 42)                       \
  X(click_revive, 43)                \
  X(click_pause_restart, 51)         \
  X(click_pause_home, 52)            \
  X(click_defeat_restart, 53)        \
  X(click_defeat_home, 54)           \
  X(click_lucky_draw_home, 55)       \
  X(click_lucky_draw_done, 57)       \
  X(click_lucky_draw_spin, 58)       \
  X(click_lucky_draw_upgrade, 59)    \
  X(lucky_draw_result, 60)           \
  X(click_win_streak_faq, 61)        \
  X(click_win_strak_booster_faq, 62) \
  X(click_stage_slot, 67)            \
  X(stage_slot_result, 68)           \
  X(click_skin_home, 69)             \
  X(click_skin_gameplay, 70)         \
  X(click_skin_ball, 72)             \
  X(click_skin_efx, 73)              \
  X(click_efx, 75)                   \
  X(buy_skin, 76)                    \
  X(try_skin, 78)                    \
  X(try_efx, 79)                     \
  X(cancel_shoot, 81)                \
  X(click_stage_chest, 83)           \
  X(open_stage_chest, 84)

enum class AnalyicType {
#define BV_ANALYIC_MEMBER(name, value) name = value,
  BV_ANALYIC_TYPES(BV_ANALYIC_MEMBER)
#undef BV_ANALYIC_MEMBER
};

// The member's name ("click_revive"); empty for a value that is not a member.
std::string_view AnalyicTypeName(AnalyicType type);

}  // namespace game
