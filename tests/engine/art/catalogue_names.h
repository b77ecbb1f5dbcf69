/*
 * Builds one flat list of picture names for code that has to walk through them. It starts from
 * names written out in full, then appends the families whose names differ only by a number or a
 * skin word. The list is a local vector returned by value, so each call builds a fresh one that
 * the caller may change freely. Nothing is looked up or checked here, so an entry is no proof that
 * its picture exists.
 */
#pragma once

#include <string>
#include <vector>

// Every picture name the game asks the sprite library for: the pictures and effect textures of
// the resource catalogue, with the numbered families spelt out.
inline std::vector<std::string> CatalogueSpriteNames() {
  // Endings such as @3x, _1 or !!! are part of the name. Keep the comma after each literal: two
  // adjacent literals without one would silently merge into a single name.
  std::vector<std::string> names = {
      // bricks and items
      "brick_img_bomb", "brick_img_bomb_1", "brick_img_close", "brick_img_cross", "brick_img_cross_1",
      "brick_img_fixed", "brick_img_h", "brick_img_h_1", "brick_img_open", "brick_img_open_1",
      "brick_img_open_2", "brick_img_red", "brick_img_v", "brick_img_v1", "brick_img_v_1", "buff_img_add",
      "buff_img_add_2", "buff_img_cross", "buff_img_h", "buff_img_spread", "buff_img_v",
      // consent, pop-ups, result
      "leaner_icon_1", "leaner_icon_2", "pop_ic_ad", "pop_ic_again", "pop_ic_close", "pop_ic_home",
      "pop_ic_music_1", "pop_ic_music_2", "pop_ic_next", "pop_ic_play", "pop_ic_vibration_1",
      "pop_ic_vibration_2", "pop_ic_voice_1", "pop_ic_voice_2", "pop_img_200", "pop_img_cleanr",
      "pop_img_defeated", "pop_img_preview", "pop_img_revive", "pop_img_star_1", "pop_img_star_2",
      "bg_dialog", "bg_dialog_img", "bt_01_msg@3x", "bt_02@3x", "bt_02_img@3x", "btn_cancle_default",
      "btn_cancle_default_img", "btn_cancle_selected", "btn_cancle_selected_img", "btn_dialog_page",
      "btn_done_gems", "img_done_leve", "img_done_leve_border", "img_done_leve_light",
      "img_done_light_default", "img_done_light_selected", "settlement_ic_again", "settlement_ic_home",
      "settlement_ic_next", "settlement_img_cleanr", "settlement_img_defeated", "settlement_img_star_1",
      "settlement_img_star_2",
      // skin screen, booster pop-up, items
      "bg_ballskin", "bg_ballskin_con", "bg_ballskin_con_default", "bg_ballskin_img", "btn_ballskin_default",
      "btn_ballskin_select", "img_ballskin_con_default_text", "img_ballskin_con_select",
      "img_ballskin_inuse_select_border", "img_ballskin_lock", "img_ballskin_msg", "img_ballskin_msg_best",
      "img_ballskin_msg_hot", "img_ballskin_size_default", "img_ballskin_size_select", "img_ballskin_try",
      "img_effect_con_default_text", "bg_booster", "booster_bg", "booster_bg_g", "booster_bg_grey",
      "booster_bg_zz", "con_bg", "con_bg_x", "i", "ic_prop_icon_add", "ic_prop_icon_aim",
      "ic_prop_icon_quake", "ic_prop_icon_remove", "img", "lightning", "resource_icon_5", "time_bg",
      "title_bg", "title_pop_booster", "buff_img_cross_1", "buff_img_cross_2", "buff_img_spread_1",
      "buff_img_spread_2",
      // buttons, common, grades, loading
      "bt_ballskin_gem", "bt_home_play", "bt_home_short", "bt_img_recycle", "bt_pop_no", "bt_pop_revive",
      "bt_pop_yes", "bt_pressed@3x", "bt_right", "btn_img", "img_ballskin_inuse_disabled", "pop_bt_grey",
      "img_guide_customize", "img_guide_hand", "img_guide_line", "img_loading", "grade_icon_!!!",
      "grade_icon_onekill", "grade_icon_oneshoot", "grade_icon_splash", "img_word_awesome",
      "img_word_excellent", "img_word_fabulous", "img_word_good", "img_word_light", "img_word_unbelievable",
      "img_ball_baseball", "img_loading_default", "img_loading_full",
      // props, diamonds, balls
      "icon_diamond", "icon_diamond_1", "icon_diamond_bag", "icon_diamond_chest", "icon_diamond_fist",
      "icon_diamond_hand", "icon_diamond_massive", "img_ball_basketball", "img_ball_cookie",
      "img_ball_donut", "img_ball_football", "img_ball_green", "img_ball_hamburger", "img_ball_kiwi",
      "img_ball_lemon", "img_ball_lifebuoy", "img_ball_lollipop", "img_ball_pinwheel", "img_ball_pitaya",
      "img_ball_shuriken", "img_ball_strawberry", "img_ball_tennis", "img_ball_tomato",
      "img_ball_watermelon", "prop_ic_add", "prop_ic_aim", "prop_ic_quake", "prop_ic_remove",
      "prop_icon_add_1", "prop_icon_aim", "prop_icon_quake", "prop_icon_remove",
      // level screen, lucky draw
      "bg@3x", "bg_light", "bg_light_grey", "bg_wireframe@3x", "img_fight_infinite", "img_guide_arrow",
      "stage_ic_help", "stage_ic_recycle", "stage_ic_stop", "stage_img_alert", "stage_img_ff",
      "stage_img_goldline", "stage_img_line", "stage_img_line_1", "stage_img_starprogress_1",
      "stage_img_starprogress_2", "bg_img@3x", "bg_luckydraw_best", "bt_home_msg@3x", "bt_right_free@3x",
      "btn_home_luckydraw_img", "con_bg@3x", "con_footer@3x", "con_g_default@3x", "con_g_pressed@3x",
      "con_img@3x", "con_img_1@3x", "con_img_2@3x", "con_pressed@3x", "con_zz@3x", "title@3x",
      // effect textures
      "bt_mask", "eff_hx_baoqi_01", "eff_hx_caihong_01", "eff_hx_diamonds_02", "eff_hx_glow_001",
      "eff_hx_glow_002", "eff_hx_glow_03", "eff_hx_glow_06", "eff_hx_glow_11", "eff_hx_glow_12",
      "eff_hx_glow_13", "eff_hx_glow_13_1", "eff_hx_glow_14", "eff_hx_glow_14_1", "eff_hx_glow_15",
      "eff_hx_glow_16", "eff_hx_glow_17", "eff_hx_glow_20_1", "eff_hx_glow_21", "eff_hx_glow_23",
      "eff_hx_glow_24", "eff_hx_glow_26", "eff_hx_glow_27", "eff_hx_glow_29", "eff_hx_glow_30",
      "eff_hx_hg_02", "eff_hx_jiaqiu_02", "eff_hx_line_09", "eff_hx_magnet_001", "eff_hx_ring_01",
      "eff_hx_ring_02", "eff_hx_shandian_02", "eff_hx_shandian_03", "eff_hx_shandian_04",
      "eff_hx_shandian_4", "eff_hx_suipian_08", "eff_hx_tongyong_512_04", "eff_hx_trail_01_1",
      "eff_hx_trail_01_2", "eff_hx_xiaochu_06", "eff_hx_xingxingpaidi", "eff_hx_yuanhuan_02",
      "eff_hx_yuanhuan_03", "eff_hx_zk_001", "eff_skill_icon_spawn_4", "eff_skill_icon_spawn_7",
      "eff_skill_icon_wave_trail", "eff_solitaire_02", "ballmaterial", "efx_ballbrick", "efx_booster_fire",
      "efx_glow_001", "efx_glow_1", "efx_glow_3", "efx_glow_5", "efx_line_2", "efx_line_5", "efx_line_6",
      "efx_mask_003", "efx_qita_hanshui", "efx_star", "efx_word", "efx_xianxing_01", "efx_xulie_03",
      "efx_zhuanpan_mask", "glow_097_1c", "glow_097_c", "img_shard_tomto_h", "light01", "lightning@3x1",
      "lightray2", "linepoint", "resource_icon_star_1", "ring_039_c", "ring_163_c", "skill_icon_wave",
      "stoplight01", "trail_ball", "trail_ball_1", "water_kuosan",
  };
  // Appends `stem` plus each number from `from` to `to`, both ends included; with `from` above
  // `to` it adds nothing. The number is not padded, so a leading zero has to be in the stem, which
  // then suits single digits only: a stem ending in _0 with 10 would give _010.
  auto add = [&](const std::string& stem, int from, int to) {
    for (int i = from; i <= to; ++i) names.push_back(stem + std::to_string(i));
  };
  // Three names a round, 18 in all: b = 3 gives brick_img_square_3, brick_img_square_3_3 and
  // brick_img_light_tri_3. `add` varies only the last number, so it could not form the doubled
  // one.
  for (int b = 1; b <= 6; ++b) {
    names.push_back("brick_img_square_" + std::to_string(b));
    names.push_back("brick_img_square_" + std::to_string(b) + "_" + std::to_string(b));
    names.push_back("brick_img_light_tri_" + std::to_string(b));
  }
  // Here k is fixed in the stem while `add` runs the last number, from brick_img_tri_1_1 to
  // brick_img_tri_4_6: 4 x 6 = 24 names.
  for (int k = 1; k <= 4; ++k) add("brick_img_tri_" + std::to_string(k) + "_", 1, 6);
  // Gives _01 to _03. The _04 of this family is already written out above, so raising the end to 4
  // would add it twice.
  add("eff_hx_tongyong_512_0", 1, 3);
  // Gives 02 to 04; the form without a number is written out above.
  add("eff_hx_xingxingpaidi0", 2, 4);
  // The words go into the names unchanged, so respelling one, such as defaut, would name a
  // different picture.
  for (const char* skin : {"bat", "chips", "cookie", "defaut", "donut", "helmet", "kiwi", "kunai", "lemon",
                           "lollipop", "net", "pitaya", "racket", "rainbow", "strawberry", "tomato",
                           "watermelon", "wave"}) {
    // The std::string comes first because two char pointers cannot be joined with +.
    names.push_back(std::string("img_shard_") + skin);
  }
  // A separate list because the sets differ: defaut, helmet, kunai, lollipop and racket get no _h
  // name here. Merging the two loops would add names for them.
  for (const char* skin : {"bat", "chips", "cookie", "donut", "kiwi", "lemon", "net", "pitaya", "rainbow",
                           "strawberry", "tomto", "watermelon", "wave"}) {
    names.push_back(std::string("img_shard_") + skin + "_h");
  }
  // No step sorts the list or drops repeats, so its size counts entries, not distinct pictures.
  return names;
}
