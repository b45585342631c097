#include "game/kernel/stand_ins.h"

#include "game/fighters/reactions.h"
#include "game/kernel/effect_services.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/round_services.h"

namespace vz {

// The stand-ins no service header names.
VZ_DECLARE(fake_blood_drop);
VZ_DECLARE(stand_in_strike);
VZ_DECLARE(stationary_row_unbuilt);
VZ_DECLARE(stand_in_move);
VZ_DECLARE(do_body_propell);
VZ_DECLARE(do_zap);
VZ_DECLARE(do_air_slam);
VZ_DECLARE(do_om_backsnap);
VZ_DECLARE(drelmo_slam);
VZ_DECLARE(vo_slam);
VZ_DECLARE(wepuru_slam);
VZ_DECLARE(vorth_slam);
VZ_DECLARE(xerin_morph);
VZ_DECLARE(amode_title_card);
VZ_DECLARE(amode_demo_fight);

namespace {

const StandIn kStandIns[] = {
    // fake_effect_services.cpp
    {"fake_blood_drop", "fake_effect_services.cpp", "special attacks: blood, projectiles",
     &a_fake_blood_drop, nullptr},
    {"create_blood_proc", "fake_effect_services.cpp", "special attacks: blood, projectiles",
     &a_create_blood_proc, nullptr},
    {"delete_proj_and_die", "fake_effect_services.cpp", "special attacks: blood, projectiles",
     &a_delete_proj_and_die, nullptr},
    {"set_proj_vel", "fake_effect_services.cpp", "special attacks: blood, projectiles",
     &a_set_proj_vel, nullptr},
    {"ochar_bldxpld_palettes", "fake_effect_services.cpp", "special attacks: blood, projectiles",
     nullptr, nullptr},
    // fake_fighter.cpp
    {"q_am_i_a_boss", "fake_fighter.cpp", "the fighter code", &a_q_am_i_a_boss, nullptr},
    {"q_is_he_a_boss", "fake_fighter.cpp", "the fighter code", &a_q_is_he_a_boss, nullptr},
    {"drone_begin", "fake_fighter.cpp", "the fighter code", &a_drone_begin, nullptr},
    {"stand_in_strike", "fake_fighter.cpp", "the fighter code", &a_stand_in_strike, nullptr},
    {"r_ex2on2", "fake_fighter.cpp", "the fighter code", &a_r_ex2on2, nullptr},
    {"drone_long_jump", "fake_fighter.cpp", "the computer opponent's finishing moves", &a_drone_long_jump, nullptr},
    {"get_rarazerad_id", "fake_fighter.cpp", "the stationary special moves", &a_get_rarazerad_id, nullptr},
    {"ochar_begin_calls", "fake_fighter.cpp", "the stationary special moves", &a_ochar_begin_calls, nullptr},
    {"drone_entry", "fake_fighter.cpp", "the computer opponent", &a_drone_entry, nullptr},
    {"d_land", "fake_fighter.cpp", "the computer opponent", &a_d_land, nullptr},
    {"q_am_i_an_ancient_char", "fake_fighter.cpp", "the fighter code", &a_q_am_i_an_ancient_char, nullptr},
    {"player_1_wins", "fake_fighter.cpp", "the front end: round end", &a_player_1_wins, nullptr},
    {"player_2_wins", "fake_fighter.cpp", "the front end: round end", &a_player_2_wins, nullptr},
    {"endurance_trans", "fake_fighter.cpp", "the front end: round end", &a_endurance_trans, nullptr},
    // fake_reactions.cpp
    {"first_share_reaction", "fake_reactions.cpp", "hit and block reactions", &a_first_share_reaction, nullptr},
    {"r_hi_kick", "fake_reactions.cpp", "hit and block reactions", &a_r_hi_kick, nullptr},
    {"r_flip_kick", "fake_reactions.cpp", "hit and block reactions", &a_r_flip_kick, nullptr},
    {"r_scream", "fake_reactions.cpp", "hit and block reactions", &a_r_scream, nullptr},
    {"r_last_noogy", "fake_reactions.cpp", "hit and block reactions", &a_r_last_noogy, nullptr},
    {"r_post_dived", "fake_reactions.cpp", "hit and block reactions", &a_r_post_dived, nullptr},
    {"r_wep_fireball", "fake_reactions.cpp", "hit and block reactions", &a_r_wep_fireball, nullptr},
    {"unused_reaction", "fake_reactions.cpp", "hit and block reactions", &a_unused_reaction, nullptr},
    {"first_share_block", "fake_reactions.cpp", "hit and block reactions", &a_first_share_block, nullptr},
    {"b_tap_corner", "fake_reactions.cpp", "hit and block reactions", &a_b_tap_corner, nullptr},
    {"b_big_shake", "fake_reactions.cpp", "hit and block reactions", &a_b_big_shake, nullptr},
    {"b_heavy_corner", "fake_reactions.cpp", "hit and block reactions", &a_b_heavy_corner, nullptr},
    {"b_edge_push", "fake_reactions.cpp", "hit and block reactions", &a_b_edge_push, nullptr},
    {"b_shake", "fake_reactions.cpp", "hit and block reactions", &a_b_shake, nullptr},
    {"b_corner", "fake_reactions.cpp", "hit and block reactions", &a_b_corner, nullptr},
    {"b_big_shake_corner", "fake_reactions.cpp", "hit and block reactions", &a_b_big_shake_corner, nullptr},
    {"b_double_shake", "fake_reactions.cpp", "hit and block reactions", &a_b_double_shake, nullptr},
    {"b_slide", "fake_reactions.cpp", "hit and block reactions", &a_b_slide, nullptr},
    {"b_heavy_slide", "fake_reactions.cpp", "hit and block reactions", &a_b_heavy_slide, nullptr},
    {"b_heavy_push", "fake_reactions.cpp", "hit and block reactions", &a_b_heavy_push, nullptr},
    {"b_tap", "fake_reactions.cpp", "hit and block reactions", &a_b_tap, nullptr},
    {"b_punch", "fake_reactions.cpp", "hit and block reactions", &a_b_punch, nullptr},
    {"b_double_shake_long", "fake_reactions.cpp", "hit and block reactions", &a_b_double_shake_long, nullptr},
    {"b_break", "fake_reactions.cpp", "hit and block reactions", &a_b_break, nullptr},
    {"b_lo_punch", "fake_reactions.cpp", "hit and block reactions", &a_b_lo_punch, nullptr},
    {"b_big_corner", "fake_reactions.cpp", "hit and block reactions", &a_b_big_corner, nullptr},
    {"b_shred", "fake_reactions.cpp", "hit and block reactions", &a_b_shred, nullptr},
    {"b_break_corner", "fake_reactions.cpp", "hit and block reactions", &a_b_break_corner, nullptr},
    {"b_break_quiet", "fake_reactions.cpp", "hit and block reactions", &a_b_break_quiet, nullptr},
    {"drelmo_branches", "fake_reactions.cpp", "the bosses", nullptr, nullptr},
    {"vo_branches", "fake_reactions.cpp", "the bosses", nullptr, nullptr},
    {"avoid_corner_trap", "fake_reactions.cpp", "hit reactions", &a_avoid_corner_trap, nullptr},
    {"d_getup", "fake_reactions.cpp", "the computer opponent", &a_d_getup, nullptr},
    // fake_stationary.cpp
    {"stationary_row_unbuilt", "fake_stationary.cpp", "the stationary special moves", &a_stationary_row_unbuilt, nullptr},
    // fake_throws.cpp
    {"do_body_slam", "fake_throws.cpp", "the throws", &a_do_body_slam, nullptr},
    // fake_moves.cpp
    {"scream_wake", "fake_stationary.cpp", "the stationary special moves", nullptr, &scream_wake},
    {"stand_in_move", "fake_moves.cpp", "the special moves", &a_stand_in_move, nullptr},
    {"do_body_propell", "fake_moves.cpp", "body-propelled moves", &a_do_body_propell, nullptr},
    {"do_zap", "fake_moves.cpp", "projectiles", &a_do_zap, nullptr},
    {"do_air_slam", "fake_moves.cpp", "throws", &a_do_air_slam, nullptr},
    {"do_om_backsnap", "fake_moves.cpp", "throws", &a_do_om_backsnap, nullptr},
    {"drelmo_slam", "fake_moves.cpp", "throws", &a_drelmo_slam, nullptr},
    {"vo_slam", "fake_moves.cpp", "throws", &a_vo_slam, nullptr},
    {"wepuru_slam", "fake_moves.cpp", "throws", &a_wepuru_slam, nullptr},
    {"vorth_slam", "fake_moves.cpp", "throws", &a_vorth_slam, nullptr},
    {"xerin_morph", "fake_moves.cpp", "the stationary special moves", &a_xerin_morph, nullptr},
    // fake_frontend.cpp
    {"amode", "fake_frontend.cpp", "the front end: attract mode", &a_amode, nullptr},
    {"amode_title_card", "fake_frontend.cpp", "the front end: attract mode",
     &a_amode_title_card, nullptr},
    {"amode_demo_fight", "fake_frontend.cpp", "the front end: attract mode",
     &a_amode_demo_fight, nullptr},
    {"amode_demo_pairs", "fake_frontend.cpp", "the front end: attract mode", nullptr, nullptr},
    {"s_amode_title", "fake_frontend.cpp", "the front end: attract mode", nullptr, nullptr},
    {"s_amode_press_start", "fake_frontend.cpp", "the front end: attract mode", nullptr, nullptr},
    // fake_round_services.cpp
    {"do_grimtide_1", "fake_round_services.cpp", "the finishing moves", &a_do_grimtide_1, nullptr},
    {"do_grimtide_2", "fake_round_services.cpp", "the finishing moves", &a_do_grimtide_2, nullptr},
    {"do_feralux", "fake_round_services.cpp", "the finishing moves", &a_do_feralux, nullptr},
    {"do_amicade", "fake_round_services.cpp", "the finishing moves", &a_do_amicade, nullptr},
    {"do_tottlex", "fake_round_services.cpp", "the finishing moves", &a_do_tottlex, nullptr},
    {"do_pit_grimtide", "fake_round_services.cpp", "the finishing moves", &a_do_pit_grimtide, nullptr},
    {"death_blow_complete", "fake_round_services.cpp", "the finishing moves", &a_death_blow_complete, nullptr},
    {"wfe_him", "fake_round_services.cpp", "the finishing moves", &a_wfe_him, nullptr},
    {"death_scream", "fake_round_services.cpp", "the finishing moves", &a_death_scream, nullptr},
    {"r_rodav_teledeth", "fake_round_services.cpp", "the finishing moves", &a_r_rodav_teledeth, nullptr},
    {"collapse_on_ground", "fake_round_services.cpp", "the front end: round end", &a_collapse_on_ground, nullptr},
    {"wings1", "fake_round_services.cpp", "the front end: fighter select", &a_wings1, nullptr},
    {"wings2", "fake_round_services.cpp", "the front end: fighter select", &a_wings2, nullptr},
    {"tournament_tree", "fake_round_services.cpp", "the front end: tournament screens",
     &a_tournament_tree, nullptr},
    {"end_of_tournament", "fake_round_services.cpp", "the front end: tournament screens",
     &a_end_of_tournament, nullptr},
    {"bonus_count", "fake_round_services.cpp", "the front end: round-end messages",
     &a_bonus_count, nullptr},
    {"gover_amode_entry", "fake_round_services.cpp", "the front end: attract mode",
     &a_gover_amode_entry, nullptr},
    {"vetra_orrug_death_fx", "fake_round_services.cpp", "the front end: endings",
     &a_vetra_orrug_death_fx, nullptr},
    {"victory_animation", "fake_round_services.cpp", "front end: round end and replacements",
     &a_victory_animation, nullptr},
    {"psel_victory_animation", "fake_round_services.cpp", "front end: round end and replacements",
     &a_psel_victory_animation, nullptr},
    {"tot_replacement_proc", "fake_round_services.cpp", "front end: round end and replacements",
     &a_tot_replacement_proc, nullptr},
    {"get_winner_text", "fake_round_services.cpp", "the front end: round-end messages",
     &a_get_winner_text, nullptr},
    {"finish_phase", "fake_round_services.cpp", "front end: round end and replacements",
     &a_finish_phase, nullptr},
    {"drone_ravagix", "fake_round_services.cpp", "the finishing moves: one-button finishes",
     &a_drone_ravagix, nullptr},
    {"drone_tottlex", "fake_round_services.cpp", "the finishing moves: one-button finishes",
     &a_drone_tottlex, nullptr},
    {"drone_amicade", "fake_round_services.cpp", "the finishing moves: one-button finishes",
     &a_drone_amicade, nullptr},
    {"drone_feralux", "fake_round_services.cpp", "the finishing moves: one-button finishes",
     &a_drone_feralux, nullptr},
    {"drone_grimtide1", "fake_round_services.cpp", "the finishing moves: one-button finishes",
     &a_drone_grimtide1, nullptr},
    {"drone_grimtide2", "fake_round_services.cpp", "the finishing moves: one-button finishes",
     &a_drone_grimtide2, nullptr},
    {"dizzy_wake", "fake_round_services.cpp", "front end: round end and replacements",
     nullptr, &dizzy_wake},
    {"s_champion", "fake_round_services.cpp", "the front end: round-end messages",
     nullptr, nullptr},
};

}  // namespace

std::span<const StandIn> stand_ins() { return kStandIns; }

}  // namespace vz
