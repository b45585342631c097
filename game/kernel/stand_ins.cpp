#include "game/kernel/stand_ins.h"

#include "game/fighters/arena_moves.h"
#include "game/fighters/hit_reactions.h"
#include "game/fighters/block_reactions.h"
#include "game/fighters/bosses.h"
#include "game/fighters/drone.h"
#include "game/fighters/reactions.h"
#include "game/fighters/special_reactions.h"
#include "game/finishing/finishing.h"
#include "game/frontend/endings.h"
#include "game/kernel/effect_services.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/round_services.h"
#include "game/kernel/stationary_services.h"
#include "game/specials/move_lists.h"

namespace vz {

// The stand-ins no service header names.
VZ_DECLARE(robo_open_chest);
VZ_DECLARE(robo_close_chest);
VZ_DECLARE(stand_in_move);
// fake_feralux_services.cpp
VZ_DECLARE(feralux_unbuilt);
// fake_propelled.cpp
VZ_DECLARE(propell_row_4);
VZ_DECLARE(propell_row_5);
VZ_DECLARE(propell_row_11);
VZ_DECLARE(amode_title_card);
VZ_DECLARE(amode_demo_fight);
VZ_DECLARE(zap_row_unbuilt);
VZ_DECLARE(zap_row_8);
VZ_DECLARE(zap_row_9);
VZ_DECLARE(zap_row_10);
VZ_DECLARE(zap_row_11);
VZ_DECLARE(zap_row_12);
VZ_DECLARE(zap_row_13);
VZ_DECLARE(zap_row_14);
VZ_DECLARE(zap_row_15);
VZ_DECLARE(zap_row_16);
VZ_DECLARE(zap_row_18);
VZ_DECLARE(zap_row_19);
VZ_DECLARE(zap_row_20);
VZ_DECLARE(zap_row_21);
VZ_DECLARE(zap_row_22);
VZ_DECLARE(zap_row_23);
VZ_DECLARE(zap_row_24);
VZ_DECLARE(zap_row_25);
VZ_DECLARE(zap_row_26);
VZ_DECLARE(zap_row_30);
VZ_DECLARE(zap_row_36);
VZ_DECLARE(zap_row_42);
VZ_DECLARE(zap_row_43);
VZ_DECLARE(zap_row_45);
VZ_DECLARE(zap_row_48);
VZ_DECLARE(zap_row_49);
VZ_DECLARE(zap_row_50);
VZ_DECLARE(do_bk_zaplo);
VZ_DECLARE(zap_row_52);
VZ_DECLARE(zap_row_53);
VZ_DECLARE(zap_row_54);
VZ_DECLARE(do_oldzorr_zap);
VZ_DECLARE(zap_row_57);
VZ_DECLARE(zap_row_58);
VZ_DECLARE(zap_row_59);
VZ_DECLARE(zap_row_61);
VZ_DECLARE(zap_row_62);

namespace {

const StandIn kStandIns[] = {
    // fake_grimtide_services.cpp
    {"robo_open_chest", "fake_grimtide_services.cpp", "the blasts, rockets and bombs", &a_robo_open_chest, nullptr},
    {"robo_close_chest", "fake_grimtide_services.cpp", "the blasts, rockets and bombs", &a_robo_close_chest, nullptr},
    // fake_special_reaction_services.cpp
    {"grisk_ghost_reform", "fake_special_reaction_services.cpp", "the spear ghost", &a_grisk_ghost_reform, nullptr},
    // fake_reactions.cpp
    {"first_share_reaction", "fake_reactions.cpp", "hit and block reactions", &a_first_share_reaction, nullptr},
    {"unused_reaction", "fake_reactions.cpp", "hit and block reactions", &a_unused_reaction, nullptr},
    {"first_share_block", "fake_reactions.cpp", "hit and block reactions", &a_first_share_block, nullptr},
    // fake_arena_services.cpp
    {"pool_stage_finisher", "fake_arena_services.cpp", "the pool and ceiling arenas' falls",
     &a_pool_stage_finisher, nullptr},
    {"ceiling_stage_finisher", "fake_arena_services.cpp", "the pool and ceiling arenas' falls",
     &a_ceiling_stage_finisher, nullptr},
    // fake_moves.cpp
    {"stand_in_move", "fake_moves.cpp", "the special moves", &a_stand_in_move, nullptr},
    // fake_propelled.cpp
    {"propell_row_4", "fake_propelled.cpp", "body-propelled moves", &a_propell_row_4, nullptr},
    {"propell_row_5", "fake_propelled.cpp", "body-propelled moves", &a_propell_row_5, nullptr},
    {"propell_row_11", "fake_propelled.cpp", "body-propelled moves", &a_propell_row_11, nullptr},
    // fake_projectile_services.cpp
    {"zap_row_unbuilt", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_unbuilt, nullptr},
    {"zap_row_8", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_8, nullptr},
    {"zap_row_9", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_9, nullptr},
    {"zap_row_10", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_10, nullptr},
    {"zap_row_11", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_11, nullptr},
    {"zap_row_12", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_12, nullptr},
    {"zap_row_13", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_13, nullptr},
    {"zap_row_14", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_14, nullptr},
    {"zap_row_15", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_15, nullptr},
    {"zap_row_16", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_16, nullptr},
    {"zap_row_18", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_18, nullptr},
    {"zap_row_19", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_19, nullptr},
    {"zap_row_20", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_20, nullptr},
    {"zap_row_21", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_21, nullptr},
    {"zap_row_22", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_22, nullptr},
    {"zap_row_23", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_23, nullptr},
    {"zap_row_24", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_24, nullptr},
    {"zap_row_25", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_25, nullptr},
    {"zap_row_26", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_26, nullptr},
    {"zap_row_30", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_30, nullptr},
    {"zap_row_36", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_36, nullptr},
    {"zap_row_42", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_42, nullptr},
    {"zap_row_43", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_43, nullptr},
    {"zap_row_45", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_45, nullptr},
    {"zap_row_48", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_48, nullptr},
    {"zap_row_49", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_49, nullptr},
    {"zap_row_50", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_50, nullptr},
    {"do_bk_zaplo", "fake_projectile_services.cpp", "projectile moves", &a_do_bk_zaplo, nullptr},
    {"zap_row_52", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_52, nullptr},
    {"zap_row_53", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_53, nullptr},
    {"zap_row_54", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_54, nullptr},
    {"do_oldzorr_zap", "fake_projectile_services.cpp", "projectile moves", &a_do_oldzorr_zap, nullptr},
    {"zap_row_57", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_57, nullptr},
    {"zap_row_58", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_58, nullptr},
    {"zap_row_59", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_59, nullptr},
    {"zap_row_61", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_61, nullptr},
    {"zap_row_62", "fake_projectile_services.cpp", "projectile moves", &a_zap_row_62, nullptr},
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
    {"do_amicade", "fake_round_services.cpp", "the finishing moves", &a_do_amicade, nullptr},
    {"do_tottlex", "fake_round_services.cpp", "the finishing moves", &a_do_tottlex, nullptr},
    // fake_feralux_services.cpp
    {"feralux_unbuilt", "fake_feralux_services.cpp", "the animal finishing scripts", &a_feralux_unbuilt,
     nullptr},
    // fake_finishing_services.cpp
    {"grimtide_unbuilt", "fake_finishing_services.cpp", "the finishing scripts", &a_grimtide_unbuilt, nullptr},
    {"tournament_tree", "fake_round_services.cpp", "the front end: tournament screens",
     &a_tournament_tree, nullptr},
    {"gover_amode_entry", "fake_round_services.cpp", "the front end: attract mode",
     &a_gover_amode_entry, nullptr},
    // fake_endings_services.cpp
    {"do_grimtide_tour_1", "fake_endings_services.cpp", "the demonstration tour", &a_do_grimtide_tour_1, nullptr},
    {"do_grimtide_tour_2", "fake_endings_services.cpp", "the demonstration tour", &a_do_grimtide_tour_2, nullptr},
    {"do_grimtide_tour_3", "fake_endings_services.cpp", "the demonstration tour", &a_do_grimtide_tour_3, nullptr},
    {"do_grimtide_tour_4", "fake_endings_services.cpp", "the demonstration tour", &a_do_grimtide_tour_4, nullptr},
    {"do_grimtide_tour_5", "fake_endings_services.cpp", "the demonstration tour", &a_do_grimtide_tour_5, nullptr},
    {"do_grimtide_tour_6", "fake_endings_services.cpp", "the demonstration tour", &a_do_grimtide_tour_6, nullptr},
    {"do_feralux_tour_1", "fake_endings_services.cpp", "the demonstration tour", &a_do_feralux_tour_1, nullptr},
    {"do_feralux_tour_2", "fake_endings_services.cpp", "the demonstration tour", &a_do_feralux_tour_2, nullptr},
    {"do_feralux_tour_3", "fake_endings_services.cpp", "the demonstration tour", &a_do_feralux_tour_3, nullptr},
    {"do_amicade_tour_1", "fake_endings_services.cpp", "the demonstration tour", &a_do_amicade_tour_1, nullptr},
    {"do_all_finishes", "fake_endings_services.cpp", "the demonstration tour", &a_do_all_finishes, nullptr},
};

}  // namespace

std::span<const StandIn> stand_ins() { return kStandIns; }

}  // namespace vz
